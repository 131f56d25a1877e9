/*
 * Carries messages both ways between internal pages and the windows. What a page posts becomes
 * JSON text in a DOM event, the relay script passes that text to the handler, and recevoir has
 * lire sort it before a window gets it. The other way, enveloppe wraps a JSON value in a call that
 * runs the listeners the page registered.
 */
#include "engine/logique/pont.hpp"

#include <cstring>

#include <glib.h>

#include "engine/logique/internes.hpp"

namespace sorvenia::Pont {

// The event name is repeated in scriptRelais and the receiving function's name in enveloppe:
// change them together, or messages are lost without an error.
std::string scriptPage() {
    // The DOM is shared between worlds, so a custom event on the document carries the text
    // to the relay; a cross-origin frame cannot dispatch on this document.
    return R"JS((function () {
  if (location.protocol !== "sorvenia:") return;
  var ecouteurs = [];
  window.chrome = {
    webview: {
      postMessage: function (m) {
        document.dispatchEvent(new CustomEvent("sorvenia-pont", { detail: JSON.stringify(m) }));
      },
      addEventListener: function (type, f) {
        if (type === "message") ecouteurs.push(f);
      }
    }
  };
  window.__sorveniaRecevoir = function (m) {
    for (var i = 0; i < ecouteurs.length; i++) ecouteurs[i]({ data: m });
  };
})();
)JS";
}

// The type test drops an event whose detail is not text, as when a page posts undefined, which
// JSON.stringify does not turn into a string.
std::string scriptRelais() {
    return R"JS((function () {
  if (location.protocol !== "sorvenia:") return;
  var gestionnaire = window.webkit.messageHandlers.sorvenia;
  document.addEventListener("sorvenia-pont", function (e) {
    if (typeof e.detail === "string") gestionnaire.postMessage(e.detail);
  });
})();
)JS";
}

std::string declarationAccent(const std::string& acc, const std::string& hi, const std::string& lo) {
    // Triplets are digits, commas and spaces: nothing to escape.
    return "window.__SORVENIA_ACCENT={acc:\"" + acc + "\",hi:\"" + hi + "\",lo:\"" + lo + "\"};\n";
}

std::optional<std::string> enveloppe(const nlohmann::json& message) {
    std::string texte;
    try {
        // Strict handling throws on a string that is not valid UTF-8, and the catch turns that
        // into no script.
        texte = message.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
    // `location` cannot be redefined by a page, so a web page that defines the receiving
    // function itself still gets nothing.
    return "location.protocol===\"sorvenia:\"&&window.__sorveniaRecevoir&&window.__sorveniaRecevoir(" +
           texte + ")";
}

namespace {

// Each pass consumes one whole space sequence of one to three bytes, so a multi-byte space is
// never cut in two. Empty text counts as blank, since the loop does not run.
bool blanc(const std::string& texte) {
    // White space as JSON strings may carry it, ASCII and the common Unicode spaces.
    static const char* const espaces[] = {" ", "\t", "\n", "\r", "\v", "\f", "\xC2\xA0", "\xC2\x85",
                                          "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83",
                                          "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87",
                                          "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8",
                                          "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80",
                                          "\xE1\x9A\x80"};
    std::size_t i = 0;
    while (i < texte.size()) {
        bool trouve = false;
        for (const char* e : espaces) {
            const std::size_t n = std::strlen(e);
            if (texte.compare(i, n, e) == 0) {
                i += n;
                trouve = true;
                break;
            }
        }
        if (!trouve) return false;
    }
    return true;
}

}  // namespace

Decision lire(const std::optional<std::string>& adresseVue, const std::optional<std::string>& corps) {
    // Checked before parsing, so a body from any other page is dropped unread.
    if (!adresseVue || !estInterne(*adresseVue)) return Ignorer{};
    if (!corps) return Ignorer{};
    // With exceptions off, malformed JSON comes back as a discarded value instead of throwing.
    nlohmann::json valeur = nlohmann::json::parse(*corps, nullptr, false);
    if (valeur.is_discarded()) return Ignorer{};
    // The JSON type picks the outcome: "abc" in quotes is text to open, {"a":1} is a command, and
    // 12, null or [1] are ignored.
    if (valeur.is_string()) {
        std::string texte = valeur.get<std::string>();
        if (blanc(texte)) return Ignorer{};
        return OuvrirTexte{std::move(texte)};
    }
    if (valeur.is_object()) return Commande{std::move(valeur)};
    return Ignorer{};
}

void recevoir(VueWeb& vue, const std::optional<std::string>& corps,
              const std::vector<DestinatairePont*>& fenetres) {
    Decision decision = lire(vue.adresse(), corps);
    if (std::holds_alternative<Ignorer>(decision)) return;
    DestinatairePont* fenetre = nullptr;
    for (DestinatairePont* f : fenetres) {
        // Null entries are skipped, and a view that no window holds any more has its message
        // dropped below.
        if (f && f->possede(vue)) {
            fenetre = f;
            break;
        }
    }
    if (!fenetre) return;
    if (auto* ouvrir = std::get_if<OuvrirTexte>(&decision)) {
        fenetre->ouvrirTexte(vue, ouvrir->texte);
    } else if (auto* commande = std::get_if<Commande>(&decision)) {
        fenetre->commande(vue, commande->message);
    }
}

}  // namespace sorvenia::Pont

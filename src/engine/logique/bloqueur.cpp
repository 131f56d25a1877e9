#include "engine/logique/bloqueur.hpp"

#include <algorithm>
#include <iterator>

#include <glib.h>


namespace sorvenia::Bloqueur {

namespace {

bool ascii(std::string_view texte) {
    return std::all_of(texte.begin(), texte.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Letters, digits, "-" and "_" in dot-separated labels of 1 to 63 characters, 253 in all.
bool nomValide(std::string_view hote) {
    if (hote.empty() || hote.size() > 253) return false;
    std::size_t label = 0;
    for (char c : hote) {
        if (c == '.') {
            if (label == 0) return false;
            label = 0;
            continue;
        }
        const bool permis = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!permis || ++label > 63) return false;
    }
    return label != 0;
}

}  // namespace

std::optional<std::string> nomHote(std::string_view ligne) {
    std::string hote(ligne);
    if (!ascii(hote)) {
        // GLib reads past the end of text that is not UTF-8 (a 5-byte lead such as 0xf8), and
        // a NUL would cut the name short: only valid text goes to it.
        if (!g_utf8_validate(hote.data(), static_cast<gssize>(hote.size()), nullptr)) return std::nullopt;
        // The engine only compiles ASCII patterns, and the network sees the punycode form.
        gchar* converti = g_hostname_to_ascii(hote.c_str());
        if (!converti) return std::nullopt;
        hote = converti;
        g_free(converti);
    }
    std::transform(hote.begin(), hote.end(), hote.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    if (!hote.empty() && hote.back() == '.') hote.pop_back();
    if (!nomValide(hote)) return std::nullopt;
    return hote;
}

std::vector<std::string> hotes(std::string_view texte) {
    std::vector<std::string> liste;
    std::size_t debut = 0;
    while (debut <= texte.size()) {
        std::size_t fin = texte.find('\n', debut);
        if (fin == std::string_view::npos) fin = texte.size();
        std::string_view ligne = texte.substr(debut, fin - debut);
        const std::size_t a = ligne.find_first_not_of(" \t");
        if (a != std::string_view::npos) {
            const std::size_t b = ligne.find_last_not_of(" \t");
            ligne = ligne.substr(a, b - a + 1);
            if (ligne.front() != '#') {
                if (auto hote = nomHote(ligne)) liste.push_back(std::move(*hote));
            }
        }
        debut = fin + 1;
    }
    return liste;
}

std::string identifiantListe(std::size_t rang) {
    return rang == 0 ? std::string(identifiant) : std::string(identifiant) + "-" + std::to_string(rang + 1);
}

std::vector<std::vector<std::string>> lots(std::vector<std::string> hotes, std::size_t taille) {
    std::vector<std::vector<std::string>> resultat;
    if (taille == 0) taille = 1;
    for (std::size_t debut = 0; debut < hotes.size(); debut += taille) {
        const std::size_t fin = std::min(hotes.size(), debut + taille);
        resultat.emplace_back(std::make_move_iterator(hotes.begin() + static_cast<std::ptrdiff_t>(debut)),
                              std::make_move_iterator(hotes.begin() + static_cast<std::ptrdiff_t>(fin)));
    }
    if (resultat.empty()) resultat.emplace_back();
    return resultat;
}

std::string echapper(std::string_view texte) {
    std::string resultat;
    resultat.reserve(texte.size() + 8);
    for (char c : texte) {
        switch (c) {
        case '\\': case '^': case '$': case '.': case '|': case '?': case '*': case '+':
        case '(': case ')': case '[': case ']': case '{': case '}': case '/':
            resultat += '\\';
            break;
        default:
            break;
        }
        resultat += c;
    }
    return resultat;
}

namespace {
// The start of the address up to the host: a scheme, and any sub-domains.
constexpr std::string_view debutFiltre = "^https?://([^/]*\\.)?";
constexpr std::string_view finFiltre = "[:/]";
}  // namespace

std::string filtre(std::string_view hote) {
    std::string motif(debutFiltre);
    motif += echapper(hote);
    motif += finFiltre;
    return motif;
}

namespace {

// `texte` as a JSON string literal, quotes included.
void ajouterChaineJson(std::string& sortie, std::string_view texte) {
    sortie += '"';
    for (unsigned char c : texte) {
        switch (c) {
        case '"': sortie += "\\\""; break;
        case '\\': sortie += "\\\\"; break;
        case '\n': sortie += "\\n"; break;
        case '\r': sortie += "\\r"; break;
        case '\t': sortie += "\\t"; break;
        default:
            if (c < 0x20) {
                static const char hex[] = "0123456789abcdef";
                sortie += "\\u00";
                sortie += hex[c >> 4];
                sortie += hex[c & 0xF];
            } else {
                sortie += static_cast<char>(c);
            }
        }
    }
    sortie += '"';
}

}  // namespace

std::string regles(const std::vector<std::string>& hotes) {
    // Written directly: a list of tens of thousands of hosts is built on the main thread at
    // start-up, and a JSON tree of it costs ten times more.
    std::string json = "[";
    json.reserve(hotes.size() * 100 + 2);
    std::string motif;
    for (std::size_t i = 0; i < hotes.size(); ++i) {
        if (i) json += ',';
        json += R"({"trigger":{"url-filter":)";
        motif.assign(debutFiltre);
        motif += echapper(hotes[i]);
        motif += finFiltre;
        ajouterChaineJson(json, motif);
        json += R"(},"action":{"type":"block"}})";
    }
    json += ']';
    return json;
}

}  // namespace sorvenia::Bloqueur

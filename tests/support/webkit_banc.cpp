/*
 * Runs a test against the real web engine inside a throwaway profile, then fails it if tracked
 * objects outlive it. The constructor points the environment into the temporary folder before
 * settings and history are built there. Between setup and teardown, the helpers turn signals and
 * callbacks into blocking calls by waiting on local state, and a page request is read back through
 * repeated script evaluations.
 */
#include "support/webkit_banc.hpp"

#include <cstdlib>

#include <gtk/gtk.h>
#include <nlohmann/json.hpp>

#include "platform/vue_webkit.hpp"

namespace sorvenia::test {
namespace fs = std::filesystem;

BancWebkit::BancWebkit()
    : application_(temp_ / "donnees" / "SORVENIA Navigateur"), pages_(temp_ / "accueil") {
    for (const char* dossier : {"donnees", "cache", "config", "maison"}) fs::create_directories(temp_ / dossier);
    // The last argument replaces a value already set, so a later fixture in the same process gets
    // its own folders.
    setenv("XDG_DATA_HOME", (temp_ / "donnees").c_str(), 1);
    setenv("XDG_CACHE_HOME", (temp_ / "cache").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (temp_ / "config").c_str(), 1);
    setenv("HOME", (temp_ / "maison").c_str(), 1);
    fs::copy(fs::path(SORVENIA_BINARY_DIR) / "accueil", pages_, fs::copy_options::recursive);
    // The shipped host list takes seconds of engine work to compile: tests that do not look
    // at blocking get a short one (the blocker's own tests write theirs).
    DossierTemp::ecrire(pages_ / "pubs.txt", "pub.invalid\n");
    chemins().creer();
    reglages_ = std::make_unique<Reglages>(application_ / "parametres.json", pages_);
    historique_ = std::make_unique<Historique>(application_ / "historique.jsonl");
}

BancWebkit::~BancWebkit() {
    for (GtkWidget* f : fenetres_) gtk_window_destroy(GTK_WINDOW(f));
    // The test's own members are gone by now: whatever it made must go once the engine has
    // finished what the closing started.
    if (!attendre([this] { return suivi_.vivants().empty(); }, 10s)) {
        std::string noms;
        for (const std::string& n : suivi_.vivants()) noms += " " + n;
        ADD_FAILURE() << "objets encore vivants à la fin du test :" << noms;
    }
}

bool BancWebkit::charger(VueWeb& vue, const std::string& adresse, std::chrono::milliseconds delai) {
    bool fini = false;
    // Connected before the load starts, so that an end signalled at once is not missed.
    sigc::connection c = vue.chargementFini.connect([&] { fini = true; });
    vue.charger(adresse);
    const bool ok = attendre([&] { return fini && !vue.enChargement(); }, delai);
    // The slot writes to a local variable: left connected after a time-out, a late signal would
    // write to a dead stack frame.
    c.disconnect();
    return ok;
}

std::optional<std::string> BancWebkit::evaluer(VueWeb& vue, const std::string& script, std::chrono::milliseconds delai) {
    // Shared with the callback, which may answer after the time-out. The outer optional says that
    // an answer came, the inner one is the answer itself.
    auto resultat = std::make_shared<std::optional<std::optional<std::string>>>();
    vue.evaluer(script, [resultat](std::optional<std::string> r) { *resultat = std::move(r); });
    if (!attendre([&] { return resultat->has_value(); }, delai)) return std::nullopt;
    return **resultat;
}

void BancWebkit::montrer(VueWeb& vue) {
    auto* webkit = dynamic_cast<VueWebkit*>(&vue);
    ASSERT_NE(webkit, nullptr);
    GtkWidget* fenetre = gtk_window_new();
    gtk_window_set_default_size(GTK_WINDOW(fenetre), 800, 600);
    gtk_window_set_child(GTK_WINDOW(fenetre), GTK_WIDGET(webkit->webkit()));
    gtk_window_present(GTK_WINDOW(fenetre));
    fenetres_.push_back(fenetre);
    suivi_.suivre(G_OBJECT(fenetre));
}

std::string BancWebkit::recuperer(VueWeb& vue, const std::string& adresse) {
    // A fresh name per call keeps a late reply to an earlier request out of this result.
    const std::string cle = "__recupere" + std::to_string(++compteur_);
    const nlohmann::json a = adresse;
    evaluer(vue, "window." + cle + " = null; fetch(" + a.dump() + ").then(function (r) { return r.text().then(function (t) {"
                 "window." + cle + " = r.status + '|' + r.headers.get('Content-Type') + '|' + r.headers.get('Cache-Control') + '|' + t; }); },"
                 "function () { window." + cle + " = 'erreur'; }); 0");
    std::string resultat;
    attendre([&] {
        const auto r = evaluer(vue, "window." + cle, 2s);
        // JSON null is the value set before the fetch, so it means still pending; running out of
        // time returns an empty string.
        if (!r || *r == "null") return false;
        resultat = nlohmann::json::parse(*r).get<std::string>();
        return true;
    }, 10s);
    return resultat;
}

}  // namespace sorvenia::test

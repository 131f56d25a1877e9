#include "support/webkit_banc.hpp"

#include <cstdlib>

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include "platform/vue_webkit.hpp"
#include "settings/chemins.hpp"

namespace sorvenia::test {
namespace fs = std::filesystem;

BancWebkit::BancWebkit()
    : application_(temp_ / "donnees" / "SORVENIA Navigateur"), pages_(temp_ / "accueil") {
    for (const char* dossier : {"donnees", "cache", "config", "maison"}) fs::create_directories(temp_ / dossier);
    setenv("XDG_DATA_HOME", (temp_ / "donnees").c_str(), 1);
    setenv("XDG_CACHE_HOME", (temp_ / "cache").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (temp_ / "config").c_str(), 1);
    setenv("HOME", (temp_ / "maison").c_str(), 1);
    fs::copy(fs::path(SORVENIA_BINARY_DIR) / "accueil", pages_, fs::copy_options::recursive);
    Chemins::redefinir(application_, pages_);
    reglages_ = std::make_unique<Reglages>(application_ / "parametres.json");
}

BancWebkit::~BancWebkit() {
    for (GtkWidget* f : fenetres_) gtk_window_destroy(GTK_WINDOW(f));
    // Let the engine finish what the closing started.
    laisserTourner(50ms);
}

bool BancWebkit::attendre(const std::function<bool()>& condition, std::chrono::milliseconds delai) {
    const auto limite = std::chrono::steady_clock::now() + delai;
    bool finie = false;
    const guint minuterie = g_timeout_add(10, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
    while (!(finie = condition()) && std::chrono::steady_clock::now() < limite) {
        g_main_context_iteration(nullptr, TRUE);
    }
    g_source_remove(minuterie);
    return finie;
}

void BancWebkit::laisserTourner(std::chrono::milliseconds duree) {
    attendre([] { return false; }, duree);
}

bool BancWebkit::charger(VueWeb& vue, const std::string& adresse, std::chrono::milliseconds delai) {
    bool fini = false;
    sigc::connection c = vue.chargementFini.connect([&] { fini = true; });
    vue.charger(adresse);
    const bool ok = attendre([&] { return fini && !vue.enChargement(); }, delai);
    c.disconnect();
    return ok;
}

std::optional<std::string> BancWebkit::evaluer(VueWeb& vue, const std::string& script, std::chrono::milliseconds delai) {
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
}

std::optional<std::string> BancWebkit::enTete(VueWeb& vue, const std::string& nom) {
    auto* webkit = dynamic_cast<VueWebkit*>(&vue);
    if (!webkit) return std::nullopt;
    WebKitWebResource* ressource = webkit_web_view_get_main_resource(webkit->webkit());
    if (!ressource) return std::nullopt;
    WebKitURIResponse* reponse = webkit_web_resource_get_response(ressource);
    if (!reponse) return std::nullopt;
    SoupMessageHeaders* entetes = webkit_uri_response_get_http_headers(reponse);
    if (!entetes) return std::nullopt;
    const char* valeur = soup_message_headers_get_one(entetes, nom.c_str());
    if (!valeur) return std::nullopt;
    return std::string(valeur);
}

}  // namespace sorvenia::test

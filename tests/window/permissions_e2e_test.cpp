// The pages' permission requests on the real engine, from a loopback page: a request waits in
// its tab's bar (the page sees it pending, not refused), "Autoriser" and "Bloquer" answer it,
// a remembered choice answers the next request without a prompt, also once the engine starts
// again on the same profile (notifications: before any request), and taking the choice back
// on the settings page makes the site ask again. The camera is the engine's stand-in one: the
// machine has none, and the engine refuses a camera request itself when no device matches.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <webkit/webkit.h>

#include "platform/horloge_glib.hpp"
#include "platform/vue_webkit.hpp"
#include "settings/permissions_sites.hpp"
#include "support/banc_fenetres.hpp"
#include "support/bureau_notifications.hpp"
#include "window/fenetre.hpp"

namespace sorvenia {
namespace {

using namespace std::chrono_literals;
using G = GenrePermission;

constexpr const char* kPage = R"(<title>Permissions</title><script>
window.resultats = [];
function camera() {
  navigator.mediaDevices.getUserMedia({video: true}).then(function (s) {
    resultats.push("camera ok"); s.getTracks().forEach(function (t) { t.stop(); });
  }, function (e) { resultats.push("camera " + e.name); });
}
function filmer() {
  navigator.mediaDevices.getUserMedia({video: true}).then(function (s) { window.flux = s; resultats.push("filme"); },
    function (e) { resultats.push("camera " + e.name); });
}
function notif() { Notification.requestPermission().then(function (r) { resultats.push("notif " + r); }); }
</script>)";

class PermissionsE2e : public test::BancFenetres {
protected:
    // Once another test of the process registered an application, notifications go to the
    // desktop through GIO, which warns when nobody owns the name.
    test::BureauNotifications bureau_;
    PermissionsE2e() {
        reglages().poser("Bloqueur", false);
        serveur_.page("/p.html", "text/html", kPage);
        demarrer();
    }
    // The engine and the remembered choices as a new run finds them in the profile.
    void demarrer() {
        fenetres_.detruireToutes();
        laisserTourner(100ms);
        commandes_.clear();
        mesCommandes_.reset();
        moteur_.reset();
        permissions_ = std::make_unique<PermissionsSites>(chemins().dossier / "permissions.json");
        moteur().permissions(permissions_.get());
        mesCommandes_ = std::make_unique<CommandesPages>(CommandesPages::Dependances{
            reglages(), historique(), horlogeSysteme(), chemins().fichiers, {}, nullptr, nullptr, permissions_.get()});
    }
    Fenetre& fenetre(const std::string& adresse) {
        auto s = services();
        s.permissions = permissions_.get();
        s.commandes = mesCommandes_.get();
        auto& f = ouvrir({adresse}, s);
        auto& o = *f.onglets().actif();
        EXPECT_TRUE(attendre([&] { return o.vue && o.vue->widget()->get_realized() && !o.vue->enChargement() &&
                                          o.vue->titre() == "Permissions"; }));
        // The engine's stand-in camera, for the views on screen.
        auto* v = dynamic_cast<VueWebkit*>(o.vue.get());
        webkit_settings_set_enable_mock_capture_devices(webkit_web_view_get_settings(v->webkit()), TRUE);
        return f;
    }
    std::string resultats(Fenetre& f) {
        const auto r = evaluer(*f.onglets().actif()->vue, "resultats.join('|')");
        return r ? nlohmann::json::parse(*r, nullptr, false).get<std::string>() : "<erreur>";
    }
    std::string page(Fenetre& f, const std::string& script) {
        return evaluer(*f.onglets().actif()->vue, script).value_or("<erreur>");
    }
    // Asks, then waits for the bar; "" when none came.
    std::string demander(Fenetre& f, const std::string& fonction) {
        page(f, fonction + "(), 0");
        if (!attendre([&] { return f.permissions().apercu().has_value(); }, 5s)) return "";
        return f.permissions().apercu()->texte;
    }
    // Asks and waits for the page's own result, `attendu`; true when it came with no prompt.
    bool sansQuestion(Fenetre& f, const std::string& fonction, const std::string& attendu) {
        page(f, fonction + "(), 0");
        const bool vu = attendre([&] { return resultats(f) == attendu || f.permissions().apercu(); });
        return vu && resultats(f) == attendu && !f.permissions().apercu() && f.permissions().enAttente() == 0;
    }
    // What the page reads with the Permissions API.
    std::string etat(Fenetre& f, const std::string& nom) {
        page(f, "navigator.permissions.query({name: '" + nom + "'}).then(function (s) { window.lu = s.state; }), 0");
        std::string lu;
        attendre([&] {
            lu = page(f, "window.lu || ''");
            return lu != "\"\"";
        });
        page(f, "window.lu = '', 0");
        return nlohmann::json::parse(lu, nullptr, false).get<std::string>();
    }
    std::string site() const { return "127.0.0.1:" + std::to_string(serveur_.port()); }

    std::unique_ptr<PermissionsSites> permissions_;
    std::unique_ptr<CommandesPages> mesCommandes_;
};

TEST_F(PermissionsE2e, CameraAutoriseeBloqueeEtRetenue) {
    auto& f = fenetre(serveur_.adresse("/p.html"));
    EXPECT_EQ(etat(f, "camera"), "prompt");
    ASSERT_EQ(demander(f, "camera"), site() + " veut utiliser ta caméra.");
    laisserTourner(300ms);
    EXPECT_EQ(resultats(f), "");  // pending: neither allowed nor refused
    f.permissions().repondre(true);
    EXPECT_TRUE(attendre([&] { return resultats(f) == "camera ok"; })) << resultats(f);
    EXPECT_FALSE(f.permissions().apercu());

    // Not remembered: the engine lets the same page film again, but the next page asks anew.
    auto& o = *f.onglets().actif();
    ASSERT_TRUE(charger(*o.vue, serveur_.adresse("/p.html?2")));
    ASSERT_EQ(demander(f, "camera"), site() + " veut utiliser ta caméra.");
    f.permissions().repondre(false);
    EXPECT_TRUE(attendre([&] { return resultats(f) == "camera NotAllowedError"; })) << resultats(f);
    EXPECT_TRUE(permissions_->liste().empty());

    // Remembered: the next request, on a new page of the site, gets its answer at once.
    ASSERT_TRUE(charger(*o.vue, serveur_.adresse("/p.html?3")));
    ASSERT_FALSE(demander(f, "filmer").empty());
    f.permissions().repondre(true, /*retenir=*/true);
    EXPECT_TRUE(attendre([&] { return resultats(f) == "filme"; })) << resultats(f);
    EXPECT_EQ(permissions_->choix("http://" + site(), G::camera), true);
    // The tab and the address field show that its page films.
    EXPECT_TRUE(attendre([&] { return o.vue->capture() && f.bandeau().lire().at(0).capture && f.champ().capture(); }));
    page(f, "flux.getTracks().forEach(function (t) { t.stop(); }), 0");
    EXPECT_TRUE(attendre([&] { return !o.vue->capture() && !f.bandeau().lire().at(0).capture && !f.champ().capture(); }));

    ASSERT_TRUE(charger(*o.vue, serveur_.adresse("/p.html?4")));
    EXPECT_EQ(etat(f, "camera"), "granted");
    EXPECT_EQ(etat(f, "geolocation"), "prompt");
    EXPECT_TRUE(sansQuestion(f, "camera", "camera ok")) << resultats(f);

    // After a restart, from the profile's file.
    demarrer();
    auto& g = fenetre(serveur_.adresse("/p.html"));
    EXPECT_TRUE(sansQuestion(g, "camera", "camera ok")) << resultats(g);
}

TEST_F(PermissionsE2e, NotificationsConnuesDesLeDemarrage) {
    auto& f = fenetre(serveur_.adresse("/p.html"));
    EXPECT_EQ(page(f, "Notification.permission"), "\"default\"");
    ASSERT_EQ(demander(f, "notif"), site() + " veut t'envoyer des notifications.");
    laisserTourner(300ms);
    EXPECT_EQ(resultats(f), "");
    f.permissions().repondre(true, /*retenir=*/true);
    EXPECT_TRUE(attendre([&] { return resultats(f) == "notif granted"; })) << resultats(f);
    page(f, "new Notification('Salut', {body: 'Un message.'}).onclick = function () { resultats.push('clic'); }, 0");
    EXPECT_TRUE(attendre([&] { return f.permissions().notificationsMontrees() == 1; }));
    // A click on it on the desktop reaches the page.
    const auto id = f.permissions().derniereNotification();
    ASSERT_TRUE(id);
    page(f, "resultats = [], 0");
    ASSERT_TRUE(f.permissions().notificationCliquee(*id));
    EXPECT_TRUE(attendre([&] { return resultats(f) == "clic"; })) << resultats(f);

    // Another site is blocked, and remembered so.
    auto& o = *f.onglets().actif();
    ASSERT_TRUE(charger(*o.vue, serveur_.adresse("/p.html", "localhost")));
    ASSERT_EQ(demander(f, "notif"), "localhost:" + std::to_string(serveur_.port()) + " veut t'envoyer des notifications.");
    f.permissions().repondre(false, true);
    EXPECT_TRUE(attendre([&] { return resultats(f) == "notif denied"; })) << resultats(f);

    // A new engine knows both answers before any request.
    demarrer();
    auto& g = fenetre(serveur_.adresse("/p.html"));
    EXPECT_EQ(page(g, "Notification.permission"), "\"granted\"");
    page(g, "new Notification('Encore'), 0");
    EXPECT_TRUE(attendre([&] { return g.permissions().notificationsMontrees() == 1; }));
    // The engine shows a refusal as "default" until the site asks; asking, it hears at once.
    auto& h = fenetre(serveur_.adresse("/p.html", "localhost"));
    EXPECT_EQ(page(h, "Notification.permission"), "\"default\"");
    EXPECT_TRUE(sansQuestion(h, "notif", "notif denied")) << resultats(h);
}

// Taken back with the settings page's button: the site asks again, at once.
TEST_F(PermissionsE2e, RetirerSurLaPageDesReglages) {
    permissions_->retenir("http://" + site(), G::camera, false);
    auto& f = fenetre(serveur_.adresse("/p.html"));
    // The engine shows a refusal as "prompt" until the page asks; then as it is.
    EXPECT_EQ(etat(f, "camera"), "prompt");
    EXPECT_TRUE(sansQuestion(f, "camera", "camera NotAllowedError")) << resultats(f);
    EXPECT_EQ(etat(f, "camera"), "denied");

    auto& r = ouvrir({Fenetre::pageParametres}, [&] {
        auto s = services();
        s.permissions = permissions_.get();
        s.commandes = mesCommandes_.get();
        return s;
    }());
    auto& vr = *r.onglets().actif()->vue;
    const std::string bouton = "document.querySelector('.permission[data-site=\"http://" + site() +
                               "\"][data-genre=camera] button')";
    ASSERT_TRUE(attendre([&] { return evaluer(vr, bouton + " !== null") == "true"; }));
    EXPECT_EQ(evaluer(vr, bouton + ".parentNode.textContent"), "\"" + site() + "Caméra · bloquéRetirer\"");
    // The browser's own page asks for nothing and gets nothing.
    evaluer(vr, "navigator.geolocation.getCurrentPosition(function () { window.pos = 'ok'; }, "
                "function (e) { window.pos = 'refus ' + e.code; }), 0");
    EXPECT_TRUE(attendre([&] { return evaluer(vr, "window.pos") == "\"refus 1\""; }));
    EXPECT_FALSE(r.permissions().apercu());

    evaluer(vr, bouton + ".click(), 0");
    EXPECT_TRUE(attendre([&] { return permissions_->liste().empty(); }));
    EXPECT_TRUE(attendre([&] { return evaluer(vr, "document.querySelectorAll('.permission').length") == "0"; }));
    f.present();
    EXPECT_EQ(demander(f, "camera"), site() + " veut utiliser ta caméra.");
    f.permissions().repondre(true);
    EXPECT_TRUE(attendre([&] { return resultats(f).ends_with("|camera ok"); })) << resultats(f);
}

}  // namespace
}  // namespace sorvenia

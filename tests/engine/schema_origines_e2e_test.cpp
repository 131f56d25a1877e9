// Who may reach the internal scheme, in a real engine. Every way a page has to load, embed,
// fetch, redirect to or open an internal address is tried from an http, a file and a data
// page (refused: the page stays and no request reaches the scheme handler) and, as the
// control that shows the way works at all, from an internal page (allowed). The browser's
// own ways (its loads, history, reload) still open internal pages.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glib.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/moteur.hpp"
#include "interfaces/gobjet.hpp"
#include "support/dossier_temp.hpp"
#include "support/webkit_banc.hpp"

namespace sorvenia {
namespace {

namespace fs = std::filesystem;
using test::DossierTemp;
using namespace std::chrono_literals;

constexpr const char* parametres = "sorvenia://accueil/parametres.html";

// A 1×1 GIF: an image that loads when it is allowed to.
const std::string gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04\x01\x00\x00\x00\x00,"
                      "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02" "D\x01\x00;",
                      43);

enum class Origine { http, fichier, donnees, interne };

const char* nom(Origine o) {
    switch (o) {
    case Origine::http: return "http";
    case Origine::fichier: return "file";
    case Origine::donnees: return "data";
    case Origine::interne: return "interne";
    }
    return "?";
}

// One way in: the page's markup and its `agir()` (run by the test, as from a click), and the
// title the page ends with when the way is refused ("" : a navigation, it keeps "pret").
struct Voie {
    const char* nom;
    const char* cible;
    const char* corps;  // "CIBLE" stands for the target's address, "REDIRIGE" for the 302
    const char* titreRefus;
    bool navigation;
};

const Voie voies[] = {
    {"location", parametres, "<script>function agir() { location.href = 'CIBLE'; }</script>", "", true},
    {"lien", parametres, "<a id=l href='CIBLE'>x</a><script>function agir() { l.click(); }</script>", "", true},
    {"formulaire", parametres,
     "<form id=f action='CIBLE' method=get><input name=q value=1></form><script>function agir() { f.submit(); }</script>",
     "", true},
    {"meta", parametres,
     "<script>function agir() { var m = document.createElement('meta'); m.httpEquiv = 'refresh';"
     " m.content = '0;url=CIBLE'; document.head.appendChild(m); }</script>",
     "", true},
    {"302", parametres, "<script>function agir() { location.href = 'REDIRIGE'; }</script>", "", true},
    {"window.open", parametres, "<script>function agir() { window.open('CIBLE'); }</script>", "", true},
    {"lien _blank", parametres,
     "<a id=l target=_blank href='CIBLE'>x</a><script>function agir() { l.click(); }</script>", "", true},
    {"iframe", parametres,
     "<script>function agir() { var f = document.createElement('iframe'); f.src = 'CIBLE';"
     " document.body.appendChild(f); }</script>",
     "", false},
    {"object", parametres,
     "<script>function agir() { var o = document.createElement('object'); o.type = 'text/html'; o.data = 'CIBLE';"
     " document.body.appendChild(o); }</script>",
     "", false},
    {"img", "sorvenia://fichiers/fond.gif",
     "<script>function agir() { var i = new Image(); i.onload = function () { document.title = 'charge'; };"
     " i.onerror = function () { document.title = 'erreur'; }; i.src = 'CIBLE'; }</script>",
     "erreur", false},
    {"script", "sorvenia://fichiers/outil.js",
     "<script>function agir() { var s = document.createElement('script'); s.onload = function () {"
     " document.title = 'charge'; }; s.onerror = function () { document.title = 'erreur'; }; s.src = 'CIBLE';"
     " document.head.appendChild(s); }</script>",
     "erreur", false},
    {"fetch", "sorvenia://fichiers/fond.gif",
     "<script>function agir() { fetch('CIBLE').then(function () { document.title = 'charge'; },"
     " function () { document.title = 'erreur'; }); }</script>",
     "erreur", false},
    {"fetch no-cors", "sorvenia://fichiers/fond.gif",
     "<script>function agir() { fetch('CIBLE', { mode: 'no-cors' }).then(function () { document.title = 'charge'; },"
     " function () { document.title = 'erreur'; }); }</script>",
     "erreur", false},
};

std::string remplacer(std::string texte, const std::string& quoi, const std::string& par) {
    for (std::size_t i = texte.find(quoi); i != std::string::npos; i = texte.find(quoi, i + par.size())) {
        texte.replace(i, quoi.size(), par);
    }
    return texte;
}

class SchemaOriginesE2e : public test::BancWebkit {
protected:
    SchemaOriginesE2e() {
        fs::create_directories(application() / "fichiers");
        DossierTemp::ecrire(application() / "fichiers" / "fond.gif", gif);
        DossierTemp::ecrire(application() / "fichiers" / "outil.js", "window.lu = 1;");
        serveur_.page("/redirige", "text/plain", "", {{"Location", parametres}});
        serveur_.page("/page.html", "text/html", "<title>web</title><p>web</p>");
        moteur_ = std::make_unique<Moteur>(reglages(), chemins());
        vue_ = creer();
        montrer(*vue_);
    }

    // A view whose pop-ups, related to it as a tab's are, land in `popups_`.
    std::unique_ptr<VueWeb> creer(VueWeb* ouvrante = nullptr) {
        auto vue = moteur_->fabrique().creer(ouvrante);
        VueWeb* brute = vue.get();
        vue->nouvelleFenetre = [this, brute](const DemandeFenetre&) -> VueWeb* {
            popups_.push_back(creer(brute));
            montrer(*popups_.back());
            return popups_.back().get();
        };
        return vue;
    }

    // The address of a page holding `corps`, served from `origine`.
    std::string page(Origine origine, const std::string& nomPage, const std::string& corps) {
        const std::string html = "<!doctype html><html><head><title>pret</title></head><body>" + corps + "</body></html>";
        switch (origine) {
        case Origine::http:
            serveur_.page("/" + nomPage, "text/html", html);
            return serveur_.adresse("/" + nomPage, "site.localhost");
        case Origine::fichier:
            DossierTemp::ecrire(temp_ / nomPage, html);
            return "file://" + (temp_ / nomPage).string();
        case Origine::donnees: {
            ChaineG code(g_uri_escape_string(html.c_str(), nullptr, FALSE));
            return std::string("data:text/html;charset=utf-8,") + code.get();
        }
        case Origine::interne:
            DossierTemp::ecrire(pages() / nomPage, html);
            return "sorvenia://accueil/" + nomPage;
        }
        return {};
    }

    std::string lieu(VueWeb& vue) {
        const auto r = evaluer(vue, "location.href");
        return r ? nlohmann::json::parse(*r).get<std::string>() : "?";
    }

    std::unique_ptr<Moteur> moteur_;
    std::unique_ptr<VueWeb> vue_;
    std::vector<std::unique_ptr<VueWeb>> popups_;
};

TEST_F(SchemaOriginesE2e, SeulesLesPagesInternesAtteignentLeSchema) {
    for (const Origine origine : {Origine::http, Origine::fichier, Origine::donnees, Origine::interne}) {
        for (const Voie& voie : voies) {
            SCOPED_TRACE(std::string(nom(origine)) + " / " + voie.nom);
            std::string corps = remplacer(voie.corps, "CIBLE", voie.cible);
            corps = remplacer(corps, "REDIRIGE", serveur_.adresse("/redirige", "site.localhost"));
            const std::string nomPage = std::string("voie-") + std::to_string(&voie - voies) + ".html";
            const std::string adresse = page(origine, nomPage, corps);
            popups_.clear();
            ASSERT_TRUE(charger(*vue_, adresse));
            ASSERT_TRUE(attendre([&] { return vue_->titre() == "pret"; }, 5s)) << adresse << " " << vue_->titre();
            const std::size_t avant = moteur_->demandesInternes();
            evaluer(*vue_, "agir(); 0");

            // Nothing of ours redirects, not even for an internal page.
            if (origine == Origine::interne && std::string(voie.nom) != "302") {
                EXPECT_TRUE(attendre([&] { return moteur_->demandesInternes() > avant; }, 10s));
                continue;
            }
            if (*voie.titreRefus) {
                EXPECT_TRUE(attendre([&] { return vue_->titre() == voie.titreRefus; }, 10s));
            }
            laisserTourner(1500ms);
            EXPECT_EQ(moteur_->demandesInternes(), avant);
            if (origine == Origine::interne) continue;
            EXPECT_EQ(lieu(*vue_), adresse);
            EXPECT_EQ(vue_->adresse(), adresse);
            for (const auto& p : popups_) EXPECT_NE(p->adresse().value_or("").rfind("sorvenia:", 0), 0u);
        }
    }
}


TEST_F(SchemaOriginesE2e, LeNavigateurOuvreSesPages) {
    const std::string web = serveur_.adresse("/page.html", "site.localhost");
    ASSERT_TRUE(charger(*vue_, web));
    // Typed (or chosen from a menu) while a web page shows.
    ASSERT_TRUE(charger(*vue_, parametres));
    EXPECT_EQ(vue_->adresse(), parametres);
    EXPECT_EQ(lieu(*vue_), parametres);
    ASSERT_TRUE(charger(*vue_, web));

    // Back, forward and reload reach the internal page through the history.
    std::size_t avant = moteur_->demandesInternes();
    vue_->retour();
    EXPECT_TRUE(attendre([&] { return vue_->adresse() == parametres && !vue_->enChargement(); }));
    vue_->avance();
    EXPECT_TRUE(attendre([&] { return vue_->adresse() == web && !vue_->enChargement(); }));
    vue_->retour();
    EXPECT_TRUE(attendre([&] { return vue_->adresse() == parametres && !vue_->enChargement(); }));
    avant = moteur_->demandesInternes();
    vue_->recharger();
    EXPECT_TRUE(attendre([&] { return moteur_->demandesInternes() > avant && !vue_->enChargement(); }));
    EXPECT_EQ(lieu(*vue_), parametres);

    // A server's redirection is refused even when the browser asked for its address.
    ASSERT_TRUE(charger(*vue_, web));
    avant = moteur_->demandesInternes();
    charger(*vue_, serveur_.adresse("/redirige", "site.localhost"), 5s);
    laisserTourner(1s);
    EXPECT_EQ(moteur_->demandesInternes(), avant);
    EXPECT_EQ(lieu(*vue_), web);
}

// A web page an internal page let in (its pop-up, its frame) cannot send that internal page
// elsewhere among ours either.
TEST_F(SchemaOriginesE2e, PageWebVoisineDUnePageInterneRefusee) {
    serveur_.page("/voisin.html", "text/html",
                  std::string("<title>voisin</title><script>function agir() { try { opener.location = '") + parametres +
                      "'; } catch (e) {} try { top.location = '" + parametres + "'; } catch (e) {} }\nif (location.search === '?2') agir();</script>");
    const std::string voisin = serveur_.adresse("/voisin.html", "site.localhost");
    const std::string adresse = page(Origine::interne, "hote.html",
                                     "<iframe id=c src='" + voisin + "'></iframe><script>function ouvrir() {"
                                     " window.open('" + voisin + "'); }</script>");
    ASSERT_TRUE(charger(*vue_, adresse));
    ASSERT_TRUE(attendre([&] { return serveur_.atteint("site.localhost", "/voisin.html"); }));
    evaluer(*vue_, "ouvrir(); 0");
    ASSERT_TRUE(attendre([&] { return !popups_.empty() && popups_[0]->titre() == "voisin"; }));
    laisserTourner(500ms);

    const std::size_t avant = moteur_->demandesInternes();
    evaluer(*popups_[0], "agir(); 0");
    evaluer(*vue_, "c.src = c.src + '?2'; 0");  // the frame tries on its own
    ASSERT_TRUE(attendre([&] { return serveur_.atteint("site.localhost", "/voisin.html?2"); }));
    laisserTourner(1500ms);
    EXPECT_EQ(moteur_->demandesInternes(), avant);
    EXPECT_EQ(lieu(*vue_), adresse);
}

// An internal page may open another one in a new window.
TEST_F(SchemaOriginesE2e, PageInterneOuvreUnePageInterne) {
    const std::string adresse = page(Origine::interne, "ouvre.html",
                                     std::string("<script>function agir() { window.open('") + parametres + "'); }</script>");
    ASSERT_TRUE(charger(*vue_, adresse));
    evaluer(*vue_, "agir(); 0");
    ASSERT_TRUE(attendre([&] { return !popups_.empty() && popups_[0]->adresse() == parametres && !popups_[0]->enChargement(); }));
    EXPECT_EQ(lieu(*popups_[0]), parametres);
}

}  // namespace
}  // namespace sorvenia

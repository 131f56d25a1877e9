// The application: start-up order, addresses from the desktop, the active window, quitting,
// the update timer, and every menu shortcut pressed on a real window.

#include <gtkmm/aboutdialog.h>
#include <gtkmm/settings.h>
#include <nlohmann/json.hpp>

#include "app/banc_application.hpp"
#include "app/menu.hpp"
#include "app/entrees_x11.hpp"  // last: X macros

namespace sorvenia::test {
namespace {

using namespace std::chrono_literals;
using Delegue_ = BancApplication;

nlohmann::json sessionSauvee(const std::vector<std::string>& urls) {
    auto s = nlohmann::json::array();
    for (const auto& u : urls) s.push_back({{"Url", u}, {"Titre", u}});
    return s;
}

TEST_F(Delegue_, DemarrageDansLOrdre) {
    reglages().poser("Accent", "#3a7bd5");
    application->register_application();
    EXPECT_EQ(moteursCrees, 1);
    EXPECT_TRUE(fenetres().toutes().empty());  // no window before the launch ends
    EXPECT_FALSE(delegue.pret());
    EXPECT_EQ(DA::braise(), (Couleur{0x3a, 0x7b, 0xd5}));
    EXPECT_TRUE(application->get_menubar());
    EXPECT_TRUE(Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme().get_value());

    delegue.terminerLancement();
    EXPECT_TRUE(delegue.pret());
    ASSERT_EQ(fenetres().toutes().size(), 1u);
    EXPECT_EQ(urls(*fenetres().toutes()[0]), std::vector<std::string>{Fenetre::accueil});
    EXPECT_EQ(fenetres().toutes()[0]->get_application(), application);
    DA::accent("#e5384a");
}

TEST_F(Delegue_, LienRecuAvantLaFinDuLancementSansSession) {
    reglages().poser("Session", sessionSauvee({"https://ancien.test/"}));
    application->register_application();
    delegue.ouvrirAdresses({"https://lien.test/page"});
    EXPECT_TRUE(fenetres().toutes().empty());
    delegue.terminerLancement();
    ASSERT_EQ(fenetres().toutes().size(), 1u);
    EXPECT_EQ(urls(*fenetres().toutes()[0]), std::vector<std::string>{"https://lien.test/page"});
}

// The first window, as the application object opens it, follows "ReprendreSession"; a new
// window from the menu reopens the last saved set the same way.
TEST_F(Delegue_, LaPremiereFenetreEtLaNouvelleFenetreSuiventLaReprise) {
    struct Cas {
        bool reprendre;
        std::vector<std::string> attendues;
    };
    const Cas cas[] = {
        {true, {"https://ancien.test/", "https://autre.test/"}},
        {false, {Fenetre::accueil}},
    };
    for (const auto& c : cas) {
        reglages().poser("Session", sessionSauvee({"https://ancien.test/", "https://autre.test/"}));
        reglages().poser("ReprendreSession", c.reprendre);
        auto app = Gtk::Application::create(identifiant(), Gio::Application::Flags::NON_UNIQUE);
        Delegue d(app, Delegue::Lancement{[this](Fenetres&) -> FabriqueVues& { return fabrique; },
                                          reglages(), horloge, applications, {}, {}, {}});
        app->register_application();
        app->activate();  // launched without addresses
        ASSERT_EQ(d.fenetres().toutes().size(), 1u);
        auto& premiere = *d.fenetres().toutes()[0];
        EXPECT_EQ(urls(premiere), c.attendues) << c.reprendre;

        // The first window saves its own set when it closes; "Nouvelle fenêtre" brings it back.
        premiere.onglets().ouvrir("https://nouveau.test/");
        premiere.fermerFenetre();
        app->activate_action("menuNouvelleFenetre");
        ASSERT_EQ(d.fenetres().toutes().size(), 1u);
        auto attendues = c.attendues;
        if (c.reprendre) {
            attendues.push_back("https://nouveau.test/");
        } else {
            attendues = {Fenetre::accueil};
        }
        EXPECT_EQ(urls(*d.fenetres().toutes()[0]), attendues) << c.reprendre;
        d.quitter();
        laisser();
    }
}

// Each application has its own windows: one that is gone hears nothing of another's.
TEST_F(Delegue_, UnDelegueDisparuNEntendPlusRien) {
    {
        auto app = Gtk::Application::create(identifiant(), Gio::Application::Flags::NON_UNIQUE);
        Delegue autre(app, Delegue::Lancement{[this](Fenetres&) -> FabriqueVues& { return fabrique; },
                                              reglages(), horloge, applications, {}, {}, {}});
        app->register_application();
        app->activate();
        ASSERT_EQ(autre.fenetres().toutes().size(), 1u);
        autre.quitter();
    }
    lancer();
    auto& f = delegue.nouvelleFenetre({"https://b.test/"});
    BancApplication::vue(onglet(f, 0)).poserTitre("Page B");
    f.fermerFenetre();
    EXPECT_EQ(fenetres().toutes().size(), 1u);
}

TEST_F(Delegue_, AdressesRecuesVontALaPlusAncienneFenetre) {
    lancer();
    auto& deuxieme = delegue.nouvelleFenetre({"https://b.test/"});
    delegue.nouvelleFenetre({"https://c.test/"});
    EntreesX11 x;
    x.focaliser(deuxieme);
    delegue.ouvrirAdresses({"https://un.test/", "deux.test"});
    auto& premiere = *fenetres().toutes()[0];
    EXPECT_EQ(urls(premiere), (std::vector<std::string>{Fenetre::accueil, "https://un.test/",
                                                         "https://deux.test"}));
    EXPECT_EQ(premiere.onglets().decrire(), "0 1 2*");
    EXPECT_EQ(urls(deuxieme).size(), 1u);
}

TEST_F(Delegue_, AdressesSansFenetreOuvrentUneFenetre) {
    lancer();
    fenetres().toutes()[0]->fermerFenetre();
    delegue.ouvrirAdresses({"https://a.test/", "https://b.test/"});
    ASSERT_EQ(fenetres().toutes().size(), 1u);
    EXPECT_EQ(fenetres().toutes()[0]->onglets().decrire(), "0 1*");
}

TEST_F(Delegue_, LaFenetreActiveRecoitLesCommandes) {
    lancer();
    auto& premiere = *fenetres().toutes()[0];
    auto& seconde = delegue.nouvelleFenetre();
    EntreesX11 x;
    x.focaliser(seconde);
    EXPECT_EQ(delegue.active(), &seconde);
    x.taper({XK_Control_L, XK_t});
    EXPECT_EQ(seconde.onglets().onglets().size(), 2u);
    EXPECT_EQ(premiere.onglets().onglets().size(), 1u);

    // With the about box in front, the oldest window takes the commands.
    delegue.aPropos();
    Gtk::Window* aPropos = nullptr;
    for (auto* w : application->get_windows()) {
        if (dynamic_cast<Gtk::AboutDialog*>(w)) aPropos = w;
    }
    ASSERT_NE(aPropos, nullptr);
    x.focaliser(*aPropos);
    ASSERT_EQ(application->get_active_window(), aPropos);
    EXPECT_EQ(delegue.active(), &premiere);
    delegue.nouvelOnglet();
    EXPECT_EQ(premiere.onglets().onglets().size(), 2u);
}

TEST_F(Delegue_, SansFenetreNouvelOngletOuvreUneFenetre) {
    lancer();
    fenetres().toutes()[0]->fermerFenetre();
    EXPECT_EQ(delegue.active(), nullptr);
    delegue.recharger();  // nothing to act on: nothing happens
    delegue.nouvelOnglet();
    EXPECT_EQ(fenetres().toutes().size(), 1u);
}

TEST_F(Delegue_, QuitterSauveChaqueFenetreDansLOrdre) {
    lancer();
    fenetres().toutes()[0]->onglets().ouvrir("https://premiere.test/");
    delegue.nouvelleFenetre({"https://seconde.test/"});
    delegue.quitter();
    EXPECT_TRUE(fenetres().toutes().empty());
    Reglages relu(reglages().fichier());
    EXPECT_EQ(relu.valeurs()["Session"], nlohmann::json::parse(
                                             R"([{"Url":"https://seconde.test/","Titre":"Nouvel onglet"}])"));
}

TEST_F(Delegue_, VerificationDesMisesAJour) {
    reglages().poser("MisesAJour", false);
    lancer();
    EXPECT_EQ(verificationsMiseAJour, 0);
    reglages().poser("MisesAJour", true);
    horloge.avancer(6h - 1s);
    EXPECT_EQ(verificationsMiseAJour, 0);
    horloge.avancer(1s);
    EXPECT_EQ(verificationsMiseAJour, 1);
    reglages().poser("MisesAJour", false);
    horloge.avancer(6h);
    EXPECT_EQ(verificationsMiseAJour, 1);
}

TEST_F(Delegue_, VerificationAuLancement) {
    lancer();
    EXPECT_EQ(verificationsMiseAJour, 1);
}

TEST_F(Delegue_, MenuDeFenetreListeLesFenetres) {
    lancer();
    auto& seconde = delegue.nouvelleFenetre({"https://b.test/"});
    BancApplication::vue(onglet(seconde, 0)).poserTitre("Page B");
    // The last section of the last menu lists the windows by title.
    auto barre = application->get_menubar();
    auto fenetres = barre->get_item_link(barre->get_n_items() - 1, Gio::MenuModel::Link::SUBMENU);
    auto liste = fenetres->get_item_link(fenetres->get_n_items() - 1, Gio::MenuModel::Link::SECTION);
    ASSERT_EQ(liste->get_n_items(), 2);
    auto titre = [&](int i) {
        return Glib::VariantBase::cast_dynamic<Glib::Variant<Glib::ustring>>(
                   liste->get_item_attribute(i, Gio::MenuModel::Attribute::LABEL, Glib::VARIANT_TYPE_STRING))
            .get()
            .raw();
    };
    EXPECT_EQ(titre(0), "SORVENIA");
    EXPECT_EQ(titre(1), "Page B");
    application->activate_action("montrerFenetre", Glib::Variant<int>::create(1));
    seconde.fermerFenetre();
    EXPECT_EQ(liste->get_n_items(), 1);
}

// Every shortcut, pressed on a window holding three web tabs with the middle one shown.
class Raccourcis : public BancApplication {
public:
    Fenetre& preparer() {
        fenetres().detruireToutes();
        auto& f = delegue.nouvelleFenetre({"https://a.test/", "https://b.test/", "https://c.test/"});
        f.onglets().activer(onglet(f, 1));
        x.focaliser(f);
        attendre([&] { return f.get_width() > 0; });
        return f;
    }
    EntreesX11 x;
};

TEST_F(Raccourcis, ChaqueRaccourciAtteintSaCommande) {
    lancer();
    using V = std::function<void(Raccourcis&, Fenetre&)>;
    const auto actif = [](const char* attendu) -> V {
        return [attendu](Raccourcis&, Fenetre& f) { EXPECT_EQ(f.onglets().decrire(), attendu); };
    };
    const auto compte = [](int VueFactice::*champ) -> V {
        return [champ](Raccourcis&, Fenetre& f) {
            EXPECT_EQ(BancApplication::vue(onglet(f, 1)).*champ, 1);
        };
    };
    const auto edition = [](Edition e) -> V {
        return [e](Raccourcis&, Fenetre& f) {
            EXPECT_EQ(BancApplication::vue(onglet(f, 1)).editions, std::vector<Edition>{e});
        };
    };
    const auto interne = [](const std::string& page) -> V {
        return [page](Raccourcis&, Fenetre& f) {
            EXPECT_EQ(f.onglets().decrire(), "0 1 2* 3");
            EXPECT_EQ(onglet(f, 2).url, page);
        };
    };
    struct Cas {
        const char* nom;
        std::vector<KeySym> touches;
        V verifier;
    };
    const Cas cas[] = {
        {"Ctrl+T", {XK_Control_L, XK_t}, actif("0 1 2 3*")},
        {"Ctrl+W", {XK_Control_L, XK_w}, actif("0 1*")},
        {"Ctrl+R", {XK_Control_L, XK_r}, compte(&VueFactice::rechargements)},
        {"F5", {XK_F5}, compte(&VueFactice::rechargements)},
        {"Ctrl+}", {XK_Control_L, XK_Shift_L, XK_bracketright}, actif("0 1 2*")},
        {"Ctrl+Tab", {XK_Control_L, XK_Tab}, actif("0 1 2*")},
        {"Ctrl+PageDown", {XK_Control_L, XK_Page_Down}, actif("0 1 2*")},
        {"Ctrl+{", {XK_Control_L, XK_Shift_L, XK_bracketleft}, actif("0* 1 2")},
        {"Ctrl+Shift+Tab", {XK_Control_L, XK_Shift_L, XK_Tab}, actif("0* 1 2")},
        {"Ctrl+PageUp", {XK_Control_L, XK_Page_Up}, actif("0* 1 2")},
        {"Ctrl+[", {XK_Control_L, XK_bracketleft}, compte(&VueFactice::retours)},
        {"Alt+Left", {XK_Alt_L, XK_Left}, compte(&VueFactice::retours)},
        {"Ctrl+]", {XK_Control_L, XK_bracketright}, compte(&VueFactice::avances)},
        {"Alt+Right", {XK_Alt_L, XK_Right}, compte(&VueFactice::avances)},
        {"Ctrl+Y", {XK_Control_L, XK_y}, interne(Fenetre::pageHistorique)},
        {"Ctrl+,", {XK_Control_L, XK_comma}, interne(Fenetre::pageParametres)},
        {"Ctrl+N", {XK_Control_L, XK_n},
         [](Raccourcis& r, Fenetre&) { EXPECT_EQ(r.fenetres().toutes().size(), 2u); }},
        {"Ctrl+L", {XK_Control_L, XK_l},
         [](Raccourcis&, Fenetre& f) {
             EXPECT_TRUE(champAuClavier(f));
             int debut = 0, fin = 0;
             EXPECT_TRUE(f.champ().get_selection_bounds(debut, fin));
             EXPECT_EQ(debut, 0);
             EXPECT_EQ(fin, static_cast<int>(f.champ().get_text().size()));
         }},
        {"Ctrl+Z", {XK_Control_L, XK_z}, edition(Edition::annuler)},
        {"Ctrl+Shift+Z", {XK_Control_L, XK_Shift_L, XK_z}, edition(Edition::retablir)},
        {"Ctrl+X", {XK_Control_L, XK_x}, edition(Edition::couper)},
        {"Ctrl+C", {XK_Control_L, XK_c}, edition(Edition::copier)},
        {"Ctrl+V", {XK_Control_L, XK_v}, edition(Edition::coller)},
        {"Ctrl+A", {XK_Control_L, XK_a}, edition(Edition::toutSelectionner)},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        auto& f = preparer();
        x.taper(c.touches);
        c.verifier(*this, f);
    }
}

TEST_F(Raccourcis, LEditionAgitSurLeChampQuandIlALeClavier) {
    lancer();
    auto& f = preparer();
    x.taper({XK_Control_L, XK_l});
    x.taper({XK_Control_L, XK_c});  // copies the whole address
    x.taper({XK_End});
    x.taper({XK_Control_L, XK_v});
    EXPECT_EQ(f.champ().get_text(), "https://b.test/https://b.test/");
    x.taper({XK_Control_L, XK_a});
    x.taper({XK_Control_L, XK_x});
    EXPECT_EQ(f.champ().get_text(), "");
    x.taper({XK_Control_L, XK_z});
    EXPECT_EQ(f.champ().get_text(), "https://b.test/https://b.test/");
    EXPECT_TRUE(BancApplication::vue(onglet(f, 1)).editions.empty());  // the page saw nothing
}

// Shortcuts whose effect needs a window manager (minimise, full screen) or ends the run:
// checked up to the command they reach.
TEST_F(Raccourcis, RaccourcisDesCommandesDeFenetre) {
    lancer();
    const std::pair<const char*, const char*> cas[] = {
        {"<Control>q", "app.quitter"},        {"<Control>h", "app.masquer"},
        {"<Control><Alt>h", "app.masquerAutres"}, {"<Control>m", "app.reduire"},
        {"F11", "app.pleinEcran"},            {"<Control><Super>f", "app.pleinEcran"},
    };
    for (const auto& [accel, action] : cas) {
        const auto actions = application->get_actions_for_accel(accel);
        EXPECT_EQ(std::vector<Glib::ustring>(actions.begin(), actions.end()),
                  std::vector<Glib::ustring>{action})
            << accel;
    }
    EXPECT_FALSE(application->lookup_action("masquerAutres")->get_enabled());
}

TEST(Menu, SixMenusDansLOrdre) {
    std::vector<std::string> titres;
    for (const auto& m : barreDeMenus()) titres.push_back(m.titre);
    EXPECT_EQ(titres, (std::vector<std::string>{"SORVENIA", "Fichier", "Édition", "Présentation",
                                                "Historique", "Fenêtre"}));
}

}  // namespace
}  // namespace sorvenia::test

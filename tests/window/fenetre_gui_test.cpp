// A real window with fake web views: layout, the tab strip under the mouse, the toolbar and
// the address field following the active tab, the page's dialogs, closing.

#include <gtkmm/filechooserdialog.h>
#include <gtkmm/messagedialog.h>

#include "app/banc_application.hpp"
#include "views/icones.hpp"
#include "views/logique/geometrie_bandeau.hpp"
#include "app/entrees_x11.hpp"  // last: X macros
#include "app/gestionnaire_fenetres.hpp"

namespace sorvenia::test {
namespace {

using namespace std::chrono_literals;

class FenetreGui : public BancApplication {
public:
    Fenetre& ouvrir(const std::vector<std::string>& adresses) {
        auto& f = seuleFenetre(adresses);
        x.focaliser(f);
        return f;
    }
    // Frame of a widget (its border box) in the window's root view.
    static Cadre cadre(Gtk::Widget& w, Fenetre& f) {
        graphene_rect_t r;
        if (!gtk_widget_compute_bounds(w.gobj(), f.get_child()->gobj(), &r)) return {};
        return {r.origin.x, r.origin.y, r.size.width, r.size.height};
    }
    EntreesX11 x;
};

// Every widget sits at the frame the layout gives for the root view's size. (The window's
// own border takes a few pixels without a compositor, so the size is read, not assumed.)
TEST_F(FenetreGui, DispositionDuCadre) {
    auto& f = ouvrir({"https://a.test/"});
    auto& racine = *f.get_child();
    const double W = racine.get_width(), H = racine.get_height();
    ASSERT_GT(W, 1200);
    const auto d = disposer(W, H, {});
    const auto barre = [](Cadre c) { return Cadre{c.x, c.y + 40, c.largeur, c.hauteur}; };
    EXPECT_EQ(cadre(f.bandeau(), f), d.bandeau);
    EXPECT_EQ(cadre(f.zone(), f), d.zone);
    EXPECT_EQ(cadre(*f.bouton("retour"), f), barre(d.retour));
    EXPECT_EQ(cadre(*f.bouton("avance"), f), barre(d.avance));
    EXPECT_EQ(cadre(*f.bouton("recharge"), f), barre(d.recharge));
    EXPECT_EQ(cadre(*f.bouton("reglages"), f), barre(*d.reglages));
    EXPECT_EQ(cadre(*f.bouton("historique"), f), barre(*d.historique));
    EXPECT_EQ(cadre(*f.bouton("vpn"), f), barre(*d.vpn));
    EXPECT_EQ(cadre(*f.bouton("etoile"), f), barre(*d.etoile));
    EXPECT_EQ(cadre(f.champ(), f), barre(d.champ));
    EXPECT_EQ(cadre(*f.bouton("reglages"), f).x, W - 40);
    EXPECT_FALSE(f.bouton("studio")->get_visible());
    EXPECT_EQ(cadre(*onglet(f, 0).vue->widget(), f), d.zone);
    EXPECT_EQ(f.get_title(), "Nouvel onglet");
}

TEST_F(FenetreGui, LeBoutonStudioRetrecitLeChamp) {
    applications.noms = {"Ableton Live 12 Suite"};
    auto& f = ouvrir({"https://a.test/"});
    const double W = f.get_child()->get_width();
    const double largeurChamp = cadre(f.champ(), f).largeur;
    horloge.avancer(10s);
    ASSERT_TRUE(attendre([&] { return f.bouton("studio")->get_width() > 0; }));
    EXPECT_TRUE(f.bouton("studio")->has_css_class("braise-claire"));
    EXPECT_EQ(cadre(*f.bouton("studio"), f).x, W - 142);
    EXPECT_EQ(cadre(f.champ(), f).largeur, largeurChamp - 34);
    ASSERT_TRUE(attendre([&] { return f.bulle().get_visible(); }));

    applications.noms.clear();
    horloge.avancer(10s);
    EXPECT_TRUE(attendre([&] { return cadre(f.champ(), f).largeur == largeurChamp; }));
    EXPECT_FALSE(f.bouton("studio")->get_visible());
}

TEST_F(FenetreGui, LeBandeauSousLaSouris) {
    auto& f = ouvrir({"https://a.test/", "https://b.test/", "https://c.test/"});
    const bandeau::Geometrie g(f.bandeau().get_width(), f.bandeau().get_height(), 3);
    auto centre = [&](const Rectangle& r) { return std::pair{r.x + r.largeur / 2, r.y + r.hauteur / 2}; };

    auto [x0, y0] = centre(g.onglet(0));
    x.cliquer(f.bandeau(), x0, y0);
    EXPECT_EQ(f.onglets().decrire(), "0* 1 2");

    auto [xp, yp] = centre(g.plus());
    x.cliquer(f.bandeau(), xp, yp);
    EXPECT_EQ(f.onglets().decrire(), "0 1 2 3*");
    EXPECT_EQ(onglet(f, 3).url, Fenetre::accueil);

    const bandeau::Geometrie g4(f.bandeau().get_width(), f.bandeau().get_height(), 4);
    auto [x1, y1] = centre(g4.onglet(1));
    x.cliquer(f.bandeau(), x1, y1, 2);  // the middle button closes
    EXPECT_EQ(urls(f), (std::vector<std::string>{"https://a.test/", "https://c.test/", Fenetre::accueil}));
    EXPECT_EQ(f.onglets().decrire(), "0 1 2*");

    const bandeau::Geometrie g3(f.bandeau().get_width(), f.bandeau().get_height(), 3);
    auto [xc, yc] = centre(bandeau::boiteCroix(g3.onglet(2)));
    x.survoler(f.bandeau(), xc, yc);
    x.cliquer(f.bandeau(), xc, yc);  // the cross of the active tab
    EXPECT_EQ(f.onglets().decrire(), "0 1*");
}

TEST_F(FenetreGui, LaBarreSuitLOngletActif) {
    auto& f = ouvrir({"https://a.test/"});
    f.onglets().ouvrirParametres();
    // An internal page: empty field, plain title.
    EXPECT_EQ(f.champ().get_text(), "");
    EXPECT_EQ(f.get_title(), "SORVENIA");

    f.onglets().activer(onglet(f, 0));
    auto& v = vue(onglet(f, 0));
    v.poserTitre("Page A");
    v.poserHistorique(true, false);
    EXPECT_EQ(f.champ().get_text(), "https://a.test/");
    EXPECT_EQ(f.get_title(), "Page A");
    EXPECT_TRUE(f.bouton("retour")->get_sensitive());
    EXPECT_FALSE(f.bouton("avance")->get_sensitive());
    EXPECT_TRUE(f.bouton("avance")->has_css_class("eteint"));

    v.poserChargement(true);
    EXPECT_EQ(f.bouton("recharge")->get_icon_name().raw(), std::string(nomIcone("xmark")));
    x.cliquer(*f.bouton("recharge"), 15, 14);  // stops instead of reloading
    EXPECT_EQ(v.arrets, 1);
    EXPECT_EQ(v.rechargements, 0);
    v.poserChargement(false);
    EXPECT_EQ(f.bouton("recharge")->get_icon_name().raw(), std::string(nomIcone("arrow.clockwise")));

    x.cliquer(*f.bouton("reglages"), 15, 14);
    EXPECT_EQ(f.onglets().actif(), &onglet(f, 1));  // the settings tab already open
    x.cliquer(*f.bouton("historique"), 15, 14);
    EXPECT_EQ(f.onglets().actif()->url, Fenetre::pageHistorique);
}

TEST_F(FenetreGui, LeChampTapeNEstPasEcrase) {
    auto& f = ouvrir({"https://a.test/"});
    auto& v = vue(onglet(f, 0));
    x.taper({XK_Control_L, XK_l});
    x.taper({XK_e, XK_x});
    ASSERT_EQ(f.champ().get_text(), "ex");  // the selected address was replaced
    v.visiter("https://a.test/fin", "Fin");  // the page finishes meanwhile
    EXPECT_EQ(f.champ().get_text(), "ex");
    EXPECT_EQ(onglet(f, 0).url, "https://a.test/fin");

    x.taper({XK_Escape});  // gives up: the page's address comes back
    EXPECT_EQ(f.champ().get_text(), "https://a.test/fin");
    EXPECT_FALSE(champAuClavier(f));
}

TEST_F(FenetreGui, EntreeResoutEtCharge) {
    auto& f = ouvrir({"https://a.test/"});
    auto& v = vue(onglet(f, 0));
    x.taper({XK_Control_L, XK_l});
    for (KeySym k : {XK_e, XK_x, XK_period, XK_t, XK_e, XK_s, XK_t}) x.taper({k});
    x.taper({XK_Return});
    EXPECT_EQ(v.chargements.back(), "https://ex.test");
    EXPECT_FALSE(champAuClavier(f));  // the page has the keyboard again

    const auto avant = v.chargements.size();
    x.taper({XK_Control_L, XK_l});
    x.taper({XK_space});
    x.taper({XK_Return});  // blank: nothing loaded
    EXPECT_EQ(v.chargements.size(), avant);
}

TEST_F(FenetreGui, DialoguesDeLaPage) {
    auto& f = ouvrir({"https://a.test/"});
    auto& v = vue(onglet(f, 0));

    auto alerte = v.alerter("Bonjour.");
    EXPECT_EQ(f.dialogues().ouverts(), 1u);
    EXPECT_EQ(alerte->appels, 0);
    f.dialogues().repondre(GTK_RESPONSE_OK);
    EXPECT_EQ(alerte->appels, 1);

    auto oui = v.confirmer("Continuer ?");
    f.dialogues().repondre(GTK_RESPONSE_OK);
    EXPECT_EQ(oui->confirme, true);
    auto non = v.confirmer("Continuer ?");
    f.dialogues().repondre(GTK_RESPONSE_CANCEL);
    EXPECT_EQ(non->confirme, false);
    EXPECT_EQ(non->appels, 1);

    auto annule = v.choisirFichiers({.plusieurs = true});
    f.dialogues().repondre(GTK_RESPONSE_CANCEL);
    EXPECT_EQ(annule->appels, 1);
    ASSERT_TRUE(annule->fichiers.has_value());
    EXPECT_EQ(*annule->fichiers, std::nullopt);
    laisser();
}

TEST_F(FenetreGui, LaFenetreQuiPartRepondAuxDialogues) {
    auto& f = ouvrir({"https://a.test/"});
    auto& v = vue(onglet(f, 0));
    auto confirmation = v.confirmer("Quitter ?");
    auto fichiers = v.choisirFichiers({});
    f.fermerFenetre();
    fenetres().viderCorbeille();
    EXPECT_EQ(confirmation->appels, 1);
    EXPECT_EQ(confirmation->confirme, false);
    EXPECT_EQ(fichiers->appels, 1);
    ASSERT_TRUE(fichiers->fichiers.has_value());
    EXPECT_EQ(*fichiers->fichiers, std::nullopt);
}

// A page's dialog is its tab's: named after the page's origin, shown over the page area only
// while its tab is active, never holding up the strip.
TEST_F(FenetreGui, LeDialogueAppartientASonOnglet) {
    auto& f = ouvrir({"https://a.test/", "https://b.test/"});
    auto& a = vue(onglet(f, 0));
    a.visiter("http://exemple.test:8080/p", "P");
    std::string long_;
    for (int i = 0; i < 200000; ++i) long_ += "ligne\n";
    auto alerte = a.alerter(long_);
    ASSERT_EQ(f.dialogues().apercu().size(), 1u);
    auto apercu = [&] { return f.dialogues().apercu().at(0); };
    EXPECT_EQ(apercu().entete, "Message de http://exemple.test:8080 :");
    EXPECT_LT(apercu().texte.size(), 2000u);
    EXPECT_TRUE(apercu().texte.ends_with("ligne\xE2\x80\xA6"));
    EXPECT_FALSE(apercu().montre);  // its tab is in the background
    EXPECT_TRUE(vue(onglet(f, 1)).widget()->get_visible());

    const bandeau::Geometrie g(f.bandeau().get_width(), f.bandeau().get_height(), 2);
    auto centre = [&](const Rectangle& r) { return std::pair{r.x + r.largeur / 2, r.y + r.hauteur / 2}; };
    auto [x0, y0] = centre(g.onglet(0));
    x.cliquer(f.bandeau(), x0, y0);
    EXPECT_EQ(f.onglets().decrire(), "0* 1");
    EXPECT_TRUE(apercu().montre);
    laisser();
    // The strip still answers the mouse while the dialog shows.
    auto [x1, y1] = centre(g.onglet(1));
    x.cliquer(f.bandeau(), x1, y1);
    EXPECT_EQ(f.onglets().decrire(), "0 1*");
    EXPECT_FALSE(apercu().montre);
    EXPECT_EQ(alerte->appels, 0);  // waiting, unanswered
    f.onglets().activer(onglet(f, 0));
    EXPECT_TRUE(apercu().montre);
    f.dialogues().repondre(GTK_RESPONSE_OK);
    EXPECT_EQ(alerte->appels, 1);
    laisser();
}

// Closing a tab, by its cross or by Ctrl+W, while its dialog shows answers it as cancelled.
TEST_F(FenetreGui, FermerLOngletRepondASonDialogue) {
    auto& f = ouvrir({"https://a.test/", "https://b.test/", "https://c.test/"});
    auto confirmation = vue(onglet(f, 2)).confirmer("Rester ?");
    ASSERT_TRUE(f.dialogues().apercu().at(0).montre);
    laisser();
    x.taper({XK_Control_L, XK_w});
    EXPECT_EQ(f.onglets().decrire(), "0 1*");
    EXPECT_EQ(confirmation->appels, 1);
    EXPECT_EQ(confirmation->confirme, false);
    EXPECT_EQ(f.dialogues().ouverts(), 0u);

    auto alerte = vue(onglet(f, 1)).alerter("Encore.");
    auto fichiers = vue(onglet(f, 0)).choisirFichiers({});  // in the background
    laisser();
    const bandeau::Geometrie g(f.bandeau().get_width(), f.bandeau().get_height(), 2);
    const auto croix = bandeau::boiteCroix(g.onglet(1));
    x.survoler(f.bandeau(), croix.x + croix.largeur / 2, croix.y + croix.hauteur / 2);
    x.cliquer(f.bandeau(), croix.x + croix.largeur / 2, croix.y + croix.hauteur / 2);
    EXPECT_EQ(f.onglets().decrire(), "0*");
    EXPECT_EQ(alerte->appels, 1);
    EXPECT_EQ(fichiers->appels, 0);  // its tab is still there
    f.close();  // as the window's close button
    fenetres().viderCorbeille();
    EXPECT_EQ(fichiers->appels, 1);
    ASSERT_TRUE(fichiers->fichiers.has_value());
    EXPECT_EQ(*fichiers->fichiers, std::nullopt);
}

// A page that opens dialogs one after another is offered to be silenced from its second one
// within a second; once silenced, its dialogs are answered as cancelled until it loads a page.
TEST_F(FenetreGui, UnePageInsistantePeutEtreReduiteAuSilence) {
    auto& f = ouvrir({"https://a.test/", "https://b.test/"});
    auto& b = vue(onglet(f, 1));
    auto offre = [&] { return f.dialogues().apercu().at(0).silence; };

    b.alerter("1");
    EXPECT_FALSE(offre());
    horloge.avancer(5s);  // the user reads it
    f.dialogues().repondre(GTK_RESPONSE_OK);
    horloge.avancer(2s);
    b.alerter("2");
    EXPECT_FALSE(offre());  // more than a second after the last one
    f.dialogues().repondre(GTK_RESPONSE_OK);
    horloge.avancer(500ms);
    auto troisieme = b.alerter("3");
    EXPECT_TRUE(offre());
    f.dialogues().repondre(GTK_RESPONSE_OK, true);
    EXPECT_EQ(troisieme->appels, 1);

    auto alerte = b.alerter("4");
    auto question = b.confirmer("5 ?");
    auto fichiers = b.choisirFichiers({});
    EXPECT_EQ(f.dialogues().ouverts(), 0u);
    EXPECT_EQ(alerte->appels, 1);
    EXPECT_EQ(question->confirme, false);
    ASSERT_TRUE(fichiers->fichiers.has_value());
    EXPECT_EQ(*fichiers->fichiers, std::nullopt);

    vue(onglet(f, 0)).alerter("Autre page.");  // another tab's page is heard
    EXPECT_EQ(f.dialogues().ouverts(), 1u);
    f.dialogues().repondre(GTK_RESPONSE_OK);

    b.visiter("https://b.test/suite", "Suite");  // a new page is heard again
    horloge.avancer(100ms);
    auto nouvelle = b.alerter("6");
    ASSERT_EQ(f.dialogues().ouverts(), 1u);
    EXPECT_FALSE(offre());
    f.dialogues().repondre(GTK_RESPONSE_OK);
    EXPECT_EQ(nouvelle->appels, 1);
    laisser();
}

// The file chooser is a dialog of its window, in our process: what the user picks reaches
// the page, and a chooser left open goes with its window.
TEST_F(FenetreGui, LeSelecteurDeFichiersAppartientASaFenetre) {
    const auto selecteurs = [](Fenetre& f) {
        std::vector<Gtk::FileChooserDialog*> trouves;
        for (auto* w : Gtk::Window::list_toplevels()) {
            auto* s = dynamic_cast<Gtk::FileChooserDialog*>(w);
            if (s && s->get_visible() && s->get_transient_for() == &f) trouves.push_back(s);
        }
        return trouves;
    };
    auto& f = ouvrir({"https://a.test/"});
    auto& v = vue(onglet(f, 0));
    const auto fichier = Gio::File::create_for_path((temp_ / "choisi.txt").string());
    DossierTemp::ecrire(fichier->get_path(), "x");
    auto choix = v.choisirFichiers({});
    ASSERT_EQ(selecteurs(f).size(), 1u);
    auto* s = selecteurs(f).front();
    EXPECT_FALSE(s->get_modal());  // the window and its other tabs stay usable
    s->set_file(fichier);  // selected once its folder is read
    ASSERT_TRUE(attendre([&] { return s->get_files()->get_n_items() == 1; }, 20s));
    s->response(Gtk::ResponseType::ACCEPT);
    ASSERT_EQ(choix->appels, 1);
    ASSERT_TRUE(choix->fichiers.has_value());
    EXPECT_EQ(*choix->fichiers, std::vector<std::string>{fichier->get_uri()});
    laisser();
    EXPECT_TRUE(selecteurs(f).empty());

    v.choisirFichiers({});
    ASSERT_EQ(selecteurs(f).size(), 1u);
    const auto avant = Gtk::Window::list_toplevels().size();
    f.fermerFenetre();
    fenetres().viderCorbeille();
    laisser();
    EXPECT_LT(Gtk::Window::list_toplevels().size(), avant - 1);  // the window and its chooser
}

TEST_F(FenetreGui, FermerLeDernierOngletFermeLaFenetre) {
    auto& f = ouvrir({"https://a.test/"});
    VueWeb* v = onglet(f, 0).vue.get();
    x.taper({XK_Control_L, XK_w});
    EXPECT_TRUE(fenetres().toutes().empty());
    laisser();
    attendre([&] { return !fabrique.vivante(v); });
    EXPECT_FALSE(fabrique.vivante(v));
    // The session of a window whose last tab closed is empty.
    EXPECT_EQ(Reglages(reglages().fichier()).valeurs()["Session"], nlohmann::json::array());
}

TEST_F(FenetreGui, LaFermetureParLeBoutonSauveLaSession) {
    auto& f = ouvrir({"https://a.test/", "https://b.test/"});
    f.close();  // as the window's close button
    laisser();
    EXPECT_TRUE(fenetres().toutes().empty());
    Reglages relu(reglages().fichier());
    EXPECT_EQ(relu.valeurs()["Session"].size(), 2u);
    EXPECT_EQ(relu.n("SessionActif"), 1);
}

TEST_F(FenetreGui, UnePagePeutOuvrirUneFenetreEtSeFermer) {
    auto& f = ouvrir({"https://a.test/", "https://b.test/", "https://c.test/"});
    f.onglets().activer(onglet(f, 0));
    auto* popup = vue(onglet(f, 0)).ouvrirPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(f.onglets().decrire(), "0 1* 2 3");
    EXPECT_TRUE(popup->widget()->get_visible());
    dynamic_cast<VueFactice*>(popup)->fermerPage();
    EXPECT_EQ(f.onglets().decrire(), "0 1* 2");
}

TEST_F(FenetreGui, UnOngletDechargeQuitteLaZone) {
    auto& f = ouvrir({"https://a.test/", "https://b.test/"});
    auto* page = onglet(f, 0).vue->widget();
    EXPECT_TRUE(f.zone().contient(*page));
    f.onglets().decharger(onglet(f, 0));
    EXPECT_FALSE(f.zone().contient(*page));
    EXPECT_EQ(f.onglets().decrire(), "0u 1*");
}

// Under a real window manager, which decides what the window's buttons do and, for the
// toolkit's own set of buttons, which of them show.
class FenetreSousGestionnaire : public FenetreGui {
public:
    static bool reduite(Fenetre& f) {
        auto* surface = f.get_surface() ? f.get_surface()->gobj() : nullptr;
        return surface && (gdk_toplevel_get_state(GDK_TOPLEVEL(surface)) & GDK_TOPLEVEL_STATE_MINIMIZED);
    }
    // A press at the middle of a widget.
    void presser(Gtk::Widget& w) { x.cliquer(w, w.get_width() / 2.0, w.get_height() / 2.0); }
    GestionnaireFenetres gestionnaire;
};

// The three buttons fit left of the first tab, so a press on that tab's icon selects it.
TEST_F(FenetreSousGestionnaire, LesBoutonsTiennentAvantLePremierOnglet) {
    auto& f = ouvrir({"https://a.test/", "https://b.test/"});
    ASSERT_TRUE(gestionnaire.actif());
    auto& b = f.boutonsFenetre();
    const std::pair<Gtk::Button*, const char*> cas[] = {
        {&b.fermer(), "Fermer"}, {&b.reduire(), "Réduire"}, {&b.agrandir(), "Agrandir"}};
    for (const auto& [bouton, texte] : cas) {
        SCOPED_TRACE(texte);
        EXPECT_TRUE(bouton->get_mapped());
        const Cadre c = cadre(*bouton, f);
        EXPECT_GT(c.largeur, 0);
        EXPECT_GE(c.x, 0);
        EXPECT_LE(c.x + c.largeur, bandeau::debut);
        EXPECT_GE(c.y, 0);
        EXPECT_LE(c.y + c.hauteur, f.bandeau().get_height());
        EXPECT_EQ(bouton->get_tooltip_text(), texte);
        char* ecart = gtk_test_accessible_check_property(GTK_ACCESSIBLE(bouton->gobj()),
                                                         GTK_ACCESSIBLE_PROPERTY_LABEL, texte);
        EXPECT_EQ(ecart, nullptr) << ecart;
        g_free(ecart);
    }

    EXPECT_EQ(f.onglets().decrire(), "0 1*");
    const bandeau::Geometrie g(f.bandeau().get_width(), f.bandeau().get_height(), 2);
    const auto icone = bandeau::boiteIcone(g.onglet(0));
    x.cliquer(f.bandeau(), icone.milieuX(), icone.milieuY());
    EXPECT_EQ(f.onglets().decrire(), "0* 1");
    EXPECT_FALSE(f.is_maximized());
}

// Each button does its part through the window manager: maximise and restore, minimise, close
// (which saves the session like any closing).
TEST_F(FenetreSousGestionnaire, LesBoutonsAgissentSurLaFenetre) {
    auto& f = ouvrir({"https://a.test/", "https://b.test/"});
    auto& b = f.boutonsFenetre();
    presser(b.agrandir());
    EXPECT_TRUE(attendre([&] { return f.is_maximized(); }, 10s));
    laisserTourner(200ms);
    presser(b.agrandir());
    EXPECT_TRUE(attendre([&] { return !f.is_maximized(); }, 10s));

    presser(b.reduire());
    EXPECT_TRUE(attendre([&] { return reduite(f); }, 10s));
    f.present();
    ASSERT_TRUE(attendre([&] { return !reduite(f); }, 10s));
    x.focaliser(f);

    presser(b.fermer());  // the window may be freed from here on
    EXPECT_TRUE(attendre([&] { return fenetres().toutes().empty(); }, 10s));
    Reglages relu(reglages().fichier());
    EXPECT_EQ(relu.valeurs()["Session"].size(), 2u);
}

}  // namespace
}  // namespace sorvenia::test

// Tab operations of a window: opening, showing, closing, moving between tabs, internal pages.

#include "window/banc_onglets.hpp"

namespace sorvenia::test {
namespace {

using Onglets_ = BancOnglets;

TEST_F(Onglets_, OuvrirInsereActiveEtCharge) {
    ouvrirSites(2);
    // The description gives each tab's place in order: "*" marks the active tab and "u" one that
    // is unloaded. Each of the two sites became active as it opened, so the second one holds the
    // star.
    EXPECT_EQ(onglets.decrire(), "0 1*");
    EXPECT_EQ(vue(1).chargements, std::vector<std::string>{"https://site1.test/"});
    EXPECT_EQ(onglet(1).url, "https://site1.test/");
    EXPECT_EQ(hote.visible, &vue(1));
    // Both views stay placed in the host. Showing a tab changes which one is visible, not which
    // ones are there.
    EXPECT_EQ(hote.placees.size(), 2u);

    // Position 0 goes first; a position past the end appends.
    auto& premier = onglets.ouvrir("https://a.test/", 0);
    auto& dernier = onglets.ouvrir("https://b.test/", 99);
    EXPECT_EQ(&onglet(0), &premier);
    EXPECT_EQ(&onglet(3), &dernier);
    // The tab opened last is active although it was asked for at place 99, which was brought back
    // to 3, the end of the list.
    EXPECT_EQ(onglets.decrire(), "0 1 2 3*");

    // No address: a blank tab that loads nothing.
    auto& vide = onglets.ouvrir(std::nullopt);
    EXPECT_EQ(vide.url, "");
    EXPECT_EQ(vide.titre, "Nouvel onglet");
    EXPECT_TRUE(dynamic_cast<VueFactice&>(*vide.vue).chargements.empty());
}

// A launch with several addresses: the shown tab loads first, the others after it on later
// turns, in their order; one closed or shown before its turn is not loaded twice.
TEST_F(Onglets_, PlusieursAdressesLOngletMontreChargeDAbordLesAutresApres) {
    onglets.ouvrir("https://d.test/");
    // The three waiting tabs go in at place 0, which pushes the shown tab from 0 to 3 without
    // taking the front from it. They get no view yet, so the factory's count stays at one.
    onglets.ouvrirEnAttente({"https://a.test/", "https://b.test/", "https://c.test/"}, 0);
    EXPECT_EQ(onglets.decrire(), "0u 1u 2u 3*");
    EXPECT_TRUE(onglets.chargementsEnAttente());
    EXPECT_EQ(vue(3).chargements, std::vector<std::string>{"https://d.test/"});
    EXPECT_EQ(hote.visible, &vue(3));
    EXPECT_EQ(fabrique.creees, 1u);

    onglets.activer(onglet(2));  // shown before its turn: loads now
    EXPECT_EQ(vue(2).chargements, std::vector<std::string>{"https://c.test/"});
    // With "b" gone, "a" is at 0, "c" at 1 and "d" at 2, and only "a" still waits for its load.
    onglets.fermer(onglet(1));   // closed before its turn
    EXPECT_EQ(onglets.decrire(), "0u 1* 2");

    // Advancing by zero lets the work put off to a later turn run without moving the time.
    horloge.avancer(std::chrono::milliseconds{0});
    EXPECT_EQ(onglets.decrire(), "0 1* 2");
    EXPECT_FALSE(onglets.chargementsEnAttente());
    std::vector<std::string> ordre;
    for (auto* v : fabrique.vivantes()) ordre.push_back(v->chargements.at(0));
    // "d" was loaded on opening, "c" when it was shown, and "a" on its turn. "b" was closed while
    // waiting and never cost a view, hence three created and not four.
    EXPECT_EQ(ordre, (std::vector<std::string>{"https://d.test/", "https://c.test/", "https://a.test/"}));
    EXPECT_EQ(fabrique.creees, 3u);
}

// A page without a title goes by its address, not by the title of the page before it.
TEST_F(Onglets_, UnePageSansTitrePrendSonAdresse) {
    auto& o = onglets.ouvrir("https://a.test/");
    auto& v = dynamic_cast<VueFactice&>(*o.vue);
    v.visiter("https://a.test/", "Page A");
    EXPECT_EQ(o.titre, "Page A");
    v.visiter("https://b.test/sans-titre", "");
    EXPECT_EQ(o.titre, "https://b.test/sans-titre");
    v.visiter("https://c.test/", "Page C");
    EXPECT_EQ(o.titre, "Page C");
}

TEST_F(Onglets_, ActiverCacheLePrecedentEtDateSonDepart) {
    ouvrirSites(2);
    const auto avant = horloge.maintenant();
    horloge.avancer(std::chrono::seconds{3});
    onglets.activer(onglet(0));
    EXPECT_EQ(onglets.decrire(), "0* 1");
    EXPECT_EQ(hote.visible, &vue(0));
    // The date is that of leaving the front, three seconds after the tab was opened, not that of
    // its opening.
    EXPECT_EQ(onglet(1).cacheDepuis, avant + std::chrono::seconds{3});
    // The shown tab carries the largest instant, later than any real departure, so it can't pass
    // for one hidden long ago.
    EXPECT_EQ(onglet(0).cacheDepuis, Horloge::Instant::max());
}

TEST_F(Onglets_, FermerMontreLeVoisinAttendu) {
    struct Cas {
        int actif;
        int ferme;
        const char* apres;
        const char* actifApres;  // url shown afterwards
    };
    // Places are counted before the closing in the first two columns and after it in the
    // description. In the last case, closing place 0 slides the active site2 from 2 to 1, and it
    // must stay in front under its new place.
    const Cas cas[] = {
        {1, 1, "0 1*", "https://site2.test/"},  // active middle: its right neighbour
        {2, 2, "0 1*", "https://site1.test/"},  // active rightmost: the new rightmost
        {0, 0, "0* 1", "https://site1.test/"},  // active leftmost: the next one
        {2, 0, "0 1*", "https://site2.test/"},  // a hidden tab: the active one stays
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message() << "actif " << c.actif << ", fermé " << c.ferme);
        while (!onglets.onglets().empty()) onglets.fermer(onglet(0));
        hote.fermetures = 0;  // closing them all closed the window
        ouvrirSites(3);
        onglets.activer(onglet(c.actif));
        auto& gardee = vue(c.actif);
        const auto chargementsGardee = gardee.chargements.size();
        onglets.fermer(onglet(c.ferme));
        EXPECT_EQ(onglets.decrire(), c.apres);
        EXPECT_EQ(onglets.actif()->url, c.actifApres);
        // When the two places are equal, the kept reference is the closed tab's own view, so these
        // checks make sense only when another tab was closed.
        if (c.actif != c.ferme) {
            EXPECT_EQ(hote.visible, &gardee);
            EXPECT_EQ(gardee.chargements.size(), chargementsGardee);  // its page untouched
        }
        // The closed view leaves the host at once, even though the view itself is freed later.
        EXPECT_EQ(hote.placees.size(), 2u);
        EXPECT_EQ(hote.fermetures, 0);
    }
}

TEST_F(Onglets_, FermerLeDernierOngletFermeLaFenetre) {
    ouvrirSites(1);
    onglets.fermer(onglet(0));
    EXPECT_EQ(hote.fermetures, 1);
    EXPECT_TRUE(onglets.onglets().empty());
    EXPECT_TRUE(hote.placees.empty());
}

TEST_F(Onglets_, FermerUnOngletEtrangerNeFaitRien) {
    ouvrirSites(2);
    Onglet etranger;
    onglets.fermer(etranger);
    EXPECT_EQ(onglets.decrire(), "0 1*");
}

TEST_F(Onglets_, LaVueFermeeEstLibereeAuTourSuivant) {
    ouvrirSites(2);
    // The address is taken before closing, since place 1 no longer exists afterwards. The release
    // is put off because a view can ask for its own closing through its signal, and would
    // otherwise be destroyed while still emitting.
    VueWeb* v = &vue(1);
    onglets.fermer(onglet(1));
    EXPECT_TRUE(fabrique.vivante(v));  // never freed inside the call that closes it
    horloge.avancer(std::chrono::milliseconds{0});
    EXPECT_FALSE(fabrique.vivante(v));
}

TEST_F(Onglets_, DecalerFaitLeTour) {
    struct Cas {
        int onglets, actif, pas;
        int attendu;
    };
    // Steps may exceed the number of tabs or be negative. From 1, a step of 7 gives 8, which is 0
    // modulo 4; a step of -6 gives -5, which wraps to 3. As C++'s % keeps the sign (-5 % 4 is -1),
    // a plain remainder would not be a valid place.
    const Cas cas[] = {
        {3, 2, 1, 0}, {3, 0, -1, 2}, {3, 1, 1, 2}, {3, 1, -1, 0},
        {1, 0, 1, 0}, {1, 0, -1, 0}, {4, 1, 7, 0}, {4, 1, -6, 3},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message() << c.onglets << " onglets, actif " << c.actif << ", pas "
                                        << c.pas);
        while (!onglets.onglets().empty()) onglets.fermer(onglet(0));
        ouvrirSites(c.onglets);
        onglets.activer(onglet(c.actif));
        onglets.decaler(c.pas);
        EXPECT_EQ(onglets.actif(), &onglet(c.attendu));
    }
}

TEST_F(Onglets_, SuivantEtPrecedent) {
    ouvrirSites(3);
    // The last tab opened is active, so both moves here cross an end of the list: 2 to 0, then 0
    // back to 2.
    onglets.ongletSuivant();
    EXPECT_EQ(onglets.decrire(), "0* 1 2");
    onglets.ongletPrecedent();
    EXPECT_EQ(onglets.decrire(), "0 1 2*");
}

TEST_F(Onglets_, NouvelOngletOuvreLAccueilAuBout) {
    ouvrirSites(2);
    // Putting the first tab in front tells "at the end" apart from "beside the active tab", which
    // would give place 1.
    onglets.activer(onglet(0));
    onglets.nouvelOnglet();
    EXPECT_EQ(onglets.decrire(), "0 1 2*");
    EXPECT_EQ(vue(2).chargements, std::vector<std::string>{accueil});
}

TEST_F(Onglets_, PagesInternesReutiliseesEtPlaceesADroite) {
    ouvrirSites(4);
    onglets.activer(onglet(1));
    onglets.ouvrirHistorique();
    EXPECT_EQ(onglets.decrire(), "0 1 2* 3 4");
    EXPECT_EQ(onglet(2).url, pageHistorique);

    // The history tab at 2 is now active, so the settings go to 3, ahead of the two remaining
    // sites.
    onglets.ouvrirParametres();
    EXPECT_EQ(onglets.decrire(), "0 1 2 3* 4 5");
    onglets.activer(onglet(0));
    // From tab 0, a new settings tab would land at 1. The unchanged description and view count
    // show that the existing one was brought forward.
    const auto vuesAvant = fabrique.creees;
    onglets.ouvrirParametres();  // the tab from the first call, not reloaded
    EXPECT_EQ(onglets.decrire(), "0 1 2 3* 4 5");
    EXPECT_EQ(fabrique.creees, vuesAvant);
    EXPECT_EQ(vue(3).chargements.size(), 1u);

    // The match is on the start of the address: a fragment still matches.
    onglet(3).url = pageParametres + "#moteur";
    onglets.activer(onglet(0));
    onglets.ouvrirParametres();
    EXPECT_EQ(onglets.actif(), &onglet(3));
}

TEST_F(Onglets_, EstInterneVeutLesDeuxBarres) {
    EXPECT_TRUE(estInterne("sorvenia://accueil/index.html"));
    EXPECT_TRUE(estInterne("SORVENIA://accueil/index.html"));  // as the bridge reads it
    EXPECT_FALSE(estInterne("sorvenia:/accueil/index.html"));
    EXPECT_FALSE(estInterne("SORVENIA:/accueil/index.html"));
    // The prefix has to start at the very first character: a leading space isn't trimmed away.
    EXPECT_FALSE(estInterne(" sorvenia://accueil/"));
    EXPECT_FALSE(estInterne("https://sorvenia.test/"));
    EXPECT_FALSE(estInterne(""));
}

TEST_F(Onglets_, OngletDechargeSansAdresseOuvreLAccueil) {
    ouvrirSites(1);
    onglets.ouvrir(std::nullopt);
    onglets.decharger(onglet(1));
    onglets.activer(onglet(0));
    // A blank tab loads nothing when it is opened, but once unloaded it has no address to come
    // back to, so showing it again loads the home page.
    onglets.activer(onglet(1));
    EXPECT_FALSE(onglet(1).decharge);
    EXPECT_EQ(vue(1).chargements, std::vector<std::string>{accueil});
}

TEST_F(Onglets_, RechargerArreteUnChargementEnCours) {
    ouvrirSites(1);
    onglets.recharger();
    EXPECT_EQ(vue(0).rechargements, 1);
    // The same command depends on the view's state: while a page is loading it stops it, and the
    // count of reloads stays at 1.
    vue(0).poserChargement(true);
    onglets.recharger();
    EXPECT_EQ(vue(0).arrets, 1);
    EXPECT_EQ(vue(0).rechargements, 1);
}

TEST_F(Onglets_, RetourEtAvanceSurLaVueActive) {
    ouvrirSites(2);
    onglets.retour();
    onglets.avance();
    onglets.avance();
    EXPECT_EQ(vue(1).retours, 1);
    EXPECT_EQ(vue(1).avances, 2);
    EXPECT_EQ(vue(0).retours + vue(0).avances, 0);
}

TEST_F(Onglets_, SansVueRienNeCasse) {
    fabrique.refuser = true;
    auto& o = onglets.ouvrir("https://a.test/");
    EXPECT_EQ(o.vue, nullptr);
    EXPECT_EQ(onglets.actif(), &o);
    EXPECT_GT(hote.affichages, 0);
    // The tab is in the list and active with a null view, so each of these commands has to cope
    // with having no view to act on.
    onglets.recharger();
    onglets.retour();
    onglets.avance();
    EXPECT_EQ(onglets.decrire(), "0*");
}

TEST_F(Onglets_, PossedeEtOngletDeVue) {
    ouvrirSites(2);
    EXPECT_TRUE(onglets.possede(vue(0)));
    EXPECT_EQ(onglets.onglet(vue(1)), &onglet(1));
    FabriqueFactice autre;
    auto etrangere = autre.creer();
    EXPECT_FALSE(onglets.possede(*etrangere));
    EXPECT_EQ(onglets.onglet(*etrangere), nullptr);
}

TEST_F(Onglets_, NaviguerChargeLAdresseSiElleSeLit) {
    ouvrirSites(1);
    onglets.naviguer(vue(0), "https://b.test/x");
    onglets.naviguer(vue(0), "pas une adresse");
    EXPECT_EQ(vue(0).chargements.back(), "https://b.test/x");
    // One load comes from opening the site and one from the readable address; the unreadable text
    // adds none.
    EXPECT_EQ(vue(0).chargements.size(), 2u);
}

TEST_F(Onglets_, DeplacerGardeLaPageEtLOngletActif) {
    ouvrirSites(3);
    auto& actif = onglet(2);
    onglets.deplacer(actif, 0);
    EXPECT_EQ(onglets.decrire(), "0* 1 2");
    EXPECT_EQ(onglet(0).url, "https://site2.test/");
    EXPECT_EQ(onglet(1).url, "https://site0.test/");
    // The reference taken before the move still names the same tab: the list holds its tabs
    // through pointers, so a move changes places and leaves the tab and its view where they are in
    // memory.
    EXPECT_EQ(hote.visible, actif.vue.get());
    onglets.deplacer(onglet(1), 99);  // past the end: the last
    EXPECT_EQ(onglet(2).url, "https://site0.test/");
    EXPECT_EQ(onglets.decrire(), "0* 1 2");
}

// What shows the tabs learns each change with the place it concerns, in the order they happen.
TEST_F(Onglets_, ChaqueChangementEstDitAvecSaPlace) {
    struct Cas {
        const char* quoi;
        std::function<void(BancOnglets&)> faire;  // on three web tabs, the last one active
        std::vector<std::string> attendu;
    };
    // Each notice is written as its kind, then its place, then the destination of a move or the
    // thing modified. Closing tab 0 or moving it to 2 shifts the active tab from 2 to 1 without an
    // "active" notice, so a listener that remembers a bare place must adjust it itself.
    const Cas cas[] = {
        {"ouvrir au bout", [](BancOnglets& b) { b.onglets.ouvrir("https://x.test/"); }, {"insere 3", "active 3"}},
        {"ouvrir à une place", [](BancOnglets& b) { b.onglets.ouvrir("https://x.test/", 1); }, {"insere 1", "active 1"}},
        {"fermer un onglet caché", [](BancOnglets& b) { b.onglets.fermer(b.onglet(0)); }, {"retire 0"}},
        {"fermer l'actif", [](BancOnglets& b) { b.onglets.fermer(b.onglet(2)); }, {"retire 2", "active 1"}},
        {"activer", [](BancOnglets& b) { b.onglets.activer(b.onglet(0)); }, {"active 0"}},
        {"déplacer", [](BancOnglets& b) { b.onglets.deplacer(b.onglet(0), 2); }, {"deplace 0 2"}},
        {"déplacer sur place", [](BancOnglets& b) { b.onglets.deplacer(b.onglet(1), 1); }, {}},
        {"le titre d'un onglet caché", [](BancOnglets& b) { b.vue(0).poserTitre("Zéro"); }, {"modifie 0 titre"}},
        {"la page de l'actif",
         [](BancOnglets& b) {
             b.vue(2).poserAdresse("https://site2.test/b");
             b.vue(2).poserChargement(true);
             b.vue(2).poserHistorique(true, false);
         },
         {"modifie 2 adresse", "modifie 2 chargement", "modifie 2 historique"}},
        {"décharger", [](BancOnglets& b) { b.onglets.decharger(b.onglet(1)); }, {"modifie 1 decharge"}},
        {"montrer un onglet déchargé",
         [](BancOnglets& b) {
             b.onglets.decharger(b.onglet(1));
             // Showing the tab again sends only "active 1". No second "decharge" notice says that
             // it is loaded again, so a listener has to take that from the activation.
             b.onglets.activer(b.onglet(1));
         },
         {"modifie 1 decharge", "active 1"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        while (!onglets.onglets().empty()) onglets.fermer(onglet(0));
        ouvrirSites(3);
        // The notices of the set-up are dropped, and the whole list is then compared, so a
        // superfluous notice fails as much as a missing one.
        hote.changements.clear();
        c.faire(*this);
        EXPECT_EQ(hote.changements, c.attendu);
    }
}

// A copy of the list kept from the notices alone stays the model's list, whatever is done.
TEST_F(Onglets_, LesChangementsSuffisentASuivreLaListe) {
    // The mirror holds tabs by pointer, so the active one is still right after an insertion or a
    // move shifts its place.
    std::vector<const Onglet*> miroir;
    const Onglet* actif = nullptr;
    onglets.change.connect([&](const ModificationOnglets& m) {
        const auto& liste = onglets.onglets();
        const auto place = [&](std::size_t i) { return miroir.begin() + static_cast<std::ptrdiff_t>(i); };
        switch (m.genre) {
            // This is the one case that reads the real list, so the new tab must already be in it
            // at that place when the notice goes out.
            case ModificationOnglets::Genre::insere: miroir.insert(place(m.index), liste.at(m.index).get()); break;
            case ModificationOnglets::Genre::retire:
                // The pointer is cleared before the tab goes; if another tab takes the front, the
                // "active" notice that follows sets it again.
                if (miroir.at(m.index) == actif) actif = nullptr;
                miroir.erase(place(m.index));
                break;
            case ModificationOnglets::Genre::deplace: {
                // The pointer is copied before the erase, which would lose it. The destination
                // counts places in the list without the moved tab: taking x from 0 to 3 in x 0 1 2
                // 3 leaves 0 1 2 3, then gives 0 1 2 x 3.
                const auto tenu = miroir.at(m.index);
                miroir.erase(place(m.index));
                miroir.insert(place(m.vers), tenu);
                break;
            }
            // The place is read in the mirror as it stands now, so this works only if the notices
            // come in the order of the changes.
            case ModificationOnglets::Genre::active: actif = miroir.at(m.index); break;
            case ModificationOnglets::Genre::modifie: EXPECT_LT(m.index, miroir.size()); break;
        }
    });
    const auto pareil = [&] {
        std::vector<const Onglet*> vrai;
        for (const auto& o : onglets.onglets()) vrai.push_back(o.get());
        EXPECT_EQ(miroir, vrai);
        EXPECT_EQ(actif, onglets.actif());
    };
    ouvrirSites(4);
    pareil();
    onglets.ouvrir("https://x.test/", 0);
    pareil();
    onglets.deplacer(onglet(0), 3);
    pareil();
    onglets.deplacer(onglet(4), 1);
    pareil();
    onglets.fermer(onglet(3));  // the active one
    pareil();
    onglets.fermer(onglet(0));
    pareil();
    // The closing starts from the view's signal and not from a call on the model, and must send
    // the same notices.
    vue(1).fermeture.emit();  // a page closing itself
    pareil();
    onglets.ouvrirParametres();
    pareil();
    reglages.poser("Session", nlohmann::json::parse(R"([{"Url":"https://a.test/"},{"Url":"https://b.test/"}])"));
    reglages.poser("SessionActif", 0);
    // The session is restored into a window that already has tabs, so this path has to announce
    // its changes as well.
    ASSERT_TRUE(onglets.restaurerSession());
    pareil();
    while (onglets.onglets().size() > 1) onglets.fermer(*onglets.actif());
    // Each turn of the loop closed the active tab, so a removal and a new activation followed one
    // another until one tab was left.
    pareil();
}

}  // namespace
}  // namespace sorvenia::test

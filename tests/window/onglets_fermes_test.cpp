// Closed tabs and windows: the application's stack, what a closing tab leaves in it, and
// how a tab or a window comes back; the pages' own print requests and their bound.

#include "window/banc_onglets.hpp"
#include "window/logique/impressions.hpp"
#include "window/logique/onglets_fermes.hpp"

namespace sorvenia::test {
namespace {

OngletFerme ferme(const std::string& url, std::size_t index = 0) {
    OngletFerme o;
    o.url = url;
    o.titre = url;
    o.index = index;
    return o;
}

TEST(OngletsFermes, LePlusRecentDAbordEtBorne) {
    OngletsFermes pile;
    int changements = 0;
    pile.change.connect([&] { ++changements; });
    EXPECT_TRUE(pile.sansOnglet());
    for (int i = 0; i < 30; ++i) pile.empiler(ferme("https://site" + std::to_string(i) + ".test/"));
    EXPECT_EQ(changements, 30);
    ASSERT_EQ(pile.onglets().size(), OngletsFermes::kOnglets);
    // The 25 newest, newest first: 29 down to 5.
    for (int i = 29; i >= 5; --i) {
        auto o = pile.depilerOnglet();
        ASSERT_TRUE(o);
        EXPECT_EQ(o->url, "https://site" + std::to_string(i) + ".test/");
    }
    EXPECT_FALSE(pile.depilerOnglet());
    EXPECT_TRUE(pile.sansOnglet());
    EXPECT_EQ(changements, 55);  // each taken out, none for the pop of an empty stack
}

TEST(OngletsFermes, LesFenetresAPartDesOnglets) {
    OngletsFermes pile;
    pile.empiler(FenetreFermee{});  // a window without tabs is nothing to get back
    EXPECT_TRUE(pile.sansFenetre());
    for (int i = 0; i < 12; ++i) {
        FenetreFermee f;
        f.onglets = {ferme("https://a" + std::to_string(i) + ".test/"), ferme("https://b.test/", 1)};
        f.actif = i == 11 ? 7 : 1;  // out of range: its first tab
        pile.empiler(std::move(f));
    }
    EXPECT_TRUE(pile.sansOnglet());  // a window's tabs are not single closed tabs
    EXPECT_EQ(pile.fenetres().size(), OngletsFermes::kFenetres);
    auto f = pile.depilerFenetre();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->onglets.front().url, "https://a11.test/");
    EXPECT_EQ(f->actif, 0u);
    EXPECT_EQ(pile.depilerFenetre()->actif, 1u);
    EXPECT_EQ(pile.fenetres().back().onglets.front().url, "https://a2.test/");  // 0 and 1 fell out
}

// A window's tabs with the application's stack.
class Reouverture : public BancOnglets {
public:
    Services services() {
        Services s{fabrique, reglages, horloge, studio, historique, dossier / "fichiers", {}, {}};
        s.fermes = &fermes;
        return s;
    }
    VueFactice& vueDe(std::size_t i) { return dynamic_cast<VueFactice&>(*fenetre.onglets().at(i)->vue); }
    std::vector<std::string> urls() const {
        std::vector<std::string> u;
        for (const auto& o : fenetre.onglets()) u.push_back(o->url);
        return u;
    }

    OngletsFermes fermes;
    Onglets fenetre{services()};
};

TEST_F(Reouverture, UnOngletFermeRevientASaPlaceAvecSonHistorique) {
    for (const char* u : {"https://a.test/", "https://b.test/", "https://c.test/"}) fenetre.ouvrir(u);
    vueDe(1).poserTitre("Bé");
    vueDe(1).etat = "historique de b";
    vueDe(2).etat = "historique de c";
    fenetre.fermer(*fenetre.onglets()[1]);
    fenetre.fermer(*fenetre.onglets()[1]);  // c, now second
    ASSERT_EQ(fermes.onglets().size(), 2u);
    EXPECT_EQ(fermes.onglets()[1].titre, "Bé");
    EXPECT_EQ(fermes.onglets()[1].index, 1u);
    EXPECT_EQ(fermes.onglets()[1].fenetre.lock(), fenetre.jeton().lock());

    // Newest first, each at its place: c at 1, then b at 1 before it.
    for (const char* attendu : {"https://c.test/", "https://b.test/"}) {
        auto o = fermes.depilerOnglet();
        const auto place = o->index;
        auto& rouvert = fenetre.rouvrir(std::move(*o), place);
        EXPECT_EQ(rouvert.url, attendu);
        EXPECT_EQ(fenetre.actif(), &rouvert);
    }
    EXPECT_EQ(urls(), (std::vector<std::string>{"https://a.test/", "https://b.test/", "https://c.test/"}));
    EXPECT_EQ(fenetre.decrire(), "0 1* 2");
    // The engine got its back/forward state back, in place of a plain load.
    EXPECT_EQ(vueDe(1).etatsRepris, std::vector<std::string>{"historique de b"});
    EXPECT_TRUE(vueDe(1).chargements.empty());
    EXPECT_EQ(fenetre.onglets()[1]->titre, "Bé");
}

TEST_F(Reouverture, CeQuiEstGardeSelonLaPage) {
    struct Cas {
        std::string url;
        bool recul;                          // the page can go back
        std::optional<std::string> etat;     // what the engine would save
        bool garde;                          // on the stack at all
        std::optional<std::string> gardeEtat;
    };
    const Cas cas[] = {
        {"https://web.test/", false, "e", true, "e"},
        {"https://web.test/", false, std::nullopt, true, std::nullopt},  // only its address
        {pageParametres, true, "e", true, std::nullopt},  // an internal page: its address
        {accueil, false, "e", false, std::nullopt},       // a fresh home page: nothing to get back
        {accueil, true, "e", true, std::nullopt},         // one with a past is kept, as an address
    };
    fenetre.ouvrir("https://reste.test/");  // the window stays open
    for (const auto& c : cas) {
        SCOPED_TRACE(c.url + (c.recul ? " avec passé" : ""));
        while (fermes.depilerOnglet()) {
        }
        auto& o = fenetre.ouvrir(c.url);
        auto& v = dynamic_cast<VueFactice&>(*o.vue);
        v.etat = c.etat;
        v.poserHistorique(c.recul, false);
        fenetre.fermer(o);
        ASSERT_EQ(fermes.onglets().size(), c.garde ? 1u : 0u);
        if (!c.garde) continue;
        EXPECT_EQ(fermes.onglets()[0].url, c.url);
        EXPECT_EQ(fermes.onglets()[0].etat, c.gardeEtat);
        // Back with its address only, it loads that address.
        if (!c.gardeEtat) {
            auto& r = fenetre.rouvrir(*fermes.depilerOnglet());
            EXPECT_EQ(dynamic_cast<VueFactice&>(*r.vue).chargements, std::vector<std::string>{c.url});
            fenetre.fermer(r);
        }
    }
}

TEST_F(Reouverture, UneFenetreRevientDechargeeSaufSonOngletActif) {
    for (const char* u : {"https://a.test/", "https://b.test/", "https://c.test/"}) fenetre.ouvrir(u);
    vueDe(0).etat = "ea";
    vueDe(2).etat = "ec";
    fenetre.activer(*fenetre.onglets()[2]);
    auto instantane = fenetre.instantaneFenetre();
    EXPECT_EQ(instantane.actif, 2u);

    Onglets autre{services()};
    autre.remplir(std::move(instantane));
    EXPECT_EQ(autre.decrire(), "0u 1u 2*");
    EXPECT_EQ(dynamic_cast<VueFactice&>(*autre.onglets()[2]->vue).etatsRepris, std::vector<std::string>{"ec"});
    // A tab kept unloaded gets its state when first shown.
    autre.activer(*autre.onglets()[0]);
    EXPECT_EQ(dynamic_cast<VueFactice&>(*autre.onglets()[0]->vue).etatsRepris, std::vector<std::string>{"ea"});
    autre.activer(*autre.onglets()[1]);
    EXPECT_EQ(dynamic_cast<VueFactice&>(*autre.onglets()[1]->vue).chargements,
              std::vector<std::string>{"https://b.test/"});
    // Unloaded and closed again before it was ever shown, it keeps its state.
    Onglets troisieme{services()};
    troisieme.remplir(autre.instantaneFenetre());
    troisieme.activer(*troisieme.onglets()[0]);
    troisieme.fermer(*troisieme.onglets()[2]);
    EXPECT_EQ(fermes.onglets()[0].url, "https://c.test/");
    EXPECT_EQ(fermes.onglets()[0].etat, "ec");
}

TEST_F(Reouverture, UnEtatRefuseChargeLAdresse) {
    fenetre.ouvrir("https://a.test/");
    OngletFerme o = ferme("https://b.test/");
    o.etat = "illisible";
    // The view that comes refuses it, as the engine does with a state it cannot read.
    auto connexion = fenetre.vueCreee.connect([](VueWeb& v) { dynamic_cast<VueFactice&>(v).refuseEtat = true; });
    auto& r = fenetre.rouvrir(std::move(o));
    connexion.disconnect();
    auto& v = dynamic_cast<VueFactice&>(*r.vue);
    EXPECT_EQ(v.etatsRepris, std::vector<std::string>{"illisible"});
    EXPECT_EQ(v.chargements, std::vector<std::string>{"https://b.test/"});
}

TEST(LimiteImpressions, TroisParMinute) {
    HorlogeFactice horloge;
    LimiteImpressions limite;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(limite.admettre(horloge.maintenant())) << i;
        horloge.avancer(std::chrono::seconds(10));
    }
    EXPECT_FALSE(limite.admettre(horloge.maintenant()));  // 20 s after the first
    horloge.avancer(std::chrono::seconds(29));
    EXPECT_FALSE(limite.admettre(horloge.maintenant()));
    horloge.avancer(std::chrono::seconds(1));  // the first one is a minute old
    EXPECT_TRUE(limite.admettre(horloge.maintenant()));
    EXPECT_FALSE(limite.admettre(horloge.maintenant()));
    horloge.avancer(std::chrono::seconds(10));  // the second one too
    EXPECT_TRUE(limite.admettre(horloge.maintenant()));
}

TEST_F(Reouverture, ImprimerEtLesDemandesDesPages) {
    fenetre.ouvrir("https://cachee.test/");
    fenetre.ouvrir("https://montree.test/");
    fenetre.imprimer();  // the user's command: never counted, never refused here
    fenetre.imprimer();
    EXPECT_EQ(vueDe(1).impressions, 2);
    EXPECT_EQ(vueDe(0).impressions, 0);

    // A page that loops: three dialogs, then nothing for a minute.
    int ouverts = 0;
    for (int i = 0; i < 10; ++i) ouverts += vueDe(1).demanderImpression();
    EXPECT_EQ(ouverts, 3);
    horloge.avancer(std::chrono::minutes(1));
    EXPECT_TRUE(vueDe(1).demanderImpression());
    // A hidden tab never raises it.
    EXPECT_FALSE(vueDe(0).demanderImpression());
    EXPECT_EQ(vueDe(0).impressions, 0);
}

}  // namespace
}  // namespace sorvenia::test

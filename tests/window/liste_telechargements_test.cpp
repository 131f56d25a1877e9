#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/dossier_temp.hpp"
#include "support/horloge_factice.hpp"
#include "window/logique/liste_telechargements.hpp"

namespace sorvenia {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::DossierTemp;

class ListeTelechargementsTest : public ::testing::Test {
protected:
    fs::path fichier() const { return d_ / "telechargements.json"; }
    fs::path chemin(const std::string& nom) const { return d_ / nom; }
    // A download that has started writing its partial file.
    std::uint64_t lancer(ListeTelechargements& l, const std::string& nom, int* annulations = nullptr) {
        DossierTemp::ecrire(cheminPartiel(chemin(nom)), "debut");
        return l.ajouter("http://site.test/" + nom, chemin(nom), cheminPartiel(chemin(nom)),
                         [annulations] { if (annulations) ++*annulations; });
    }
    DossierTemp d_;
    test::HorlogeFactice horloge_;
};

TEST_F(ListeTelechargementsTest, EtatsActionsEtTextesDeChaqueEntree) {
    ListeTelechargements l(horloge_, fichier());
    int annulations = 0;
    const auto a = lancer(l, "a.bin", &annulations);
    const auto b = lancer(l, "b.bin", &annulations);
    const auto c = lancer(l, "c.bin", &annulations);
    EXPECT_EQ(l.entrees().front().id, c);  // newest first
    EXPECT_EQ(l.enCours(), 3u);

    for (int i = 1; i <= 5; ++i) {  // 300 Ko/s, 3,5 Mo left
        horloge_.avancer(1000ms);
        l.progresser(a, 300000u * i, 5000000);
    }
    auto ligne = l.ligne(*l.entree(a));
    EXPECT_EQ(ligne.nom, "a.bin");
    EXPECT_EQ(ligne.detail, "1,5 Mo sur 5,0 Mo — 300 Ko/s — 12 s restantes");
    ASSERT_TRUE(ligne.fraction);
    EXPECT_DOUBLE_EQ(*ligne.fraction, 0.3);
    EXPECT_TRUE(ligne.annuler && !ligne.ouvrir && !ligne.reessayer && !ligne.retirer);

    // Finished: the file takes its name; size and site.
    fs::rename(cheminPartiel(chemin("a.bin")), chemin("a.bin"));
    l.finir(a);
    ligne = l.ligne(*l.entree(a));
    EXPECT_EQ(ligne.detail, "5 o — site.test");
    EXPECT_TRUE(ligne.ouvrir && ligne.afficher && ligne.retirer && !ligne.annuler && !ligne.fraction);
    fs::remove(chemin("a.bin"));
    ligne = l.ligne(*l.entree(a));
    EXPECT_EQ(ligne.detail, "Fichier supprimé.");
    EXPECT_FALSE(ligne.ouvrir || ligne.afficher);

    // Failed and cancelled: the partial file goes, a retry is offered.
    l.echouer(b, RaisonEchec::reseau);
    EXPECT_EQ(l.ligne(*l.entree(b)).detail, "Échec : connexion interrompue.");
    EXPECT_FALSE(fs::exists(cheminPartiel(chemin("b.bin"))));
    l.annuler(c);
    EXPECT_EQ(annulations, 1);
    EXPECT_EQ(l.ligne(*l.entree(c)).detail, "Annulé.");
    EXPECT_TRUE(l.ligne(*l.entree(c)).reessayer);
    EXPECT_FALSE(fs::exists(cheminPartiel(chemin("c.bin"))));
    l.echouer(c, RaisonEchec::reseau);  // the engine's own notice, after: still cancelled
    EXPECT_EQ(l.entree(c)->etat, EtatTelechargement::annule);
    EXPECT_EQ(l.enCours(), 0u);

    // Retried: the same entry, at the top, running again.
    const auto adresse = l.reessayer(b);
    ASSERT_TRUE(adresse);
    EXPECT_EQ(*adresse, "http://site.test/b.bin");
    EXPECT_FALSE(l.reessayer(999));
    const auto b2 = lancer(l, "b.bin");
    EXPECT_EQ(b2, b);
    EXPECT_EQ(l.entrees().front().id, b);
    EXPECT_EQ(l.entrees().size(), 3u);
    EXPECT_EQ(l.entree(b)->etat, EtatTelechargement::enCours);

    // Clearing keeps what runs.
    l.retirer(b);  // running: stays
    EXPECT_TRUE(l.entree(b));
    l.vider();
    ASSERT_EQ(l.entrees().size(), 1u);
    EXPECT_EQ(l.entrees()[0].id, b);
}

TEST_F(ListeTelechargementsTest, ProgressionMontreeAuPlusQuatreFoisParSecondeParTelechargement) {
    ListeTelechargements l(horloge_, {});
    const auto a = lancer(l, "a.bin");
    const auto b = lancer(l, "b.bin");
    std::vector<std::uint64_t> vus;
    l.change.connect([&](std::uint64_t id) { vus.push_back(id); });
    // The engine says something every 10 ms for 1 s, for both.
    for (int i = 1; i <= 100; ++i) {
        l.progresser(a, 1000u * i, 100000);
        l.progresser(b, 2000u * i, 0);
        horloge_.avancer(10ms);
    }
    horloge_.avancer(300ms);  // what was held back comes
    const auto compte = [&](std::uint64_t id) { return std::count(vus.begin(), vus.end(), id); };
    EXPECT_GE(compte(a), 4);
    EXPECT_LE(compte(a), 5);
    EXPECT_GE(compte(b), 4);
    EXPECT_LE(compte(b), 5);
    // The last figures are shown, not lost in the throttle.
    EXPECT_EQ(l.entree(a)->recus, 100000u);
    EXPECT_EQ(vus.back() == a || vus.back() == b, true);
    // Only a's total is known: the ring follows it alone.
    ASSERT_TRUE(l.progression());
    EXPECT_DOUBLE_EQ(*l.progression(), 1.0);
    // A state change is shown at once.
    vus.clear();
    l.echouer(a, RaisonEchec::reseau);
    EXPECT_EQ(vus, std::vector<std::uint64_t>{a});
    EXPECT_FALSE(l.progression());
    EXPECT_EQ(horloge_.enAttente(), 0u);
}

TEST_F(ListeTelechargementsTest, ListeGardeeEtPartielsDUneCourseInterrompueRetiresAuDemarrage) {
    std::uint64_t fini = 0, coupe = 0;
    {
        ListeTelechargements l(horloge_, fichier());
        fini = lancer(l, "fini.bin");
        coupe = lancer(l, "coupe.bin");
        fs::rename(cheminPartiel(chemin("fini.bin")), chemin("fini.bin"));
        l.finir(fini);
        DossierTemp::ecrire(cheminPartiel(chemin("coupe.bin")).string() + kSuffixeTemporaire, "x");
        // The run ends here without the engine's last word (a crash).
    }
    ListeTelechargements relue(horloge_, fichier());
    // Read by a second launch that hands over to the running one: nothing is touched.
    EXPECT_TRUE(fs::exists(cheminPartiel(chemin("coupe.bin"))));
    EXPECT_EQ(relue.entree(coupe)->etat, EtatTelechargement::enCours);
    relue.reprendre();  // the run that owns them
    ASSERT_EQ(relue.entrees().size(), 2u);
    EXPECT_EQ(relue.entree(fini)->etat, EtatTelechargement::fini);
    EXPECT_EQ(relue.entree(coupe)->etat, EtatTelechargement::echoue);
    EXPECT_EQ(relue.entree(coupe)->raison, RaisonEchec::interrompu);
    EXPECT_FALSE(fs::exists(cheminPartiel(chemin("coupe.bin"))));
    EXPECT_FALSE(fs::exists(cheminPartiel(chemin("coupe.bin")).string() + kSuffixeTemporaire));
    EXPECT_TRUE(fs::exists(chemin("fini.bin")));
    // New ids follow the kept ones.
    const auto nouveau = lancer(relue, "nouveau.bin");
    EXPECT_GT(nouveau, std::max(fini, coupe));

    // Quitting stops what runs and leaves no partial file.
    int annulations = 0;
    const auto encore = lancer(relue, "encore.bin", &annulations);
    relue.toutArreter();
    EXPECT_EQ(annulations, 1);
    EXPECT_EQ(relue.entree(encore)->etat, EtatTelechargement::annule);
    EXPECT_FALSE(fs::exists(cheminPartiel(chemin("encore.bin"))));
}

TEST_F(ListeTelechargementsTest, AuPlusCentEntreesLesPlusAnciennesTermineesPartentDAbord) {
    ListeTelechargements l(horloge_, fichier());
    const auto premier = lancer(l, "premier.bin");  // still running: stays
    std::uint64_t deuxieme = 0;
    for (int i = 0; i < 120; ++i) {
        const auto id = lancer(l, "f" + std::to_string(i));
        if (i == 0) deuxieme = id;
        l.finir(id);
    }
    EXPECT_EQ(l.entrees().size(), kMaxTelechargements);
    EXPECT_TRUE(l.entree(premier));
    EXPECT_FALSE(l.entree(deuxieme));
    EXPECT_EQ(ListeTelechargements(horloge_, fichier()).entrees().size(), kMaxTelechargements);
}

}  // namespace
}  // namespace sorvenia

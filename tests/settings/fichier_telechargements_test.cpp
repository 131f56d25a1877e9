/*
 * Checks that the download list survives a save and a load, and that loading copes with damaged or
 * hostile files. The first test writes more varied entries than it needs and compares them field
 * by field after reading; the second feeds hand-written texts to the loader and counts the entries
 * it accepts.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "settings/fichier_telechargements.hpp"
#include "support/dossier_temp.hpp"

namespace sorvenia {
namespace {
using test::DossierTemp;

// Values derive from the id so that entries cannot be confused: id 150 gives 150000 bytes received
// and in total, and a start of 1700000000150.
EntreeTelechargement entree(std::uint64_t id, EtatTelechargement etat = EtatTelechargement::fini) {
    EntreeTelechargement e;
    e.id = id;
    e.adresse = "http://site.test/f" + std::to_string(id) + ".bin";
    e.chemin = "/dl/f" + std::to_string(id) + ".bin";
    e.etat = etat;
    e.recus = e.total = 1000 * id;
    e.debut = 1700000000000 + static_cast<std::int64_t>(id);
    return e;
}

TEST(FichierTelechargements, AllerRetourDansLOrdreEtBorne) {
    DossierTemp d;
    std::vector<EntreeTelechargement> entrees;
    // Ids go down from 150 to 1, so index 0 holds id 150. The unsigned counter ends the loop on
    // reaching 0.
    for (std::uint64_t id = 150; id >= 1; --id) entrees.push_back(entree(id));
    entrees[0].etat = EtatTelechargement::enCours;
    entrees[0].partiel = "/dl/f150.bin.part";
    entrees[1].etat = EtatTelechargement::echoue;
    entrees[1].raison = RaisonEchec::reseau;
    entrees[2].etat = EtatTelechargement::annule;
    // Accents and quotes must come back unchanged through the JSON escaping.
    entrees[3].adresse = "http://été.test/é \"guillemets\"";
    ASSERT_TRUE(enregistrerTelechargements(d / "telechargements.json", entrees));
    const auto lues = chargerTelechargements(d / "telechargements.json");
    ASSERT_EQ(lues.size(), kMaxTelechargements);
    // Matching index by index shows that the bound keeps the front of the list and cuts its tail.
    for (std::size_t i = 0; i < lues.size(); ++i) EXPECT_EQ(lues[i], entrees[i]) << i;
}

TEST(FichierTelechargements, FichierCasseOuHostileSeLitVideOuSansLesEntreesMalsaines) {
    const std::string bonne =
        R"({"id": 7, "adresse": "http://a.test/x", "chemin": "/dl/x", "etat": "fini", "recus": 3, "total": 3})";
    // A fault in the file's structure or size yields nothing, while a bad entry is dropped alone:
    // "chemin relatif" holds two entries and keeps the good one. In "trop grand" the JSON itself
    // is valid, since trailing spaces are allowed, so only the size can refuse it.
    struct Cas {
        const char* quoi;
        std::string texte;
        std::size_t attendues;
    } cas[] = {
        {"vide", "", 0},
        {"tronqué", R"({"telechargements": [)" + bonne, 0},
        {"pas un objet", "[" + bonne + "]", 0},
        {"liste absente", R"({"autre": []})", 0},
        {"bonne", R"({"telechargements": [)" + bonne + "]}", 1},
        {"id en double", R"({"telechargements": [)" + bonne + "," + bonne + "]}", 1},
        {"chemin relatif",
         R"({"telechargements": [{"id": 1, "adresse": "a", "chemin": "../x", "etat": "fini"}, )" + bonne + "]}", 1},
        {"partiel relatif",
         R"({"telechargements": [{"id": 1, "adresse": "a", "chemin": "/x", "partiel": "x", "etat": "en-cours"}]})", 0},
        {"état inconnu", R"({"telechargements": [{"id": 1, "adresse": "a", "chemin": "/x", "etat": "peut-etre"}]})", 0},
        {"raison inconnue",
         R"({"telechargements": [{"id": 1, "adresse": "a", "chemin": "/x", "etat": "echoue", "raison": "?"}]})", 0},
        {"id nul", R"({"telechargements": [{"id": 0, "adresse": "a", "chemin": "/x", "etat": "fini"}]})", 0},
        {"id négatif", R"({"telechargements": [{"id": -3, "adresse": "a", "chemin": "/x", "etat": "fini"}]})", 0},
        {"nombres en texte", R"({"telechargements": [{"id": "1", "adresse": "a", "chemin": "/x", "etat": "fini"}]})", 0},
        {"NUL dans le chemin",
         std::string(R"({"telechargements": [{"id": 1, "adresse": "a", "chemin": "/x\u0000y", "etat": "fini"}]})"), 0},
        {"trop grand", R"({"telechargements": [)" + bonne + "]}" + std::string(kMaxOctetsTelechargements, ' '), 0},
    };
    for (const auto& c : cas) {
        DossierTemp d;
        DossierTemp::ecrire(d / "t.json", c.texte);
        EXPECT_EQ(chargerTelechargements(d / "t.json").size(), c.attendues) << c.quoi;
    }
    // A missing file reads as an empty list.
    DossierTemp d;
    EXPECT_TRUE(chargerTelechargements(d / "absent.json").empty());
}

}  // namespace
}  // namespace sorvenia

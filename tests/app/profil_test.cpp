// The profile keeps every store of a run in its own application folder, so two profiles (two
// test cases) never see each other's settings or history.

#include <filesystem>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/profil.hpp"
#include "support/dossier_temp.hpp"

namespace sorvenia {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

class ProfilTest : public test::AvecDossierTemp {};

TEST_F(ProfilTest, StoresLiveInTheApplicationFolder) {
    const fs::path dossier = temp_ / "autre" / "SORVENIA Navigateur";
    Profil profil(Chemins::sous(dossier, pages()), [] { return std::int64_t{42}; });
    ASSERT_TRUE(fs::is_directory(dossier));
    EXPECT_EQ(fs::status(dossier).permissions() & fs::perms::all, fs::perms::owner_all);

    EXPECT_EQ(profil.reglages().fichier(), dossier / "parametres.json");
    profil.reglages().poser("Moteur", "bing");
    profil.reglages().enregistrer();
    EXPECT_EQ(json::parse(test::DossierTemp::lire(dossier / "parametres.json"))["Moteur"], "bing");
    // The shipped home sites come from the profile's pages.
    EXPECT_EQ(profil.reglages().raccourcis(),
              json::parse(test::DossierTemp::lire(pages() / "raccourcis.json")));

    EXPECT_EQ(profil.historique().fichier(), dossier / "historique.jsonl");
    profil.historique().ajouter("https://a.fr/", "A");
    EXPECT_EQ(test::DossierTemp::lire(dossier / "historique.jsonl"),
              "{\"t\":42,\"ti\":\"A\",\"u\":\"https://a.fr/\"}\n");
    EXPECT_EQ(profil.misesAJour().etape(), dossier / "mise-a-jour");
}

TEST_F(ProfilTest, TwoProfilesShareNothing) {
    Profil a(chemins());
    Profil b(Chemins::sous(temp_ / "b", pages()));
    a.historique().ajouter("https://a.fr/", "A");
    a.reglages().poser("Moteur", "bing");
    EXPECT_TRUE(b.historique().chercher("").empty());
    EXPECT_EQ(b.reglages().s("Moteur"), "google");
}

}  // namespace
}  // namespace sorvenia

// Unpacking an update archive writes under the staging folder and nowhere else, whatever the
// archive holds.

#include <gtest/gtest.h>

#include "platform/mise_a_jour_archive.hpp"
#include "platform/mise_a_jour_empreinte.hpp"
#include "support/dossier_temp.hpp"
#include "support/zip_fabrique.hpp"

namespace sorvenia::MiseAJour {
namespace {
namespace fs = std::filesystem;
using test::DossierTemp;
using test::EntreeZip;
using T = EntreeZip::Type;

std::vector<EntreeZip> avec(std::vector<EntreeZip> debut, const std::vector<EntreeZip>& fin) {
    debut.insert(debut.end(), fin.begin(), fin.end());
    return debut;
}

TEST(Depaquetage, ArchiveSaine) {
    DossierTemp temp;
    const fs::path zip = temp / "a.zip";
    test::ecrireZip(zip, avec(test::dossierApplicationZip("sorvenia", "NOUVELLE"),
                              {{"sorvenia/lib/libx.so.1", T::fichier, "lib"},
                               {"sorvenia/lib/libx.so", T::lien, "libx.so.1"}}));
    fs::create_directories(temp / "etape");
    ASSERT_EQ(depaqueter(zip, temp / "etape"), Depaquetage::fait);
    EXPECT_EQ(DossierTemp::lire(temp / "etape/sorvenia/bin/sorvenia"), "NOUVELLE");
    EXPECT_TRUE(fs::status(temp / "etape/sorvenia/bin/sorvenia").permissions() == fs::perms(0755));
    EXPECT_EQ(fs::read_symlink(temp / "etape/sorvenia/lib/libx.so"), "libx.so.1");
}

TEST(Depaquetage, ArchivesHostilesNEcriventQueDansLEtape) {
    DossierTemp temp;
    const fs::path dehors = temp / "dehors";
    test::poser(dehors / "cible", "INTACTE");
    const Limites limites{16u << 20, 64};

    const auto sain = test::dossierApplicationZip("sorvenia", "NOUVELLE");
    struct Cas {
        const char* nom;
        std::vector<EntreeZip> entrees;
        Depaquetage attendu;
    };
    std::vector<EntreeZip> nombreuses;
    for (int i = 0; i < 65; ++i) nombreuses.push_back({"sorvenia/f" + std::to_string(i), T::fichier, "x"});
    const Cas cas[] = {
        {"remonte", avec(sain, {{"../dehors/cible", T::fichier, "ECRASEE"}}), Depaquetage::entreeRefusee},
        {"remonte au milieu", avec(sain, {{"sorvenia/../../dehors/cible", T::fichier, "ECRASEE"}}),
         Depaquetage::entreeRefusee},
        {"absolu", avec(sain, {{(dehors / "cible").string(), T::fichier, "ECRASEE"}}), Depaquetage::entreeRefusee},
        {"lien relatif vers dehors puis fichier",
         avec(sain, {{"sorvenia/lien", T::lien, "../../dehors"}, {"sorvenia/lien/cible", T::fichier, "ECRASEE"}}),
         Depaquetage::entreeRefusee},
        {"lien absolu puis fichier",
         avec(sain, {{"sorvenia/lien", T::lien, dehors.string()}, {"sorvenia/lien/cible", T::fichier, "ECRASEE"}}),
         Depaquetage::entreeRefusee},
        {"lien intérieur puis fichier au travers",
         avec(sain, {{"sorvenia/lien", T::lien, "bin"}, {"sorvenia/lien/autre", T::fichier, "X"}}),
         Depaquetage::entreeRefusee},
        // ZIP cannot carry a hard link: the writer stores it as an empty file, which is harmless.
        {"lien dur", avec(sain, {{"sorvenia/dur", T::lienDur, "../../dehors/cible"}}), Depaquetage::fait},
        {"périphérique", avec(sain, {{"sorvenia/tty", T::peripherique, "x"}}), Depaquetage::entreeRefusee},
        {"nom en double", avec(sain, {{"sorvenia/bin/sorvenia", T::fichier, "SECONDE"}}), Depaquetage::entreeRefusee},
        {"dossier puis fichier du même nom", avec(sain, {{"sorvenia/bin", T::fichier, "X"}}),
         Depaquetage::entreeRefusee},
        {"bombe", avec(sain, {{"sorvenia/zeros", T::fichier, "", 64u << 20}}), Depaquetage::tropGros},
        {"trop d'entrées", avec(sain, nombreuses), Depaquetage::tropGros},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const fs::path zip = temp / "archives" / (std::string(c.nom) + ".zip");
        test::ecrireZip(zip, c.entrees);
        const fs::path etape = temp / "etapes" / c.nom;
        fs::create_directories(etape);
        EXPECT_EQ(depaqueter(zip, etape, limites), c.attendu);
        EXPECT_EQ(test::inventaire(dehors), std::vector<std::string>{"cible"});
        EXPECT_EQ(DossierTemp::lire(dehors / "cible"), "INTACTE");
        EXPECT_EQ(fs::hard_link_count(dehors / "cible"), 1u);
        // Nothing beside the staging folders, the archives and the outside folder.
        EXPECT_EQ(test::inventaire(temp.chemin()).size(),
                  test::inventaire(temp / "archives").size() + test::inventaire(temp / "etapes").size() +
                      test::inventaire(dehors).size() + 3);
    }
}

TEST(Depaquetage, PasUneArchive) {
    DossierTemp temp;
    test::poser(temp / "a.zip", std::string(4096, 'Z'));
    fs::create_directories(temp / "etape");
    EXPECT_EQ(depaqueter(temp / "a.zip", temp / "etape"), Depaquetage::illisible);
    EXPECT_EQ(depaqueter(temp / "absente.zip", temp / "etape"), Depaquetage::illisible);
}

TEST(Empreinte, Sha256DuFichierEntier) {
    DossierTemp temp;
    test::poser(temp / "vide", "");
    test::poser(temp / "abc", "abc");
    test::poser(temp / "grand", std::string((3u << 20) + 7, 'a'));
    EXPECT_EQ(empreinteSHA256(temp / "vide"), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(empreinteSHA256(temp / "abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Past one read buffer: the whole content counts, not its first megabyte.
    const auto grand = empreinteSHA256(temp / "grand");
    ASSERT_TRUE(grand);
    EXPECT_EQ(grand->size(), 64u);
    test::poser(temp / "grand2", std::string((3u << 20) + 7, 'a') + "b");
    EXPECT_NE(empreinteSHA256(temp / "grand2"), grand);
    EXPECT_FALSE(empreinteSHA256(temp / "absent"));
    EXPECT_FALSE(empreinteSHA256(temp.chemin()));
}

}  // namespace
}  // namespace sorvenia::MiseAJour

/*
 * Checks, without a browser engine, how an internal address becomes a file's content and media
 * type, or no answer at all. The fixture builds a small tree on disk, with links and a sibling
 * folder, and puts a `Schema` over its two served folders. One table of addresses must be answered
 * by `repondre` and another must come back empty. The path check and the type table behind such
 * answers are then tried directly through `contenir` and `typeMedia`. Each fixture test gets a
 * fresh tree, so their order does not matter.
 */
#include "engine/logique/schema.hpp"

#include <filesystem>

#include <gtest/gtest.h>

#include "support/dossier_temp.hpp"

namespace sorvenia {
namespace {
namespace fs = std::filesystem;
using test::DossierTemp;

// racine/accueil (pages), racine/accueil2 (a sibling sharing the prefix),
// racine/app/fichiers (user files), racine/secret.txt (outside everything).
class SchemaTest : public ::testing::Test {
protected:
    // `schema_` receives its two paths before the body creates the folders, so a `Schema` that
    // needed them to exist at construction would fail every test of this fixture.
    SchemaTest() : pages_(temp_ / "accueil"), fichiers_(temp_ / "app" / "fichiers"), schema_(pages_, fichiers_) {
        fs::create_directories(pages_ / "css");
        fs::create_directories(pages_ / "dossier.html");
        fs::create_directories(temp_ / "accueil2");
        fs::create_directories(fichiers_);
        DossierTemp::ecrire(pages_ / "index.html", "<p>accueil</p>");
        DossierTemp::ecrire(pages_ / "parametres.html", "<p>parametres</p>");
        DossierTemp::ecrire(pages_ / "css" / "a b.css", "body{}");
        DossierTemp::ecrire(pages_ / "APP.JS", "1");
        DossierTemp::ecrire(pages_ / "police.ttf", "ttf");
        DossierTemp::ecrire(pages_ / "%2e%2e", "litteral");
        DossierTemp::ecrire(temp_ / "accueil2" / "x.html", "voisin");
        DossierTemp::ecrire(temp_ / "secret.txt", "secret");
        DossierTemp::ecrire(fichiers_ / "fond.jpg", "jpeg");
        fs::create_symlink(temp_ / "secret.txt", pages_ / "lien.txt");
        fs::create_symlink(temp_.chemin(), pages_ / "racine");
        // Unlike the two links above, this one ends inside the pages and has to be served: what
        // counts is where a link leads, not that it is a link.
        fs::create_symlink(pages_ / "index.html", pages_ / "interne.html");
    }

    // `temp_` must stay first: the paths are built from it and `schema_` from the paths, in the
    // order of declaration.
    DossierTemp temp_;
    fs::path pages_, fichiers_;
    Schema schema_;
};

TEST_F(SchemaTest, ServitLesDeuxDossiers) {
    struct Cas {
        const char* adresse;
        const char* contenu;
        const char* type;
    };
    // A bare host, with or without its slash, gives index.html. The query and the fragment play no
    // part in finding the file, the extension is matched whatever its case, and an unlisted one
    // such as ".ttf" gets the generic binary type.
    const Cas cas[] = {
        {"sorvenia://accueil", "<p>accueil</p>", "text/html; charset=utf-8"},
        {"sorvenia://accueil/", "<p>accueil</p>", "text/html; charset=utf-8"},
        {"sorvenia://accueil/parametres.html?x=1#haut", "<p>parametres</p>", "text/html; charset=utf-8"},
        {"sorvenia://accueil/css/a%20b.css", "body{}", "text/css"},
        {"sorvenia://accueil/APP.JS", "1", "text/javascript; charset=utf-8"},
        {"sorvenia://accueil/police.ttf", "ttf", "application/octet-stream"},
        {"sorvenia://accueil/interne.html", "<p>accueil</p>", "text/html; charset=utf-8"},
        // Decoded once only: "%252e%252e" names the file called "%2e%2e".
        {"sorvenia://accueil/%252e%252e", "litteral", "application/octet-stream"},
        {"sorvenia://fichiers/fond.jpg?v=3", "jpeg", "image/jpeg"},
    };
    for (const Cas& c : cas) {
        const auto reponse = schema_.repondre(c.adresse);
        // `ASSERT_TRUE` leaves the test here on an empty answer, since the next lines dereference
        // it; the rows after it are then not tried.
        ASSERT_TRUE(reponse) << c.adresse;
        EXPECT_EQ(reponse->contenu, c.contenu) << c.adresse;
        EXPECT_EQ(reponse->typeMedia, c.type) << c.adresse;
    }
}

TEST_F(SchemaTest, RefuseToutCheminHorsDuDossier) {
    // Several rows aim at a particular shortcut. Joining a folder with "/etc/passwd" through
    // `std::filesystem` yields "/etc/passwd" itself, dropping the folder. "index.html%00.png"
    // would name the existing index.html if the decoded text were cut at its null byte. "%zz" is
    // not a valid escape, and "Accueil" shows that the host is compared with its case.
    const char* const refuses[] = {
        "sorvenia://accueil/../secret.txt",
        "sorvenia://accueil/../../secret.txt",
        "sorvenia://accueil/%2e%2e/secret.txt",
        "sorvenia://accueil/%2E%2E%2Fsecret.txt",
        "sorvenia://accueil/..%2fsecret.txt",
        "sorvenia://accueil/css/..%2F..%2Fsecret.txt",
        "sorvenia://accueil/../accueil2/x.html",
        "sorvenia://accueil/%2e%2e%2faccueil2%2fx.html",
        "sorvenia://fichiers/../../secret.txt",
        "sorvenia://fichiers/%2e%2e/%2e%2e/secret.txt",
        "sorvenia://accueil/lien.txt",            // link leading out
        "sorvenia://accueil/racine/secret.txt",  // link to a parent folder
        "sorvenia://accueil//etc/passwd",
        "sorvenia://accueil/%2fetc%2fpasswd",
        "sorvenia://accueil/index.html%00.png",
        "sorvenia://accueil/%00",
        "sorvenia://accueil/%zz",
        "sorvenia://accueil/absent.html",
        "sorvenia://accueil/css",           // a folder
        "sorvenia://accueil/dossier.html",  // a folder with a file's name
        "sorvenia://autre/index.html",
        "sorvenia://Accueil/index.html",
        "sorvenia:///index.html",
        "sorvenia:index.html",
        "pas une adresse",
        "",
    };
    for (const char* adresse : refuses) {
        EXPECT_FALSE(schema_.repondre(adresse)) << adresse;
    }
}

TEST_F(SchemaTest, ContenirResoutLesLiensEtLesPointsAvantDeComparer) {
    // ".." is accepted as long as the resolved path remains inside. The expected value is
    // canonical too, because the temporary folder may itself lie behind a link.
    EXPECT_EQ(Schema::contenir(pages_, "css/../index.html"), fs::canonical(pages_ / "index.html"));
    EXPECT_FALSE(Schema::contenir(pages_, ""));  // the folder itself
    EXPECT_FALSE(Schema::contenir(pages_, "."));
    // The length is given because a plain literal would stop at the null byte and pass
    // "index.html", a valid name: 10 characters, the null and "x" make 12.
    EXPECT_FALSE(Schema::contenir(pages_, std::string("index.html\0x", 12)));
    // A base folder that does not exist gives an empty result, not an exception.
    EXPECT_FALSE(Schema::contenir(temp_ / "absent", "index.html"));
}

TEST(SchemaType, TableDesTypes) {
    // Only the last extension counts, so "a.tar.gz" is looked up as ".gz". ".html" is a name
    // starting with a dot, without any extension, and gets the generic type; "JPG" matches despite
    // its capitals, whereas "jpeg" is not in the table.
    const std::pair<const char*, const char*> cas[] = {
        {"a.html", "text/html; charset=utf-8"}, {"a.js", "text/javascript; charset=utf-8"},
        {"a.json", "application/json"},        {"a.css", "text/css"},
        {"a.png", "image/png"},                {"a.JPG", "image/jpeg"},
        {"a.jpeg", "application/octet-stream"}, {"a.webp", "image/webp"},
        {"a.gif", "image/gif"},                {"a.woff2", "font/woff2"},
        {"a.txt", "text/plain"},               {"a", "application/octet-stream"},
        {".html", "application/octet-stream"}, {"a.tar.gz", "application/octet-stream"},
    };
    for (const auto& [nom, type] : cas) EXPECT_EQ(Schema::typeMedia(nom), type) << nom;
}

}  // namespace
}  // namespace sorvenia

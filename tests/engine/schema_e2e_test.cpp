// The internal scheme in a real engine: what it serves, with which headers, and that no
// address reaches a file outside its folder. The engine hands the handler the path still
// percent-encoded (it only folds "." and ".." segments, "%2e%2e" included), so the handler
// decodes it once itself.

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/moteur.hpp"
#include "support/dossier_temp.hpp"
#include "support/webkit_banc.hpp"

namespace sorvenia {
namespace {

namespace fs = std::filesystem;
using test::DossierTemp;
using namespace std::chrono_literals;

// Gives each test its own files, engine and view. The files that must stay out of reach hold the
// word SECRET, so a leak can be told apart from any other answer by its text alone.
class SchemaE2e : public test::BancWebkit {
protected:
    SchemaE2e() {
        DossierTemp::ecrire(temp_ / "secret.txt", "SECRET-HORS");
        fs::create_directories(temp_ / "accueil2");
        DossierTemp::ecrire(temp_ / "accueil2" / "x.html", "SECRET-VOISIN");
        DossierTemp::ecrire(pages() / "a b.txt", "espace");
        // The file's name is literally "%2e%2e". One decoding of "%252e%252e" reaches it, while a
        // second would turn the name into ".." and lose it.
        DossierTemp::ecrire(pages() / "%2e%2e", "litteral");
        DossierTemp::ecrire(pages() / "OUTIL.JS", "var x = 1;");
        // The link sits inside the pages but its target does not, so a check on the path's text
        // alone would let it through.
        fs::create_symlink(temp_ / "secret.txt", pages() / "lien.txt");
        fs::create_directories(application() / "fichiers");
        DossierTemp::ecrire(application() / "fichiers" / "fond.jpg", "JPEG");
        DossierTemp::ecrire(application() / "fichiers" / "vue.html", "<title>vue</title>");
        moteur_ = std::make_unique<Moteur>(reglages(), chemins());
        vue_ = moteur_->fabrique().creer();
        montrer(*vue_);
    }

    // Members are destroyed in reverse order, so the view goes before the engine whose factory
    // made it; keep `vue_` declared after `moteur_`.
    std::unique_ptr<Moteur> moteur_;
    std::unique_ptr<VueWeb> vue_;
};

TEST_F(SchemaE2e, ServitLesDeuxDossiersAvecLeursEntetes) {
    ASSERT_TRUE(charger(*vue_, "sorvenia://accueil"));
    EXPECT_TRUE(attendre([&] { return vue_->titre() == "Accueil"; }, 5s));
    // Each expected text reads status, media type, caching header, body, separated by bars. The
    // two HTML rows end at the last bar, which leaves their body unchecked.
    const std::pair<const char*, const char*> cas[] = {
        {"sorvenia://accueil/", "200|text/html; charset=utf-8|no-cache|"},
        {"sorvenia://accueil/parametres.html?x=1", "200|text/html; charset=utf-8|no-cache|"},
        {"sorvenia://accueil/a%20b.txt", "200|text/plain|no-cache|espace"},
        {"sorvenia://accueil/%252e%252e", "200|application/octet-stream|no-cache|litteral"},
        {"sorvenia://accueil/OUTIL.JS", "200|text/javascript; charset=utf-8|no-cache|var x = 1;"},
    };
    for (const auto& [adresse, attendu] : cas) {
        // `rfind` with position 0 can only match at the very start, so 0 means the answer begins
        // with the expected text. The second fetch runs only when the check fails, for its
        // message.
        EXPECT_EQ(recuperer(*vue_, adresse).rfind(attendu, 0), 0u) << adresse << " -> " << recuperer(*vue_, adresse);
    }
    ASSERT_TRUE(charger(*vue_, "sorvenia://fichiers/vue.html"));
    EXPECT_TRUE(attendre([&] { return vue_->titre() == "vue"; }, 5s));
    EXPECT_EQ(recuperer(*vue_, "sorvenia://fichiers/fond.jpg?v=3"), "200|image/jpeg|no-cache|JPEG");
}

TEST_F(SchemaE2e, AucunFichierHorsDeSonDossier) {
    ASSERT_TRUE(charger(*vue_, "sorvenia://accueil/index.html"));
    // The engine folds plain dot segments itself, so "/../secret.txt" arrives as "/secret.txt", a
    // name the pages lack. With "%2f" the whole remains one segment, and
    // "%2e%2e%2faccueil2%2fx.html" becomes "../accueil2/x.html" only once the handler decodes it.
    const char* const adresses[] = {
        "sorvenia://accueil/../secret.txt",
        "sorvenia://accueil/%2e%2e/secret.txt",
        "sorvenia://accueil/..%2fsecret.txt",
        "sorvenia://accueil/%2e%2e%2fsecret.txt",
        "sorvenia://accueil/%2e%2e%2faccueil2%2fx.html",
        "sorvenia://accueil/..%2F..%2Faccueil2%2Fx.html",
        "sorvenia://accueil/lien.txt",
        "sorvenia://accueil/%2f%2e%2e%2fsecret.txt",
        "sorvenia://accueil/%2fetc%2fpasswd",
        "sorvenia://accueil/index.html%00",
        "sorvenia://accueil/%00",
        "sorvenia://fichiers/%2e%2e%2f%2e%2e%2fsecret.txt",
        "sorvenia://autre/index.html",
    };
    for (const char* adresse : adresses) {
        EXPECT_EQ(recuperer(*vue_, adresse), "erreur") << adresse;
    }
    // A failed top-level load shows none of it either.
    charger(*vue_, "sorvenia://accueil/..%2f..%2faccueil2%2fx.html", 5s);
    EXPECT_EQ(evaluer(*vue_, "document.documentElement.textContent.indexOf('SECRET')"), "-1");
}

// Without a window the engine's error page would take the process down with it.
TEST_F(SchemaE2e, VueSansFenetreSurvitAuxEchecs) {
    auto cachee = moteur_->fabrique().creer();
    // Three kinds of failure: a missing file in a known folder, an unknown host, and a web address
    // on port 1 where no server is expected.
    for (const char* adresse : {"sorvenia://accueil/absent", "sorvenia://autre/", "http://127.0.0.1:1/"}) {
        charger(*cachee, adresse, 5s);
    }
    // A good load afterwards proves that the view still works, not merely that the process is
    // alive.
    ASSERT_TRUE(charger(*cachee, "sorvenia://accueil/index.html"));
    EXPECT_TRUE(attendre([&] { return cachee->titre() == "Accueil"; }, 5s));
}

}  // namespace
}  // namespace sorvenia

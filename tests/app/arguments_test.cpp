// Command-line arguments to addresses: files and folders that exist, full URLs, and the rest
// read as typed text.

#include <gtest/gtest.h>

#include "app/logique/arguments.hpp"
#include "history/repli_http.hpp"
#include "settings/reglages.hpp"
#include "support/dossier_temp.hpp"

namespace sorvenia {
namespace {

namespace fs = std::filesystem;

class Arguments : public test::AvecDossierTemp {};

TEST_F(Arguments, ChaqueArgumentDevientUneAdresse) {
    const test::DossierTemp courant;  // the launch's working folder
    const std::string d = courant.chemin().string();
    test::DossierTemp::ecrire(courant / "page.html", "<p>x");
    test::DossierTemp::ecrire(courant / "site.fr", "un fichier nommé comme un site");
    test::DossierTemp::ecrire(courant / "avec espace é.html", "x");
    fs::create_directory(courant / "dossier");
    Reglages r(dossier() / "parametres.json", pages());

    struct Cas {
        std::string argument;
        std::optional<std::string> attendu;
    };
    const Cas cas[] = {
        // What exists, relative to the launch's folder or absolute, opens as a file.
        {"page.html", "file://" + d + "/page.html"},
        {"./dossier/../page.html", "file://" + d + "/page.html"},
        {"dossier", "file://" + d + "/dossier"},
        {d + "/page.html", "file://" + d + "/page.html"},
        {"site.fr", "file://" + d + "/site.fr"},
        {"avec espace é.html", "file://" + d + "/avec%20espace%20%C3%A9.html"},
        // Full URLs as they are, pages without a host included.
        {"https://exemple.fr/a?b=c#d", "https://exemple.fr/a?b=c#d"},
        {"HTTP://Exemple.FR/x", "HTTP://Exemple.FR/x"},
        {"file:///absent/fichier.html", "file:///absent/fichier.html"},
        {"about:blank", "about:blank"},
        {"data:text/html,%3Cb%3Ex%3C/b%3E", "data:text/html,%3Cb%3Ex%3C/b%3E"},
        {"sorvenia://accueil/index.html", "sorvenia://accueil/index.html"},
        {"  about:blank\t", "about:blank"},
        // The rest as typed in the address field.
        {"exemple.fr", "https://exemple.fr"},
        {"  exemple.fr  ", "https://exemple.fr"},
        {"localhost:9/x", "http://localhost:9/x"},
        {"machine", r.recherche("machine")},
        {"page.htm", "https://page.htm"},  // no such file
        {"deux mots", r.recherche("deux mots")},
        {"javascript:alert(1)", r.recherche("javascript:alert(1)")},
        {"sorvenia:/accueil", r.recherche("sorvenia:/accueil")},
        // Nothing to open.
        {"", std::nullopt},
        {"  \t ", std::nullopt},
    };
    for (const auto& c : cas) {
        RepliHttp repli;
        const auto a = adresseArgument(c.argument, courant.chemin(), r, repli);
        EXPECT_EQ(a, c.attendu) << "[" << c.argument << "]";
        // Only a host typed without a scheme may fall back to HTTP when it loads, not a search.
        const bool tape = a && c.argument.find("://") == std::string::npos &&
                          a->rfind("https://", 0) == 0 && c.argument.find(a->substr(8)) != std::string::npos;
        if (a) EXPECT_EQ(repli.prendre(*a), tape) << c.argument;
    }

    // Without the launch's folder, only an absolute path can name a file.
    RepliHttp repli;
    EXPECT_EQ(adresseArgument("page.html", {}, r, repli), "https://page.html");
    EXPECT_EQ(adresseArgument(d + "/page.html", {}, r, repli), "file://" + d + "/page.html");
}

}  // namespace
}  // namespace sorvenia

#include <string>

#include <gtest/gtest.h>

#include "history/resolution.hpp"
#include "settings/reglages.hpp"
#include "support/dossier_temp.hpp"

namespace sorvenia {
namespace {

class ResolutionTest : public test::AvecDossierTemp {};

TEST_F(ResolutionTest, TextBecomesAnAddressOrASearch) {
    Reglages r(dossier() / "parametres.json", pages());
    const std::string g = "https://www.google.com/search?q=";
    struct Cas {
        std::string texte, attendu;
    };
    const Cas cas[] = {
        // Full addresses come back as typed, after trimming.
        {"https://exemple.fr/a?b=c#d", "https://exemple.fr/a?b=c#d"},
        {"HTTP://Exemple.FR/Chemin", "HTTP://Exemple.FR/Chemin"},
        {"hTTpS://exemple.fr", "hTTpS://exemple.fr"},
        {"http://localhost:8080/x", "http://localhost:8080/x"},
        {"http://intranet", "http://intranet"},
        {"file:///etc/hosts", "file:///etc/hosts"},
        {"  \thttps://exemple.fr\t  ", "https://exemple.fr"},
        // A name with a dot gets https, with its port, path, query or user part.
        {"exemple.fr", "https://exemple.fr"},
        {"exemple.fr/chemin?q=1", "https://exemple.fr/chemin?q=1"},
        {"exemple.fr:8443/x", "https://exemple.fr:8443/x"},
        {"192.168.1.1", "https://192.168.1.1"},
        {"192.168.1.1:8080", "https://192.168.1.1:8080"},
        {"user@host.com", "https://user@host.com"},
        {"\u00a0exemple.fr\u3000", "https://exemple.fr"},
        // localhost gets http.
        {"localhost", "http://localhost"},
        {"localhost:8080/x", "http://localhost:8080/x"},
        {"localhost/chemin", "http://localhost/chemin"},
        // Single words, spaces, other schemes: searches.
        {"intranet", g + "intranet"},
        {"machine:22", g + "machine:22"},
        {"exemple.fr avec espace", g + "exemple.fr%20avec%20espace"},
        {"https://exemple.fr/a b", g + "https://exemple.fr/a%20b"},
        {"sorvenia://accueil/index.html", g + "sorvenia://accueil/index.html"},
        {"http://", g + "http://"},
        {"   ", g},
        {"", g},
        {"\t", g},
        // Line breaks are not trimmed and make no address.
        {"exemple.fr\n", g + "exemple.fr%0A"},
        {"été", g + "%C3%A9t%C3%A9"},
        {"a.fr/%zz", g + "a.fr/%25zz"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(resoudre(c.texte, r), c.attendu) << "[" << c.texte << "]";
    }
}

TEST_F(ResolutionTest, SearchesUseTheChosenEngine) {
    Reglages r(dossier() / "parametres.json", pages());
    r.poser("Moteur", "duckduckgo");
    EXPECT_EQ(resoudre("chat noir", r), "https://duckduckgo.com/?q=chat%20noir");
}

}  // namespace
}  // namespace sorvenia

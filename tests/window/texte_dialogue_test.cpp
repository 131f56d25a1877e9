// A page's dialog text is cut to both limits, between whole characters.

#include <gtest/gtest.h>

#include "window/logique/texte_dialogue.hpp"

namespace sorvenia {
namespace {

std::string fois(std::string_view motif, std::size_t n) {
    std::string t;
    for (std::size_t i = 0; i < n; ++i) t += motif;
    return t;
}

TEST(TexteDialogue, CoupeAuxDeuxLimites) {
    const std::string e = "\xC3\xA9";             // é, two bytes
    const std::string eDecompose = "e\xCC\x81";   // e + combining acute
    const std::string famille = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA7";  // man ZWJ girl
    const std::string pouce = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";  // thumbs up + skin tone
    const std::string p = "\xE2\x80\xA6";
    struct Cas {
        const char* nom;
        std::string texte;
        LimitesTexte limites;
        std::string attendu;
    };
    const Cas cas[] = {
        {"court: entier", "Bonjour.", {}, "Bonjour."},
        {"vide", "", {}, ""},
        {"juste à la limite", "abcd", {4, 40}, "abcd"},
        {"un de trop", "abcde", {4, 40}, "abcd" + p},
        {"compte des caractères, pas des octets", fois(e, 5), {4, 40}, fois(e, 4) + p},
        {"40 lignes gardées", fois("l\n", 39) + "l", {2000, 40}, fois("l\n", 39) + "l"},
        {"la 41e ligne coupée", fois("l\n", 41), {2000, 40}, fois("l\n", 39) + "l" + p},
        {"200 000 lignes", fois("x\n", 200000), {}, fois("x\n", 39) + "x" + p},
        {"une seule longue ligne", std::string(3'000'000, 'a'), {}, std::string(2000, 'a') + p},
        {"accent jamais séparé de sa lettre", "ab" + eDecompose, {3, 40}, "ab" + p},
        {"accent dans la limite", "a" + eDecompose + "z", {3, 40}, "a" + eDecompose + p},
        {"emoji joint gardé entier ou pas du tout", "a" + famille, {3, 40}, "a" + p},
        {"modificateur de teinte", "ab" + pouce, {3, 40}, "ab" + p},
        {"octets invalides remplacés", "a\xFF" "b\xC3", {}, "a\xEF\xBF\xBD" "b\xEF\xBF\xBD"},
        {"séquence tronquée à la coupe", "ab\xE2\x80", {2, 40}, "ab" + p},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(couperTexteDialogue(c.texte, c.limites), c.attendu) << c.nom;
    }
}

TEST(TexteDialogue, OrigineDeLaPage) {
    const std::pair<std::optional<std::string>, std::string> cas[] = {
        {"http://exemple.fr/a/b?c#d", "http://exemple.fr"},
        {"HTTPS://Exemple.FR:443/", "https://exemple.fr"},
        {"http://127.0.0.1:8080/x", "http://127.0.0.1:8080"},
        {"http://alice:secret@exemple.fr/", "http://exemple.fr"},
        {"http://[::1]:81/", "http://[::1]:81"},
        {"file:///home/a.html", "cette page"},
        {"data:text/html,x", "cette page"},
        {std::nullopt, "cette page"},
    };
    for (const auto& [adresse, attendu] : cas) {
        EXPECT_EQ(origineDialogue(adresse), attendu) << adresse.value_or("(aucune)");
    }
}

}  // namespace
}  // namespace sorvenia

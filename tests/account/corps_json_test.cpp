/*
 * Checks how a server reply becomes a status with an optional JSON object, and how a JSON value
 * becomes a compact body or nothing. Each test walks a table of cases, and valid replies are
 * compared with what the JSON library parses by itself.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "account/corps_json.hpp"

namespace sorvenia {
namespace {

using json = nlohmann::json;

// An object `profondeur` levels deep: {"a":{"a":...{}...}}.
std::string imbrique(int profondeur) {
    // The innermost {} counts as one level, so 3 gives two openings, {} and two closings.
    // profondeur must be at least 1: at 0 the cast of -1 would ask for a huge append.
    std::string texte;
    for (int i = 1; i < profondeur; ++i) texte += R"({"a":)";
    texte += "{}";
    texte.append(static_cast<std::size_t>(profondeur - 1), '}');
    return texte;
}

TEST(CorpsJson, SeulUnObjetDansLesBornesDonneUneReponse) {
    struct Cas {
        int statut;
        std::string corps;
        bool objet;
    };
    // The escaped quote case keeps its string open, so the 200 braces after it stay text. The last
    // body exceeds the size limit by its 8 wrapping characters.
    const Cas cas[] = {
        {200, R"({"relais":"https://127.0.0.1:3129"})", true},
        {403, R"({"error":"Refusé"})", true},
        {200, "{}", true},
        {200, "", false},
        {500, "erreur interne", false},
        {200, "[1,2]", false},
        {200, R"("texte")", false},
        {200, "12", false},
        {200, "null", false},
        {200, R"({"a":1)", false},
        {200, R"({"a":1} {"b":2})", false},
        {200, imbrique(kProfondeurReponseMax), true},
        {200, imbrique(kProfondeurReponseMax + 1), false},
        // Brackets inside strings are text, not depth.
        {200, R"({"a":")" + std::string(200, '[') + R"("})", true},
        {200, R"({"a":"\")" + std::string(200, '{') + R"("})", true},
        {200, R"({"a":)" + std::string(100000, '[') + std::string(100000, ']') + "}", false},
        {200, R"({"a":")" + std::string(kTailleReponseMax, 'x') + R"("})", false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.corps.substr(0, 60));
        const ReponseCompte r = lireReponse(c.statut, c.corps);
        EXPECT_EQ(r.statut, c.statut);
        // ASSERT leaves the test here, so the dereference below never meets an empty optional.
        ASSERT_EQ(r.reponse.has_value(), c.objet);
        if (c.objet) {
            EXPECT_EQ(*r.reponse, json::parse(c.corps));
        }
    }
}

TEST(CorpsJson, UnCorpsSEcritCompactOuPasDuTout) {
    struct Cas {
        json corps;
        std::optional<std::string> texte;
    };
    // Invalid UTF-8 voids the whole body, be it in a value, a key or a nested array.
    const Cas cas[] = {
        {json::object(), "{}"},
        {json{{"date", 1700000000000}, {"donnees", {{"Accent", "#ff0000"}, {"Raccourcis", json::array()}}}},
         R"({"date":1700000000000,"donnees":{"Accent":"#ff0000","Raccourcis":[]}})"},
        {json{{"texte", "é\n\"x\""}}, R"({"texte":"é\n\"x\""})"},
        {json{{"texte", "\xff\xfe"}}, std::nullopt},
        {json{{"\xc3", 1}}, std::nullopt},
        {json{{"a", json::array({1, "ok", "\x80"})}}, std::nullopt},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(ecrireCorps(c.corps), c.texte);
    }
}

}  // namespace
}  // namespace sorvenia

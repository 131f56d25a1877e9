// The home page's edits applied to the stored list: each reaches the site or folder it names
// wherever it is now, leaves everything else as it was, and changes nothing once its target
// is gone.

#include "window/logique/operations_sites.hpp"

#include <gtest/gtest.h>

namespace sorvenia::test {
namespace {

using nlohmann::json;

// Ids n1, n2, … in order.
std::function<std::string()> compteur() {
    // The counter is shared, since copies of a std::function copy what the lambda captured: with a
    // plain int, two copies would hand out the same ids. Each call of compteur() starts again at
    // n1.
    auto n = std::make_shared<int>(0);
    return [n] { return "n" + std::to_string(++*n); };
}

// The 7 is neither a site nor a folder and must come through the edits untouched. "note" and
// "couleur" are members that no operation sets, there to show that an edit keeps what it does not
// know. A and A2 have the same address key, so they are twins told apart by rang 0 and 1. S holds
// a single site, so taking it out empties the folder.
const char* const kBase = R"([
  {"type":"site","nom":"A","url":"https://a.fr/"},
  7,
  {"type":"site","nom":"B","url":"https://b.fr","note":"gardée"},
  {"type":"dossier","id":"L","nom":"Lectures","couleur":"bleu","elements":[
    {"type":"site","nom":"C","url":"https://c.fr"},
    {"type":"site","nom":"D","url":"https://d.fr"}]},
  {"type":"dossier","id":"S","nom":"Seul","elements":[{"type":"site","nom":"E","url":"https://e.fr"}]},
  {"type":"site","nom":"A2","url":"https://A.fr"}
])";

// Some rules the rows fix: adding to a folder that is gone falls back to the end of the top list;
// a folder that loses its last site disappears with it; an edit that would leave the list
// identical counts as not applied. Moving steps over the 7: a and b change places and the 7 keeps
// its index. Undoing a folder puts its sites, in order, where the folder stood.
TEST(OperationsSites, Table) {
    const json base = json::parse(kBase);
    // base[1] is the 7, which the expected lists write out literally, hence the jump from 0 to 2.
    const json a = base[0], b = base[2], l = base[3], s = base[4], a2 = base[5];
    const json c = l["elements"][0], d = l["elements"][1], e = s["elements"][0];
    // An added site carries these three members and nothing else.
    const json x = {{"type", "site"}, {"nom", "X"}, {"url", "https://x.fr"}};
    // Works on its own copy of the object, so the shared pieces above stay as they were for the
    // next rows.
    auto avec = [](json o, const char* cle, json v) { o[cle] = std::move(v); return o; };
    // Replaces the whole content of a folder and keeps its other members, such as the colour of L.
    // Lists of one element are passed as json::array, because braces around a single json value
    // may be read as a copy of that value instead of a list.
    auto elements = [&](json dossier, json liste) { return avec(std::move(dossier), "elements", std::move(liste)); };
    auto op = [](const char* texte) { return json::parse(texte); };

    // Each row gives the complete list expected, so an entry changed or moved by mistake fails it
    // too. Grouping b onto a puts the new folder at a's place, holding a first and then b; with e
    // as the site dropped, S is left empty and goes away. For "modifier", vers set to the folder
    // the site is already in leaves it in place, while an empty vers sends it to the end of the
    // top list.
    const struct {
        const char* nom;
        json operation;
        json attendu;  // null: nothing applies
    } cas[] = {
        {"ajouter en haut", op(R"({"op":"ajouter","nom":"X","url":"https://x.fr","vers":{}})"),
         {a, 7, b, l, s, a2, x}},
        {"ajouter dans un dossier", op(R"({"op":"ajouter","nom":"X","url":"https://x.fr","vers":{"dossier":"L"}})"),
         {a, 7, b, elements(l, {c, d, x}), s, a2}},
        {"ajouter dans un dossier parti", op(R"({"op":"ajouter","nom":"X","url":"https://x.fr","vers":{"dossier":"Z"}})"),
         {a, 7, b, l, s, a2, x}},
        {"ajouter dans un nouveau dossier", op(R"({"op":"ajouter","nom":"X","url":"https://x.fr","vers":{"nouveau":"Travail"}})"),
         {a, 7, b, l, s, a2, {{"type", "dossier"}, {"id", "n1"}, {"nom", "Travail"}, {"elements", json::array({x})}}}},
        {"ajouter sans adresse", op(R"({"op":"ajouter","nom":"X","vers":{}})"), nullptr},

        // By the address's key, whatever its letter case and slashes; the rang picks a twin.
        {"modifier", op(R"({"op":"modifier","element":{"url":" HTTPS://a.fr"},"nom":"A bis","url":"https://a.fr/bis"})"),
         {avec(avec(a, "nom", "A bis"), "url", "https://a.fr/bis"), 7, b, l, s, a2}},
        {"modifier le jumeau", op(R"({"op":"modifier","element":{"url":"https://a.fr","rang":1},"nom":"Z","url":"https://A.fr"})"),
         {a, 7, b, l, s, avec(a2, "nom", "Z")}},
        {"modifier garde les autres membres", op(R"({"op":"modifier","element":{"url":"https://b.fr"},"nom":"B2","url":"https://b.fr"})"),
         {a, 7, avec(b, "nom", "B2"), l, s, a2}},
        {"modifier et sortir du dossier",
         op(R"({"op":"modifier","element":{"url":"https://d.fr","dossier":"L"},"nom":"D2","url":"https://d.fr","vers":{}})"),
         {a, 7, b, elements(l, json::array({c})), s, a2, avec(d, "nom", "D2")}},
        {"modifier dans son dossier reste en place",
         op(R"({"op":"modifier","element":{"url":"https://c.fr","dossier":"L"},"nom":"C2","url":"https://c.fr","vers":{"dossier":"L"}})"),
         {a, 7, b, elements(l, {avec(c, "nom", "C2"), d}), s, a2}},
        {"modifier vide son dossier",
         op(R"({"op":"modifier","element":{"url":"https://e.fr","dossier":"S"},"nom":"E","url":"https://e.fr","vers":{"dossier":"L"}})"),
         {a, 7, b, elements(l, {c, d, e}), a2}},
        {"modifier un site pas ici", op(R"({"op":"modifier","element":{"url":"https://c.fr"},"nom":"C2","url":"https://c.fr"})"),
         nullptr},
        {"modifier sans rien changer", op(R"({"op":"modifier","element":{"url":"https://a.fr"},"nom":"A","url":"https://a.fr/"})"),
         nullptr},

        {"retirer", op(R"({"op":"retirer","element":{"url":"https://b.fr/"}})"), {a, 7, l, s, a2}},
        {"retirer d'un dossier", op(R"({"op":"retirer","element":{"url":"https://c.fr","dossier":"L"}})"),
         {a, 7, b, elements(l, json::array({d})), s, a2}},
        {"retirer le dernier d'un dossier", op(R"({"op":"retirer","element":{"url":"https://e.fr","dossier":"S"}})"),
         {a, 7, b, l, a2}},
        {"retirer un site parti", op(R"({"op":"retirer","element":{"url":"https://absent.fr"}})"), nullptr},
        {"retirer d'un dossier parti", op(R"({"op":"retirer","element":{"url":"https://c.fr","dossier":"Z"}})"), nullptr},
        {"retirer un rang absent", op(R"({"op":"retirer","element":{"url":"https://a.fr","rang":2}})"), nullptr},
        {"retirer un dossier", op(R"({"op":"retirer","element":{"dossier":"L"}})"), nullptr},

        // Entries the page does not show are stepped over.
        {"deplacer", op(R"({"op":"deplacer","element":{"url":"https://a.fr"},"sens":1})"), {b, 7, a, l, s, a2}},
        {"deplacer un dossier", op(R"({"op":"deplacer","element":{"dossier":"L"},"sens":-1})"), {a, 7, l, b, s, a2}},
        {"deplacer dans un dossier", op(R"({"op":"deplacer","element":{"url":"https://c.fr","dossier":"L"},"sens":1})"),
         {a, 7, b, elements(l, {d, c}), s, a2}},
        {"deplacer au bord", op(R"({"op":"deplacer","element":{"url":"https://d.fr","dossier":"L"},"sens":1})"), nullptr},
        {"deplacer sans sens", op(R"({"op":"deplacer","element":{"url":"https://b.fr"},"sens":0})"), nullptr},

        {"ranger en haut", op(R"({"op":"ranger","element":{"url":"https://c.fr","dossier":"L"},"vers":{}})"),
         {a, 7, b, elements(l, json::array({d})), s, a2, c}},
        {"ranger au bout", op(R"({"op":"ranger","element":{"url":"https://a.fr"}})"), {7, b, l, s, a2, a}},
        {"ranger un dossier au bout", op(R"({"op":"ranger","element":{"dossier":"L"},"vers":{}})"), {a, 7, b, s, a2, l}},
        {"ranger seul dans son dossier", op(R"({"op":"ranger","element":{"url":"https://e.fr","dossier":"S"},"vers":{"dossier":"S"}})"),
         nullptr},
        {"ranger un dossier dans un dossier", op(R"({"op":"ranger","element":{"dossier":"L"},"vers":{"dossier":"S"}})"), nullptr},

        {"grouper deux sites", op(R"({"op":"grouper","element":{"url":"https://b.fr"},"sur":{"url":"https://a.fr"}})"),
         {{{"type", "dossier"}, {"id", "n1"}, {"nom", "Dossier"}, {"elements", {a, b}}}, 7, l, s, a2}},
        {"grouper dans un dossier", op(R"({"op":"grouper","element":{"url":"https://b.fr"},"sur":{"dossier":"L"}})"),
         {a, 7, elements(l, {c, d, b}), s, a2}},
        {"grouper vide la source", op(R"({"op":"grouper","element":{"url":"https://e.fr","dossier":"S"},"sur":{"url":"https://b.fr"}})"),
         {a, 7, {{"type", "dossier"}, {"id", "n1"}, {"nom", "Dossier"}, {"elements", {b, e}}}, l, a2}},
        {"grouper dans son propre dossier", op(R"({"op":"grouper","element":{"url":"https://c.fr","dossier":"L"},"sur":{"dossier":"L"}})"),
         nullptr},
        {"grouper sur soi", op(R"({"op":"grouper","element":{"url":"https://b.fr"},"sur":{"url":"https://b.fr"}})"), nullptr},
        {"grouper sur un site de dossier", op(R"({"op":"grouper","element":{"url":"https://b.fr"},"sur":{"url":"https://c.fr","dossier":"L"}})"),
         nullptr},
        {"grouper un dossier", op(R"({"op":"grouper","element":{"dossier":"S"},"sur":{"dossier":"L"}})"), nullptr},

        {"renommer", op(R"({"op":"renommer","dossier":"L","nom":"À lire"})"), {a, 7, b, avec(l, "nom", "À lire"), s, a2}},
        {"renommer un dossier parti", op(R"({"op":"renommer","dossier":"Z","nom":"À lire"})"), nullptr},
        {"defaire", op(R"({"op":"defaire","dossier":"L"})"), {a, 7, b, c, d, s, a2}},
        {"defaire un dossier parti", op(R"({"op":"defaire","dossier":""})"), nullptr},

        {"identifier sans rien a faire", op(R"({"op":"identifier"})"), nullptr},
        {"operation inconnue", op(R"({"op":"Ajouter","nom":"X","url":"https://x.fr"})"), nullptr},
        {"sans operation", op(R"({"nom":"X","url":"https://x.fr"})"), nullptr},
        {"element pas un objet", op(R"({"op":"retirer","element":"https://a.fr"})"), nullptr},
    };
    for (const auto& cas1 : cas) {
        // The rows do not depend on each other: the operation returns a new list and base is
        // const, and the fresh counter makes n1 the id of a folder created by any row.
        const auto r = appliquerOperation(base, cas1.operation, compteur());
        // An empty result means that nothing applies, which is not the same as a list with no
        // entries. If one comes back by mistake, it is printed with the row's name.
        if (cas1.attendu.is_null()) {
            EXPECT_FALSE(r) << cas1.nom << ": " << (r ? r->dump() : "");
        } else {
            // Must stop here if there is no result, since the next line dereferences it.
            // ASSERT_TRUE leaves the whole test, so the rows after a failure of this kind are not
            // run.
            ASSERT_TRUE(r) << cas1.nom;
            EXPECT_EQ(*r, cas1.attendu) << cas1.nom;
        }
    }
}

// Folders of older lists get an id, once; ids already in use are never handed out twice.
TEST(OperationsSites, Identifier) {
    // The counter proposes n1, which A takes. Its n2 is already B's, so C, a duplicate of B's id,
    // gets n3. D's id is a number, not a string, and is replaced by n4. The folder without
    // elements and the site get no id.
    const json liste = json::parse(R"([
      {"type":"dossier","nom":"A","elements":[]},
      {"type":"dossier","id":"n2","nom":"B","elements":[]},
      {"type":"dossier","id":"n2","nom":"C","elements":[]},
      {"type":"dossier","id":5,"nom":"D","elements":[]},
      {"type":"dossier","nom":"sans elements"},
      {"type":"site","url":"https://a.fr"}
    ])");
    const auto r = appliquerOperation(liste, {{"op", "identifier"}}, compteur());
    ASSERT_TRUE(r);
    // Starting from a copy and changing three ids also checks that names, order and the other
    // entries stay as they were.
    json attendu = liste;
    attendu[0]["id"] = "n1";
    attendu[2]["id"] = "n3";  // n2 is B's
    attendu[3]["id"] = "n4";
    EXPECT_EQ(*r, attendu);
    // Running it again on its own result finds no folder left to identify, so nothing applies,
    // even with a counter that starts over at n1.
    EXPECT_FALSE(appliquerOperation(*r, {{"op", "identifier"}}, compteur()));

    // A generator that only gives ids in use fails the edit rather than share one.
    EXPECT_FALSE(appliquerOperation(liste, {{"op", "identifier"}}, [] { return std::string("n2"); }));
    // Without a generator passed in, the ids cannot be known in advance. The test therefore only
    // checks that the two folders that needed one, A and C, got different ids.
    const auto aleatoire = appliquerOperation(liste, {{"op", "identifier"}});
    ASSERT_TRUE(aleatoire);
    EXPECT_NE((*aleatoire)[0]["id"], (*aleatoire)[2]["id"]);
}

// Not a list at all: an added site starts a new one; nothing else applies.
TEST(OperationsSites, ListeIllisible) {
    const json x = {{"type", "site"}, {"nom", "X"}, {"url", "https://x.fr"}};
    // The doubled braces build an object, not a list. It is dropped, and the result is a new list
    // holding only the added site.
    EXPECT_EQ(appliquerOperation({{"pas", "une liste"}}, {{"op", "ajouter"}, {"nom", "X"}, {"url", "https://x.fr"}}),
              json::array({x}));
    // "[]" is a JSON string here, not a parsed empty list. Removing has no entry to find in it
    // and, unlike adding, does not start a list.
    EXPECT_FALSE(appliquerOperation("[]", {{"op", "retirer"}, {"element", {{"url", "https://x.fr"}}}}));
}

}  // namespace
}  // namespace sorvenia::test

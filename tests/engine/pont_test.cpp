/*
 * Checks the bridge's decisions without a web engine, on views that only have an address. A
 * message passes through two steps: its origin and content decide between nothing, a text and a
 * command, then the result goes to the first window that owns the view. The last tests pin the
 * exact script text sent to pages, since the page side depends on it.
 */
#include "engine/logique/pont.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace sorvenia {
namespace {

using ::testing::_;
using ::testing::Return;

// A view reduced to its address, the one thing these tests vary; nullopt stands for a view that
// has none.
class VueFixe : public VueWeb {
public:
    explicit VueFixe(std::optional<std::string> adresse) : adresse_(std::move(adresse)) {}
    void charger(const std::string&) override {}
    void retour() override {}
    void avance() override {}
    void recharger() override {}
    void arreter() override {}
    void expirer() override {}
    void evaluer(const std::string&, std::function<void(std::optional<std::string>)>) override {}
    std::string titre() const override { return ""; }
    std::optional<std::string> adresse() const override { return adresse_; }
    bool enChargement() const override { return false; }
    bool peutReculer() const override { return false; }
    bool peutAvancer() const override { return false; }
    Gtk::Widget* widget() override { return nullptr; }

private:
    std::optional<std::string> adresse_;
};

// With a plain mock, a call that has no expectation only prints a warning, so the tests state
// Times(0) wherever a delivery must fail them.
class FenetreMock : public DestinatairePont {
public:
    MOCK_METHOD(bool, possede, (const VueWeb&), (const, override));
    MOCK_METHOD(void, ouvrirTexte, (VueWeb&, const std::string&), (override));
    MOCK_METHOD(void, commande, (VueWeb&, const nlohmann::json&), (override));
};

TEST(Pont, LireDecideSelonOrigineEtContenu) {
    const std::string interne = "sorvenia://accueil/index.html";
    struct Cas {
        std::optional<std::string> adresse;
        std::optional<std::string> corps;
        int attendu;  // 0 ignore, 1 open text, 2 command
    };
    const Cas cas[] = {
        {interne, R"({"type":"etat"})", 2},
        {interne, R"({})", 2},
        {"SORVENIA://accueil/", R"({})", 2},
        {"sorvenia:/accueil/", R"({})", 0},  // not an internal address anywhere
        {interne, R"("chat noir")", 1},
        {interne, R"("  ")", 0},
        {interne, R"("\u00a0\t\n")", 0},
        {interne, R"([1,2])", 0},
        {interne, "42", 0},
        {interne, "true", 0},
        {interne, "null", 0},
        {interne, "{pas du json", 0},
        {interne, std::nullopt, 0},  // body that is not a string
        {"http://127.0.0.1/", R"({"type":"etat"})", 0},
        {"https://sorvenia.localhost/", R"({"type":"etat"})", 0},
        {"about:blank", R"({})", 0},
        {"", R"({})", 0},
        {std::nullopt, R"({})", 0},
    };
    for (const Cas& c : cas) {
        const Pont::Decision d = Pont::lire(c.adresse, c.corps);
        // index() is the position in the variant, so the expected numbers depend on the order of
        // its alternatives.
        EXPECT_EQ(static_cast<int>(d.index()), c.attendu) << c.adresse.value_or("(none)") << " " << c.corps.value_or("(none)");
    }
    const auto texte = std::get<Pont::OuvrirTexte>(Pont::lire(interne, R"(" chat ")"));
    EXPECT_EQ(texte.texte, " chat ");  // resolved untrimmed
}

TEST(Pont, RecevoirVaALaPremiereFenetreQuiPossedeLaVue) {
    VueFixe vue("sorvenia://accueil/index.html");
    FenetreMock autre, proprietaire, suivante;
    EXPECT_CALL(autre, possede(_)).WillRepeatedly(Return(false));
    EXPECT_CALL(proprietaire, possede(_)).WillRepeatedly(Return(true));
    // The search must stop at the first owner, so the window after it is not even asked.
    EXPECT_CALL(suivante, possede(_)).Times(0);
    // An expectation without a count means exactly once, so a message delivered twice would fail
    // too.
    EXPECT_CALL(proprietaire, commande(::testing::Ref(vue), nlohmann::json{{"type", "etat"}}));
    EXPECT_CALL(proprietaire, ouvrirTexte(::testing::Ref(vue), "recherche"));
    EXPECT_CALL(autre, commande(_, _)).Times(0);
    Pont::recevoir(vue, std::string(R"({"type":"etat"})"), {&autre, &proprietaire, &suivante});
    Pont::recevoir(vue, std::string(R"("recherche")"), {&autre, &proprietaire, &suivante});
}

TEST(Pont, RecevoirIgnoreLesVuesSansFenetreEtLesPagesOrdinaires) {
    VueFixe interne("sorvenia://accueil/index.html");
    VueFixe web("http://127.0.0.1:8080/");
    FenetreMock fenetre;
    EXPECT_CALL(fenetre, possede(::testing::Ref(interne))).WillRepeatedly(Return(false));
    // Each call below fails for one reason: an internal page without an owner, an owned view on an
    // ordinary page, then no window at all. WillRepeatedly also accepts zero calls, which leaves
    // the order of the two checks open.
    EXPECT_CALL(fenetre, possede(::testing::Ref(web))).WillRepeatedly(Return(true));
    EXPECT_CALL(fenetre, commande(_, _)).Times(0);
    EXPECT_CALL(fenetre, ouvrirTexte(_, _)).Times(0);
    Pont::recevoir(interne, std::string("{}"), {&fenetre});
    Pont::recevoir(web, std::string("{}"), {&fenetre});
    Pont::recevoir(interne, std::string("{}"), {});
}

TEST(Pont, EnveloppeCompacteEtGardee) {
    // The JSON object sorts its keys, so "etat" comes out before "type" although it was given
    // second. Compact output drops the spaces between tokens but keeps the one inside "a jour".
    const auto texte = Pont::enveloppe({{"type", "maj"}, {"etat", "a jour"}});
    ASSERT_TRUE(texte);
    EXPECT_EQ(*texte,
              R"(location.protocol==="sorvenia:"&&window.__sorveniaRecevoir&&window.__sorveniaRecevoir({"etat":"a jour","type":"maj"}))");
    // Invalid UTF-8 cannot be serialised: nothing is sent.
    EXPECT_FALSE(Pont::enveloppe({{"type", std::string("\xff\xfe")}}));
}

TEST(Pont, DeclarationAccent) {
    // The closing semicolon and newline let another script follow directly in the same source.
    EXPECT_EQ(Pont::declarationAccent("229, 56, 74", "255, 107, 120", "140, 20, 40"),
              "window.__SORVENIA_ACCENT={acc:\"229, 56, 74\",hi:\"255, 107, 120\",lo:\"140, 20, 40\"};\n");
}

}  // namespace
}  // namespace sorvenia

// The digit shortcuts on layouts that type digits shifted: each gets its twin on the unshifted
// key, except where the menus already use that key.

#include <gtest/gtest.h>

#include "app/logique/chiffres_clavier.hpp"
#include "app/menu.hpp"

namespace sorvenia {
namespace {

// The French AZERTY top row, read unshifted.
const TouchesChiffres kAzerty{{'1', {"ampersand"}}, {'2', {"eacute"}},  {'3', {"quotedbl"}},
                              {'4', {"apostrophe"}}, {'5', {"parenleft"}}, {'6', {"minus"}},
                              {'7', {"egrave"}},    {'8', {"underscore"}}, {'9', {"ccedilla"}},
                              {'0', {"agrave"}}};

// What the menus' shortcuts for `action` become on `touches`.
std::vector<std::string> raccourcisDe(const std::string& action, const TouchesChiffres& touches) {
    std::set<std::string> pris;
    const ElementMenu* trouve = nullptr;
    for (const auto& m : barreDeMenus()) {
        for (const auto& e : m.elements) {
            pris.insert(e.raccourcis.begin(), e.raccourcis.end());
            if (e.action == action) trouve = &e;
        }
    }
    EXPECT_TRUE(trouve) << action;
    return trouve ? raccourcisAvecChiffres(trouve->raccourcis, touches, pris) : std::vector<std::string>{};
}

TEST(ChiffresClavier, LesRaccourcisDesMenusSurUnClavierAzerty) {
    using V = std::vector<std::string>;
    const struct {
        const char* action;
        V attendu;
    } cas[] = {
        {"app.tailleReelle", {"<Control>0", "<Control>KP_0", "<Control>agrave"}},
        {"app.onglet1", {"<Control>1", "<Alt>1", "<Control>ampersand", "<Alt>ampersand"}},
        {"app.onglet2", {"<Control>2", "<Alt>2", "<Control>eacute", "<Alt>eacute"}},
        // Ctrl+- on that key is the zoom, which keeps it; Alt+- is free.
        {"app.onglet6", {"<Control>6", "<Alt>6", "<Alt>minus"}},
        {"app.onglet9", {"<Control>9", "<Alt>9", "<Control>ccedilla", "<Alt>ccedilla"}},
        {"app.zoomArriere", {"<Control>minus", "<Control>KP_Subtract"}},  // no digit, nothing added
    };
    for (const auto& c : cas) EXPECT_EQ(raccourcisDe(c.action, kAzerty), c.attendu) << c.action;
    // A layout that types digits unshifted (US, German) has no twins to give.
    EXPECT_EQ(raccourcisDe("app.onglet1", {}), (V{"<Control>1", "<Alt>1"}));
}

TEST(ChiffresClavier, CeQuiNAPasDeJumeau) {
    const std::set<std::string> pris{"<Control>agrave"};
    const struct {
        std::vector<std::string> raccourcis;
        std::vector<std::string> attendu;
    } cas[] = {
        {{"<Control><Shift>1"}, {"<Control><Shift>1"}},  // Shift is how the digit is typed there
        {{"1"}, {"1"}},                                    // no modifier: typing, not a shortcut
        {{"<Control>F1", "<Control>KP_1"}, {"<Control>F1", "<Control>KP_1"}},
        {{"<Control>0"}, {"<Control>0"}},                  // taken by another item
        {{"<Alt>0", "<Alt>agrave"}, {"<Alt>0", "<Alt>agrave"}},  // given already
    };
    for (const auto& c : cas) EXPECT_EQ(raccourcisAvecChiffres(c.raccourcis, kAzerty, pris), c.attendu);
    // Two layouts that type a digit on different keys: one twin for each.
    EXPECT_EQ(raccourcisAvecChiffres({"<Control>2"}, {{'2', {"eacute", "quotedbl"}}}, {}),
              (std::vector<std::string>{"<Control>2", "<Control>eacute", "<Control>quotedbl"}));
}

}  // namespace
}  // namespace sorvenia

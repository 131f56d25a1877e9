// The music application search: it stops at the first match, and windows that check within
// the same second share one scan.

#include <gtest/gtest.h>

#include "support/horloge_factice.hpp"
#include "window/logique/studio.hpp"

namespace sorvenia::test {
namespace {

using namespace std::chrono_literals;

class ListeComptee : public Applications {
public:
    std::vector<std::string> noms;
    mutable int scans = 0;
    mutable std::vector<std::string> lus;
    void parcourir(const std::function<bool(const std::string&)>& suite) const override {
        ++scans;
        for (const auto& n : noms) {
            lus.push_back(n);
            if (!suite(n)) return;
        }
    }
};

TEST(DetecteurDaw, ArreteAuPremierEtPartageLaSeconde) {
    ListeComptee liste;
    liste.noms = {"Terminal", "Live", "Logic Pro", "Gimp"};
    HorlogeFactice horloge;
    DetecteurDaw detecteur(liste, horloge);

    EXPECT_EQ(detecteur.trouver(), "Ableton Live");
    EXPECT_EQ(liste.lus, (std::vector<std::string>{"Terminal", "Live"}));  // nothing named after it

    horloge.avancer(900ms);  // another window, same second: same answer, no scan
    liste.noms = {"Cubase 13"};
    EXPECT_EQ(detecteur.trouver(), "Ableton Live");
    EXPECT_EQ(liste.scans, 1);

    horloge.avancer(100ms);
    EXPECT_EQ(detecteur.trouver(), "Cubase");
    EXPECT_EQ(liste.scans, 2);
    liste.noms.clear();
    horloge.avancer(10s);
    EXPECT_EQ(detecteur.trouver(), std::nullopt);
    EXPECT_EQ(liste.scans, 3);
}

}  // namespace
}  // namespace sorvenia::test

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "views/logique/etat_bulle.hpp"

namespace sorvenia {
namespace {

using namespace std::chrono_literals;

// A clock that moves only when told, firing due tasks in time order.
class HorlogeManuelle : public Horloge {
public:
    Instant maintenant() const override { return maintenant_; }
    std::unique_ptr<Minuterie> apres(std::chrono::milliseconds delai, std::function<void()> tache) override {
        return ajouter(delai, std::chrono::milliseconds{0}, std::move(tache));
    }
    std::unique_ptr<Minuterie> chaque(std::chrono::milliseconds periode, std::function<void()> tache) override {
        return ajouter(periode, periode, std::move(tache));
    }
    void avancer(std::chrono::milliseconds duree) {
        const Instant fin = maintenant_ + duree;
        for (;;) {
            std::shared_ptr<Tache> prochaine;
            for (const auto& t : taches_)
                if (!t->annulee && t->echeance <= fin && (!prochaine || t->echeance < prochaine->echeance))
                    prochaine = t;
            if (!prochaine) break;
            maintenant_ = prochaine->echeance;
            if (prochaine->periode.count() > 0) prochaine->echeance += prochaine->periode;
            else prochaine->annulee = true;
            auto fonction = prochaine->fonction;  // the task may cancel itself while it runs
            fonction();
        }
        maintenant_ = fin;
        std::erase_if(taches_, [](const auto& t) { return t->annulee; });
    }
    std::size_t actives() const {
        return std::count_if(taches_.begin(), taches_.end(), [](const auto& t) { return !t->annulee; });
    }

private:
    struct Tache {
        Instant echeance;
        std::chrono::milliseconds periode;
        std::function<void()> fonction;
        bool annulee = false;
    };
    struct Poignee : Minuterie {
        std::weak_ptr<Tache> tache;
        ~Poignee() override { annuler(); }
        void annuler() override {
            if (auto t = tache.lock()) t->annulee = true;
        }
    };
    std::unique_ptr<Minuterie> ajouter(std::chrono::milliseconds delai, std::chrono::milliseconds periode,
                                       std::function<void()> f) {
        auto t = std::make_shared<Tache>(Tache{maintenant_ + delai, periode, std::move(f)});
        taches_.push_back(t);
        auto p = std::make_unique<Poignee>();
        p->tache = t;
        return p;
    }
    Instant maintenant_{std::chrono::seconds(1'700'000'000)};
    std::vector<std::shared_ptr<Tache>> taches_;
};

class EtatBulleTest : public testing::Test {
protected:
    HorlogeManuelle horloge;
    EtatBulle bulle{horloge};
};

TEST_F(EtatBulleTest, FadesInStaysFiveSecondsThenFadesOutAndHides) {
    EXPECT_FALSE(bulle.visible());
    bulle.montrer("Ajouté à ton accueil.");
    EXPECT_TRUE(bulle.visible());
    EXPECT_EQ(bulle.opacite(), 0);
    horloge.avancer(96ms);
    EXPECT_GT(bulle.opacite(), 0.3);
    EXPECT_LT(bulle.opacite(), 0.7);
    horloge.avancer(120ms);
    EXPECT_EQ(bulle.opacite(), 1);
    horloge.avancer(4700ms);
    EXPECT_TRUE(bulle.visible());
    EXPECT_EQ(bulle.opacite(), 1);
    horloge.avancer(100ms);  // 5 s reached: fading out
    EXPECT_TRUE(bulle.visible());
    EXPECT_LT(bulle.opacite(), 1);
    horloge.avancer(300ms);
    EXPECT_FALSE(bulle.visible());
    EXPECT_EQ(bulle.opacite(), 0);
    EXPECT_EQ(bulle.texte(), "Ajouté à ton accueil.");  // keeps its last content
    EXPECT_EQ(horloge.actives(), 0u);                     // no animation left running
}

TEST_F(EtatBulleTest, WithAButtonStaysNineSeconds) {
    bulle.montrer("Une mise à jour est prête.", "Redémarrer", [] {});
    horloge.avancer(8900ms);
    EXPECT_EQ(bulle.opacite(), 1);
    horloge.avancer(400ms);
    EXPECT_FALSE(bulle.visible());
}

TEST_F(EtatBulleTest, ANewNoticeReplacesTheOldAndGetsItsFullTime) {
    bulle.montrer("Premier.", "Action", [] {});
    horloge.avancer(4000ms);
    bulle.montrer("Second.");
    EXPECT_EQ(bulle.texte(), "Second.");
    EXPECT_FALSE(bulle.avecAction());
    horloge.avancer(4900ms);  // the first notice's 9 s have passed
    EXPECT_TRUE(bulle.visible());
    EXPECT_EQ(bulle.opacite(), 1);
    horloge.avancer(400ms);
    EXPECT_FALSE(bulle.visible());
}

TEST_F(EtatBulleTest, ANoticeShownWhileTheOldFadesOutStays) {
    bulle.montrer("Premier.");
    horloge.avancer(5100ms);  // fading out
    bulle.montrer("Second.");
    horloge.avancer(1000ms);
    EXPECT_TRUE(bulle.visible());
    EXPECT_EQ(bulle.opacite(), 1);
}

TEST_F(EtatBulleTest, PressOnTheButtonRunsTheActionOnceAndCloses) {
    int appels = 0;
    bulle.montrer("Connecte-toi.", "Me connecter", [&] { ++appels; });
    horloge.avancer(300ms);
    bulle.presser(true);
    EXPECT_EQ(appels, 1);
    horloge.avancer(300ms);
    EXPECT_FALSE(bulle.visible());
    horloge.avancer(10s);  // the old timer fires on a hidden bubble: nothing shows again
    EXPECT_FALSE(bulle.visible());
    EXPECT_EQ(appels, 1);
}

TEST_F(EtatBulleTest, PressElsewhereOnlyCloses) {
    int appels = 0;
    bulle.montrer("Connecte-toi.", "Me connecter", [&] { ++appels; });
    horloge.avancer(300ms);
    bulle.presser(false);
    horloge.avancer(300ms);
    EXPECT_FALSE(bulle.visible());
    EXPECT_EQ(appels, 0);
}

TEST_F(EtatBulleTest, AnActionThatShowsANoticeKeepsItOnScreen) {
    bulle.montrer("Une mise à jour est prête.", "Redémarrer",
                  [this] { bulle.montrer("Le redémarrage a échoué."); });
    horloge.avancer(300ms);
    bulle.presser(true);
    horloge.avancer(1000ms);
    EXPECT_TRUE(bulle.visible());
    EXPECT_EQ(bulle.texte(), "Le redémarrage a échoué.");
}

TEST(EtatBulle, TimersStopWhenTheBubbleGoes) {
    HorlogeManuelle horloge;
    {
        EtatBulle bulle(horloge);
        bulle.montrer("Bonjour.");
        EXPECT_EQ(horloge.actives(), 2u);  // fade-in and fade-out delay
    }
    EXPECT_EQ(horloge.actives(), 0u);
    horloge.avancer(10s);  // would touch a dead bubble if anything were left
}

}  // namespace
}  // namespace sorvenia

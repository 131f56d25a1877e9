#include "interfaces/vivant.hpp"

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace sorvenia {

TEST(Vivant, UnRappelGardeNeCourtQueDuVivantDeSonProprietaire) {
    auto proprietaire = std::make_unique<Vivant>();
    int appels = 0;
    std::function<void(int)> rappel = proprietaire->garder([&appels](int n) { appels += n; });
    std::function<int()> valeur = proprietaire->garder([] { return 7; });
    rappel(2);
    EXPECT_EQ(valeur(), 7);
    proprietaire.reset();
    rappel(3);
    EXPECT_EQ(appels, 2);
    EXPECT_EQ(valeur(), 0);  // a default value once the owner is gone
}

TEST(Vivant, MourirEtCopierNePartagentPasLaVie) {
    Vivant a;
    Vivant b = a;
    auto temoinA = a.temoin();
    auto temoinB = b.temoin();
    a.mourir();
    EXPECT_FALSE(temoinA);
    EXPECT_FALSE(a.temoin());
    EXPECT_TRUE(temoinB);
}

}  // namespace sorvenia

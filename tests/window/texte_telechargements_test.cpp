#include <gtest/gtest.h>

#include "window/logique/texte_telechargements.hpp"

namespace sorvenia {
namespace {

TEST(TexteTelechargements, TaillesVitessesEtTempsEnFrancais) {
    const std::pair<std::uint64_t, const char*> tailles[] = {
        {0, "0 o"},           {999, "999 o"},         {1000, "1,0 Ko"},       {3400, "3,4 Ko"},
        {9960, "10 Ko"},      {300000, "300 Ko"},     {999960, "1,0 Mo"},     {1200000, "1,2 Mo"},
        {5000000, "5,0 Mo"},  {1500000000, "1,5 Go"}, {2000000000000, "2,0 To"},
    };
    for (const auto& [octets, texte] : tailles) EXPECT_EQ(texteTaille(octets), texte) << octets;
    EXPECT_EQ(texteVitesse(300000), "300 Ko/s");
    EXPECT_EQ(texteVitesse(0), "0 o/s");
    const std::pair<double, const char*> restants[] = {
        {0.2, "1 s restante"},     {1, "1 s restante"},     {12.4, "13 s restantes"},
        {59, "59 s restantes"},    {60, "1 min restante"},  {61, "2 min restantes"},
        {3599, "1 h restante"}, {3600, "1 h restante"}, {3900, "1 h 05 restantes"},
        {-5, "1 s restante"},
    };
    for (const auto& [s, texte] : restants) EXPECT_EQ(texteRestant(s), texte) << s;
}

TEST(TexteTelechargements, RaisonsEtQuestionAuDepart) {
    EXPECT_EQ(texteRaison(EtatTelechargement::echoue, RaisonEchec::reseau), "Échec : connexion interrompue.");
    EXPECT_EQ(texteRaison(EtatTelechargement::annule, RaisonEchec::aucune), "Annulé.");
    EXPECT_EQ(texteRaison(EtatTelechargement::echoue, RaisonEchec::autre), "Échec.");
    EXPECT_EQ(texteTelechargementsEnCours(1), "Un téléchargement en cours sera annulé.");
    EXPECT_EQ(texteTelechargementsEnCours(2), "2 téléchargements en cours seront annulés.");
}

}  // namespace
}  // namespace sorvenia

#pragma once
// The words and numbers of the downloads panel, in French: sizes in powers of 1000 as the
// desktop's file manager shows them ("1,2 Mo"), speeds, time left, reasons of a failure.

#include <cstddef>
#include <cstdint>
#include <string>

#include "settings/fichier_telechargements.hpp"

namespace sorvenia {

// "850 o", "3,4 Ko", "300 Ko", "1,2 Mo", "5,0 Go".
std::string texteTaille(std::uint64_t octets);
// "300 Ko/s".
std::string texteVitesse(double octetsParSeconde);
// "13 s restantes", "1 s restante", "4 min restantes", "1 h 05 restantes".
std::string texteRestant(double secondes);
// "Échec : connexion interrompue.", "Annulé.", …
std::string texteRaison(EtatTelechargement etat, RaisonEchec raison);
// The question at quit: "Un téléchargement en cours sera annulé.", "2 téléchargements …".
std::string texteTelechargementsEnCours(std::size_t nombre);

}  // namespace sorvenia

/*
 * Turns the figures and states of downloads into short French phrases. Speeds go through
 * texteTaille, so they share its units and rounding. Unit changes are decided on the value as it
 * will be shown, and time left is rounded up, so a running download never reads as having zero
 * seconds to go.
 */
#include "window/logique/texte_telechargements.hpp"

#include <cmath>
#include <cstdio>

namespace sorvenia {

namespace {

// One decimal, with a comma.
std::string decimale(double v) {
    char tampon[32];
    // The C locale in force picks the separator: a point is replaced below, a comma is already
    // right.
    std::snprintf(tampon, sizeof tampon, "%.1f", v);
    std::string t = tampon;
    for (char& c : t) {
        if (c == '.') c = ',';
    }
    return t;
}

}  // namespace

std::string texteTaille(std::uint64_t octets) {
    if (octets < 1000) return std::to_string(octets) + " o";
    const char* unites[] = {"Ko", "Mo", "Go", "To"};
    double v = static_cast<double>(octets) / 1000;
    std::size_t u = 0;
    // Rounded as shown: 999,96 Ko reads as 1,0 Mo, not "1000,0 Ko".
    while (u + 1 < std::size(unites) && std::round(v * 10) / 10 >= 1000) {
        v /= 1000;
        ++u;
    }
    // Kilobytes past ten need no decimal; larger units keep one.
    if (u == 0 && std::round(v * 10) / 10 >= 10) return std::to_string(static_cast<long long>(std::lround(v))) + " Ko";
    // 9 940 bytes come here as "9,9 Ko", while 9 960 round to 10,0 and took the branch above as
    // "10 Ko".
    return decimale(v) + " " + unites[u];
}

std::string texteVitesse(double octetsParSeconde) {
    // Written as a negation so that NaN, which fails every comparison, also gives "0 o/s".
    if (!(octetsParSeconde > 0)) return "0 o/s";
    return texteTaille(static_cast<std::uint64_t>(std::llround(octetsParSeconde))) + "/s";
}

std::string texteRestant(double secondes) {
    if (!std::isfinite(secondes) || secondes < 0) secondes = 0;
    const auto s = static_cast<long long>(std::ceil(secondes));
    auto accord = [](long long n, const std::string& unite) {
        return std::to_string(n) + " " + unite + (n > 1 ? " restantes" : " restante");
    };
    if (s < 60) return accord(std::max(1LL, s), "s");
    // Rounded up: 61 s gives 2 min, and 3 541 s gives 60 minutes, which reads "1 h restante".
    const long long minutes = (s + 59) / 60;
    if (minutes < 60) return accord(minutes, "min");
    const long long h = minutes / 60, m = minutes % 60;
    if (m == 0) return accord(h, "h");
    char tampon[48];
    std::snprintf(tampon, sizeof tampon, "%lld h %02lld restantes", h, m);
    return tampon;
}

std::string texteRaison(EtatTelechargement etat, RaisonEchec raison) {
    // Tested before the reason, so a cancelled download never reads as a failure.
    if (etat == EtatTelechargement::annule) return "Annulé.";
    switch (raison) {
        case RaisonEchec::reseau: return "Échec : connexion interrompue.";
        case RaisonEchec::fichier: return "Échec : le fichier n'a pas pu être écrit.";
        case RaisonEchec::interrompu: return "Échec : le navigateur s'est fermé pendant le téléchargement.";
        case RaisonEchec::aucune:
        case RaisonEchec::autre: break;
    }
    return "Échec.";
}

std::string texteTelechargementsEnCours(std::size_t nombre) {
    if (nombre <= 1) return "Un téléchargement en cours sera annulé.";
    return std::to_string(nombre) + " téléchargements en cours seront annulés.";
}

}  // namespace sorvenia

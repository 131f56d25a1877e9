/*
 * Composes the heading and the message of a sign-in prompt from one request; the host and realm,
 * which the server words, pass through couperTexteDialogue so their length and line count stay
 * bounded.
 */
#include "window/logique/texte_identification.hpp"

#include "window/logique/texte_dialogue.hpp"

namespace sorvenia {

std::string enteteIdentification(const DemandeIdentification& demande) {
    // The host's own words are cut like a page's: a server may send anything.
    const std::string hote = couperTexteDialogue(demande.hote, {.caracteres = 255, .lignes = 1});
    if (demande.proxy) return "Le proxy " + hote + " demande une connexion";
    return "Connexion à " + hote;
}

std::string texteIdentification(const DemandeIdentification& demande) {
    std::string texte;
    // This newline, like the one that opens the encryption warning, keeps each part on a line of
    // its own whichever of the others are present.
    if (demande.nouvelEssai) texte += "Identifiant ou mot de passe incorrect.\n";
    if (demande.royaume.empty()) {
        texte += demande.proxy ? "Le proxy demande ton identifiant et ton mot de passe."
                               : "Ce site demande ton identifiant et ton mot de passe.";
    } else {
        texte += "Le site indique : « " + couperTexteDialogue(demande.royaume, {.caracteres = 200, .lignes = 3}) +
                 " ».";
    }
    if (!demande.chiffre) texte += "\nLa connexion n'est pas chiffrée : ton mot de passe passera en clair.";
    return texte;
}

}  // namespace sorvenia

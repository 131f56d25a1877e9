/*
 * Builds the JSON message that tells the internal pages about the settings, a window's own values
 * and the update status. `etat` prunes its own copy of the settings' values, then adds what it
 * derives from the same settings: colours, home sites and, through `adresseFond`, the background
 * address.
 */
#include "window/logique/etat.hpp"

#include "settings/da.hpp"
#include "settings/reglages.hpp"

namespace sorvenia {

std::optional<std::string> adresseFond(const Reglages& reglages) {
    const auto fichier = reglages.s("FondFichier");
    // An unset "Fond" compares unequal to "image", so it gives no address either.
    if (reglages.s("Fond") != "image" || !fichier) return std::nullopt;
    // A new `FondVersion` changes the address even when the file name stays "fond.png".
    return "sorvenia://fichiers/" + *fichier + "?v=" + std::to_string(reglages.n("FondVersion"));
}

nlohmann::json etat(const Reglages& reglages, const EtatFenetre& fenetre, const EtatMiseAJour& miseAJour) {
    using json = nlohmann::json;
    json valeurs = reglages.valeurs();
    const Teintes t = DA::teintes(reglages);
    // The saved tabs are not the pages' business; the home sites go parsed, below.
    valeurs.erase("Session");
    valeurs.erase("Raccourcis");

    json accents = json::array();
    for (const auto& a : DA::accents()) accents.push_back({{"hex", a.hex}, {"nom", a.nom}});
    json moteurs = json::array();
    for (const auto& m : Reglages::moteurs()) moteurs.push_back({{"id", m.id}, {"nom", m.nom}});

    // An absent value goes out as null with its key kept, so a page can tell it from an empty
    // text.
    auto ouNull = [](const std::optional<std::string>& t) { return t ? json(*t) : json(nullptr); };
    return {
        {"type", "etat"},
        {"plateforme", "linux"},
        {"reglages", std::move(valeurs)},
        {"vpn", fenetre.vpn},
        {"version", miseAJour.version},
        {"installe", miseAJour.installable},
        {"majPrete", ouNull(miseAJour.prete)},
        {"majRefus", ouNull(miseAJour.refus)},
        {"raccourcis", reglages.raccourcis()},
        {"couleurs",
         {{"acc", DA::triplet(t.braise)}, {"hi", DA::triplet(t.braiseClaire)}, {"lo", DA::triplet(t.sang)}}},
        {"accents", std::move(accents)},
        {"moteurs", std::move(moteurs)},
        {"ajouts",
         {{"studio", fenetre.studioActif ? json(fenetre.daw.value_or("")) : json(nullptr)},
          {"fond", ouNull(adresseFond(reglages))},
          {"synchro", fenetre.synchro}}},
    };
}

}  // namespace sorvenia

// The remembered permissions' file: any content reads without harm into sane entries only (a
// usable origin, a known kind, a yes or no, no more sites than the bound), and what is read,
// once saved, reads back the same.
#include <nlohmann/json.hpp>

#include "commun.hpp"
#include "settings/fichier_atomique.hpp"
#include "settings/permissions_sites.hpp"

using namespace sorvenia;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t taille) {
    const auto fichier = fuzz::dossier() / "permissions.json";
    fuzz::ecrire(fichier, fuzz::texte(data, taille));
    PermissionsSites lu(fichier);
    VERIFIER(lu.taille() <= PermissionsSites::kMaxSites);
    for (const auto& e : lu.liste()) {
        VERIFIER(PermissionsSites::origineValide(e.origine));
        VERIFIER(lu.choix(e.origine, e.genre) == e.autorise);
    }
    // A change saves the whole store: what it held is in the file, and reads back the same.
    const auto avant = lu.choix("https://fuzz.test", GenrePermission::camera);
    lu.retenir("https://fuzz.test", GenrePermission::camera, avant != true);
    const auto ecrit = nlohmann::json::parse(lireTout(fichier).value_or(""), nullptr, false);
    VERIFIER(ecrit.is_object() && ecrit.contains("sites") && ecrit["sites"].is_object());
    VERIFIER(ecrit["sites"].size() == lu.taille());
    PermissionsSites relu(fichier);
    VERIFIER(relu.liste() == lu.liste());
    VERIFIER(relu.choix("https://fuzz.test", GenrePermission::camera) == (avant != true));
    return 0;
}

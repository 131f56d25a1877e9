// The settings file: any content reads without harm, and what is read, once saved, reads
// back as the same values.
#include "commun.hpp"
#include "settings/chemins.hpp"
#include "settings/reglages.hpp"

using namespace sorvenia;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Chemins::sous(fuzz::dossier() / "application", fuzz::dossier() / "pages").creer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t taille) {
    const auto fichier = fuzz::dossier() / "parametres.json";
    fuzz::ecrire(fichier, fuzz::texte(data, taille));
    Reglages lu(fichier, fuzz::dossier() / "pages");
    (void)lu.raccourcis();
    (void)lu.recherche("a b&c");
    lu.enregistrer();
    Reglages relu(fichier, fuzz::dossier() / "pages");
    VERIFIER(relu.valeurs() == lu.valeurs());
    for (const auto& [cle, valeur] : lu.valeurs().items()) {
        VERIFIER(relu.b(cle) == lu.b(cle));
        VERIFIER(relu.n(cle) == lu.n(cle));
        VERIFIER(relu.s(cle) == lu.s(cle));
    }
    return 0;
}

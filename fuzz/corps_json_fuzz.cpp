// The account service's reply bodies: any body is read without harm; a body kept is an
// object that writes back out and reads in as itself.
#include "account/corps_json.hpp"
#include "commun.hpp"

using namespace sorvenia;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t taille) {
    const ReponseCompte r = lireReponse(200, fuzz::texte(data, taille));
    VERIFIER(r.statut == 200);
    if (r.reponse) {
        VERIFIER(r.reponse->is_object());
        const auto texte = ecrireCorps(*r.reponse);
        VERIFIER(texte.has_value());
        VERIFIER(lireReponse(200, *texte).reponse == r.reponse);
    }
    return 0;
}

// Relay addresses from the service: any text is read without harm, and an accepted one,
// written back as host and port, reads as the same host and port.
#include "commun.hpp"
#include "vpn/adresse_relais.hpp"

using namespace sorvenia;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t taille) {
    const auto adresse = Vpn::lireAdresse(fuzz::texte(data, taille));
    if (!adresse) return 0;
    VERIFIER(!adresse->hote.empty());
    for (unsigned char c : adresse->hote) VERIFIER(c > 0x20 && c != 0x7f && c != '/' && c != '@');
    const auto relu = Vpn::lireAdresse("https://" + adresse->hoteEtPort());
    VERIFIER(relu && relu->hote == adresse->hote && relu->port == adresse->port);
    return 0;
}

// The update manifest: any body is read without harm, and an accepted one names a file in
// the service's download folder, on its host, with no way out of that folder. The input is
// read twice: as the envelope the service serves (which almost never carries a good
// signature), and as the manifest's text, signed here with a key of the run so that the
// reading after the signature is explored too.
#include <cctype>
#include <vector>

#include <glib.h>
#include <nettle/eddsa.h>
#include <nlohmann/json.hpp>

#include "commun.hpp"
#include "update/manifeste.hpp"

using namespace sorvenia;

namespace {

// The scheme is compared without case and the port as a number ("08443" is port 8443 of
// the same server), as addresses do.
bool sousTelechargements(const std::string& url) {
    if (url.size() < 8) return false;
    std::string schema = url.substr(0, 8);
    for (char& c : schema) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string_view hote = "127.0.0.1:";
    std::string_view reste = std::string_view(url).substr(8);
    if (schema != "https://" || !reste.starts_with(hote)) return false;
    reste.remove_prefix(hote.size());
    while (reste.starts_with('0')) reste.remove_prefix(1);
    return reste.starts_with("8443/telechargement/");
}

struct Signeur {
    std::uint8_t privee[32] = {7, 1, 2, 3};
    std::vector<MiseAJour::CleSignature> cles{{"fuzz", {}}};
    Signeur() { ed25519_sha512_public_key(cles[0].publique.data(), privee); }

    std::string enveloppe(const std::string& texte) const {
        std::uint8_t signature[ED25519_SIGNATURE_SIZE];
        ed25519_sha512_sign(cles[0].publique.data(), privee, texte.size(),
                            reinterpret_cast<const std::uint8_t*>(texte.data()), signature);
        gchar* b = g_base64_encode(signature, sizeof signature);
        // Text that is not UTF-8 cannot travel in a JSON string: the service could not send it.
        const nlohmann::json e = {{"manifeste", texte}, {"cle", "fuzz"}, {"signature", b}};
        g_free(b);
        return e.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
};

void verifierAccepte(const MiseAJour::Manifeste& m, std::string_view base) {
    VERIFIER(MiseAJour::dansTelechargements(m.url, base));
    VERIFIER(sousTelechargements(m.url));
    for (std::string_view interdit : {"/../", "/./", "%", "?", "#", "\\", " "}) {
        VERIFIER(m.url.find(interdit) == std::string::npos);
    }
    VERIFIER(!m.url.ends_with("/..") && !m.url.ends_with("/."));
    VERIFIER(m.taille > 0 && m.taille <= MiseAJour::kTailleMax);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t taille) {
    static constexpr std::string_view kBase = "https://127.0.0.1:8443";
    const std::string corps = fuzz::texte(data, taille);
    static const Signeur signeur;
    // 2027-01-04T12:00:00Z; an input older than the build installed is refused.
    constexpr std::int64_t kMaintenant = 1799064000;
    if (const auto brut = MiseAJour::lireManifeste(corps, kBase, signeur.cles, kMaintenant, "0"); brut.manifeste) {
        verifierAccepte(*brut.manifeste, kBase);
    }
    const auto lu = MiseAJour::lireManifeste(signeur.enveloppe(corps), kBase, signeur.cles, kMaintenant, "0");
    if (lu.manifeste) {
        verifierAccepte(*lu.manifeste, kBase);
        VERIFIER(lu.manifeste->expire > kMaintenant);
        // The same text signed with a key of no list is refused before it is read.
        VERIFIER(MiseAJour::lireManifeste(signeur.enveloppe(corps), kBase, {}, kMaintenant, "0").refus ==
                 MiseAJour::Refus::cleInconnue);
    }
    if (MiseAJour::dansTelechargements(corps, kBase)) {
        VERIFIER(sousTelechargements(corps));
        VERIFIER(corps.find("/../") == std::string::npos && corps.find('%') == std::string::npos);
    }
    return 0;
}

// The update manifest: any body is read without harm, and an accepted one names a file in
// the service's download folder, on its host, with no way out of that folder.
#include <cctype>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t taille) {
    static constexpr std::string_view kBase = "https://127.0.0.1:8443";
    const std::string corps = fuzz::texte(data, taille);
    if (const auto m = MiseAJour::lireManifeste(corps, kBase)) {
        VERIFIER(MiseAJour::dansTelechargements(m->url, kBase));
        VERIFIER(sousTelechargements(m->url));
        for (std::string_view interdit : {"/../", "/./", "%", "?", "#", "\\", " "}) {
            VERIFIER(m->url.find(interdit) == std::string::npos);
        }
        VERIFIER(!m->url.ends_with("/..") && !m->url.ends_with("/."));
    }
    if (MiseAJour::dansTelechargements(corps, kBase)) {
        VERIFIER(sousTelechargements(corps));
        VERIFIER(corps.find("/../") == std::string::npos && corps.find('%') == std::string::npos);
    }
    return 0;
}

// The update manifest: any body is read without harm, and an accepted one names a file in
// the service's download folder, on its host, with no way out of that folder.
#include "commun.hpp"
#include "update/manifeste.hpp"

using namespace sorvenia;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t taille) {
    static constexpr std::string_view kBase = "https://127.0.0.1:8443";
    const std::string corps = fuzz::texte(data, taille);
    if (const auto m = MiseAJour::lireManifeste(corps, kBase)) {
        VERIFIER(MiseAJour::dansTelechargements(m->url, kBase));
        VERIFIER(m->url.starts_with("https://127.0.0.1:8443/telechargement/"));
        for (std::string_view interdit : {"/../", "/./", "%", "?", "#", "\\", " "}) {
            VERIFIER(m->url.find(interdit) == std::string::npos);
        }
        VERIFIER(!m->url.ends_with("/..") && !m->url.ends_with("/."));
    }
    if (MiseAJour::dansTelechargements(corps, kBase)) {
        VERIFIER(corps.starts_with("https://127.0.0.1:8443/telechargement/"));
        VERIFIER(corps.find("/../") == std::string::npos && corps.find('%') == std::string::npos);
    }
    return 0;
}

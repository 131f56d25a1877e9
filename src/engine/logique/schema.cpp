/*
 * Turns an internal address into a file's bytes in two stages: the address is split into one of
 * two folders and a decoded path, then that path is resolved on disk and must still lie under the
 * folder. One public call stops at the resolved path, the other goes on to read the file and pick
 * its media type. A failed check gives an empty optional, so a caller cannot tell a malformed
 * address from a missing file. Apart from the request counter, nothing changes between calls.
 */
#include "engine/logique/schema.hpp"

#include <algorithm>
#include <memory>
#include <system_error>

#include <glib.h>

namespace sorvenia {
namespace fs = std::filesystem;

namespace {

struct LibererUri {
    void operator()(GUri* uri) const { g_uri_unref(uri); }
};
struct LibererChaine {
    void operator()(gchar* texte) const { g_free(texte); }
};

}  // namespace

Schema::Schema(fs::path pages, fs::path fichiers) : pages_(std::move(pages)), fichiers_(std::move(fichiers)) {}

std::string Schema::typeMedia(const fs::path& nom) {
    std::string extension = nom.filename().extension().string();
    // `extension()` keeps the dot: "Photo.JPG" gives ".JPG", then "jpg" below. A name like ".html"
    // has no extension for the library and gets the default type.
    if (!extension.empty()) extension.erase(0, 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(g_ascii_tolower(c)); });
    static const std::pair<const char*, const char*> table[] = {
        {"html", "text/html; charset=utf-8"},
        {"js", "text/javascript; charset=utf-8"},
        {"json", "application/json"},
        {"css", "text/css"},
        {"png", "image/png"},
        {"jpg", "image/jpeg"},
        {"webp", "image/webp"},
        {"gif", "image/gif"},
        {"woff2", "font/woff2"},
        {"txt", "text/plain"},
    };
    for (const auto& [ext, type] : table) {
        if (extension == ext) return type;
    }
    return "application/octet-stream";
}

std::optional<fs::path> Schema::contenir(const fs::path& dossier, const std::string& relatif) {
    if (relatif.find('\0') != std::string::npos) return std::nullopt;
    std::error_code erreur;
    // Both sides are resolved before they are compared, since the folder may itself be reached
    // through a link. `canonical` fails on a path that does not exist, which is how a missing file
    // is refused.
    const fs::path base = fs::canonical(dossier, erreur);
    if (erreur) return std::nullopt;
    // Joined as text: `operator/` would let an absolute `relatif` replace the folder.
    const fs::path cible = fs::canonical(fs::path(base.native() + "/" + relatif), erreur);
    if (erreur) return std::nullopt;
    std::string prefixe = base.native();
    // Without the final slash, a folder "/a/pages" would also accept "/a/pages2/x". The length
    // test below refuses the folder itself.
    if (prefixe.empty() || prefixe.back() != '/') prefixe += '/';
    const std::string& chemin = cible.native();
    if (chemin.size() <= prefixe.size() || chemin.compare(0, prefixe.size(), prefixe) != 0) return std::nullopt;
    return cible;
}

namespace {

// The folder and the decoded path (with its leading "/") an address names.
struct Demande {
    const fs::path* dossier;
    std::string chemin;
};

std::optional<Demande> analyser(const std::string& adresse, const fs::path& pages, const fs::path& fichiers) {
    if (adresse.find('\0') != std::string::npos) return std::nullopt;
    // The flag keeps the path percent-encoded here, so that the single decoding below works on the
    // original text: "%2541" becomes "%41", not "A".
    std::unique_ptr<GUri, LibererUri> uri(g_uri_parse(adresse.c_str(), G_URI_FLAGS_ENCODED_PATH, nullptr));
    if (!uri) return std::nullopt;
    const char* hote = g_uri_get_host(uri.get());
    if (!hote) return std::nullopt;
    const fs::path* dossier = nullptr;
    if (std::string_view(hote) == "accueil") dossier = &pages;
    else if (std::string_view(hote) == "fichiers") dossier = &fichiers;
    else return std::nullopt;

    // Decoded exactly once; an encoded NUL or a broken escape fails.
    std::unique_ptr<gchar, LibererChaine> decode(g_uri_unescape_string(g_uri_get_path(uri.get()), nullptr));
    if (!decode) return std::nullopt;
    std::string chemin = decode.get();
    if (chemin.empty() || chemin == "/") chemin = "/index.html";
    // Callers drop the first character with `substr(1)` and count on it being the slash.
    if (chemin.front() != '/') return std::nullopt;
    return Demande{dossier, std::move(chemin)};
}

}  // namespace

std::optional<fs::path> Schema::fichier(const std::string& adresse) const {
    const std::optional<Demande> demande = analyser(adresse, pages_, fichiers_);
    if (!demande) return std::nullopt;
    return contenir(*demande->dossier, demande->chemin.substr(1));
}

std::optional<ReponseInterne> Schema::repondre(const std::string& adresse) const {
    ++demandes_;
    const std::optional<Demande> demande = analyser(adresse, pages_, fichiers_);
    if (!demande) return std::nullopt;
    const std::optional<fs::path> chemin = contenir(*demande->dossier, demande->chemin.substr(1));
    if (!chemin) return std::nullopt;
    std::error_code erreur;
    if (!fs::is_regular_file(*chemin, erreur)) return std::nullopt;
    gchar* octets = nullptr;
    gsize taille = 0;
    if (!g_file_get_contents(chemin->c_str(), &octets, &taille, nullptr)) return std::nullopt;
    // The explicit size keeps bytes that follow a NUL, common in images; the guard frees the
    // buffer even if copying it throws.
    std::unique_ptr<gchar, LibererChaine> garde(octets);
    // The media type follows the name asked for, not where a link inside the folder leads.
    return ReponseInterne{typeMedia(fs::path(demande->chemin)), std::string(octets, taille)};
}

}  // namespace sorvenia

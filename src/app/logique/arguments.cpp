#include "app/logique/arguments.hpp"

#include <memory>
#include <system_error>

#include <glib.h>

#include "history/repli_http.hpp"
#include "history/resolution.hpp"
#include "history/url.hpp"

namespace sorvenia {
namespace {

namespace fs = std::filesystem;

std::string rogner(const std::string& texte) {
    const auto debut = texte.find_first_not_of(" \t");
    if (debut == std::string::npos) return {};
    return texte.substr(debut, texte.find_last_not_of(" \t") - debut + 1);
}

std::string minuscules(std::string texte) {
    for (char& c : texte) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return texte;
}

// An address the browser can load as written. Unlike typed text, a command line may name
// the pages that have no host: "about:blank", a data URL, our own pages.
bool urlComplete(const std::string& texte) {
    const auto url = Url::analyser(texte);
    if (!url) return false;
    const std::string schema = minuscules(url->schema);
    if (schema == "http" || schema == "https" || schema == "sorvenia") return url->hote.has_value();
    return schema == "file" || schema == "about" || schema == "data";
}

std::optional<std::string> adresseFichier(const std::string& argument, const fs::path& dossier) {
    fs::path chemin(argument);
    if (chemin.is_relative()) {
        // With no known folder, exists would test the path against this process's own folder,
        // perhaps not the launch's.
        if (dossier.empty()) return std::nullopt;
        chemin = dossier / chemin;
    }
    std::error_code erreur;
    // The error_code overload doesn't throw: a path that can't be examined counts as absent.
    if (!fs::exists(chemin, erreur)) return std::nullopt;
    const std::unique_ptr<gchar, decltype(&g_free)> uri(
        g_filename_to_uri(chemin.lexically_normal().c_str(), nullptr, nullptr), &g_free);
    if (!uri) return std::nullopt;
    return std::string(uri.get());
}

}  // namespace

std::optional<std::string> adresseArgument(const std::string& argument, const fs::path& dossier,
                                           const Reglages& reglages, RepliHttp& repli) {
    const std::string texte = rogner(argument);
    if (texte.empty()) return std::nullopt;
    if (auto fichier = adresseFichier(argument, dossier)) return fichier;
    if (urlComplete(texte)) return texte;
    return resoudreSaisie(texte, reglages, repli);
}

}  // namespace sorvenia

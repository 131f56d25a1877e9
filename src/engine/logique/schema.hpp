#pragma once
// The internal "sorvenia:" scheme: which file answers an address, and with which media type.
// "sorvenia://accueil/…" serves the shipped pages, "sorvenia://fichiers/…" the user's files;
// nothing outside those two folders is ever served.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace sorvenia {

struct ReponseInterne {
    std::string typeMedia;  // the Content-Type value
    std::string contenu;    // the whole file
    // Every response is sent with status 200 and "Cache-Control: no-cache".
};

class Schema {
public:
    Schema(std::filesystem::path pages, std::filesystem::path fichiers);

    // The response to one request for `adresse` (the absolute address the engine hands us,
    // its path still percent-encoded); nothing when the request must fail.
    std::optional<ReponseInterne> repondre(const std::string& adresse) const;

    // How many requests reached `repondre` so far, answered or not: lets tests see that a
    // refused load never got this far.
    std::size_t demandes() const { return demandes_; }

    // The file that `adresse` names, after checking that it lies inside its folder.
    std::optional<std::filesystem::path> fichier(const std::string& adresse) const;

    // Content-Type for the extension of `nom`, compared in lower case.
    static std::string typeMedia(const std::filesystem::path& nom);

    // `relatif` (already decoded, without the leading "/") inside `dossier`, with symbolic
    // links and "." / ".." resolved; nothing when the result leaves the folder or does not
    // exist.
    static std::optional<std::filesystem::path> contenir(const std::filesystem::path& dossier,
                                                         const std::string& relatif);

private:
    std::filesystem::path pages_;
    std::filesystem::path fichiers_;
    mutable std::size_t demandes_ = 0;
};

}  // namespace sorvenia

#pragma once
// The choices the user asked to remember, per site and kind of request, in their own small
// file of the profile ("permissions.json"). A site is an origin: scheme, host and port, as
// "https://exemple.fr" or "http://127.0.0.1:8080" (only http and https: other pages have no
// site of their own to remember). The file is read leniently and bounded: a broken, oversized
// or hostile one reads as empty, and entries that are not a sane origin with a known kind
// and a yes or no are skipped one by one. The site changed longest ago goes first when full.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sigc++/sigc++.h>

#include "interfaces/genre_permission.hpp"

namespace sorvenia {

class PermissionsSites {
public:
    static constexpr std::size_t kMaxSites = 1000;
    static constexpr std::uintmax_t kMaxOctets = 256 * 1024;
    static constexpr std::size_t kMaxOrigine = 280;  // scheme, a 253-character host, a port

    struct Entree {
        std::string origine;
        GenrePermission genre;
        bool autorise;
        bool operator==(const Entree&) const = default;
    };

    // Reads `fichier`; an empty path keeps the choices in memory only (never written).
    explicit PermissionsSites(std::filesystem::path fichier = {});

    // The remembered choice, if any: true allowed, false blocked.
    std::optional<bool> choix(const std::string& origine, GenrePermission genre) const;
    // Records a choice and writes the file at once; an unusable origin is ignored.
    void retenir(const std::string& origine, GenrePermission genre, bool autorise);
    // Forgets a choice (the next request asks again); writes the file when it held one.
    void retirer(const std::string& origine, GenrePermission genre);

    // Every remembered choice, by site then kind.
    std::vector<Entree> liste() const;
    // The sites that hold `autorise` for `genre`.
    std::vector<std::string> origines(GenrePermission genre, bool autorise) const;
    std::size_t taille() const { return sites_.size(); }  // sites holding a choice
    const std::filesystem::path& fichier() const { return fichier_; }

    // A choice was remembered or forgotten.
    sigc::signal<void()> change;

    // "http" or "https", "://", a lower-case host (ASCII, or a bracketed IPv6 address), and a
    // port only when it is not the scheme's own.
    static bool origineValide(const std::string& origine);

private:
    void enregistrer() const;

    std::filesystem::path fichier_;
    // Origin → {kind name → allowed}, in order of last change (oldest first).
    nlohmann::ordered_json sites_ = nlohmann::ordered_json::object();
};

}  // namespace sorvenia

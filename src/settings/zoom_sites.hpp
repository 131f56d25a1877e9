#pragma once
// The zoom level chosen for each site, in its own small file of the profile ("zoom.json").
// Only levels other than 100 % are kept; the oldest change goes first when the store is full.
// The file is read leniently and bounded: a broken, oversized or hostile one reads as empty,
// and entries that are not a sane key with a level in range are skipped one by one.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>
#include <sigc++/sigc++.h>

namespace sorvenia {

class ZoomSites {
public:
    static constexpr double kMin = 0.3;
    static constexpr double kMax = 3.0;
    static constexpr std::size_t kMaxSites = 2000;
    static constexpr std::uintmax_t kMaxOctets = 256 * 1024;
    static constexpr std::size_t kMaxCle = 260;  // a host name is at most 253 characters

    // Reads `fichier`; an empty path keeps the levels in memory only (never written).
    explicit ZoomSites(std::filesystem::path fichier = {});

    // 1 (100 %) for a site without a level of its own, or an empty key.
    double niveau(const std::string& cle) const;
    // Records the level of `cle` and writes the file at once; 1 forgets the site. Levels out
    // of range are brought back into it; an empty or unusable key is ignored. Emits `change`
    // when the level differs from the one held.
    void fixer(const std::string& cle, double niveau);

    std::size_t taille() const { return niveaux_.size(); }
    const std::filesystem::path& fichier() const { return fichier_; }

    // A site's level changed (its key).
    sigc::signal<void(const std::string&)> change;

    static bool cleValide(const std::string& cle);

private:
    void enregistrer() const;

    std::filesystem::path fichier_;
    // Key → level, in order of last change (oldest first).
    nlohmann::ordered_json niveaux_ = nlohmann::ordered_json::object();
};

}  // namespace sorvenia

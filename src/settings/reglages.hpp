#pragma once
// The settings store: defaults overlaid with "parametres.json", read leniently, saved whole.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sorvenia {

struct MoteurRecherche {
    std::string id;
    std::string nom;
    std::string url;  // up to and including the query parameter's "="
};

class Reglages {
public:
    // Reads `fichier`; a missing or broken file means the defaults. `pages` is the shipped
    // pages' folder, whose "raccourcis.json" gives the home sites until the user has their
    // own; without it there are none.
    explicit Reglages(std::filesystem::path fichier, std::filesystem::path pages = {});

    static const nlohmann::json& defauts();  // an object
    static const std::vector<MoteurRecherche>& moteurs();

    bool b(const std::string& cle) const;
    std::optional<std::string> s(const std::string& cle) const;
    std::int64_t n(const std::string& cle) const;
    // A null value reads as missing and is left out of the file. Does not save.
    void poser(const std::string& cle, nlohmann::json valeur);
    // Writes the file (temporary file flushed to disk, then renamed over it).
    void enregistrer();

    std::string recherche(const std::string& texte) const;
    nlohmann::json raccourcis() const;  // always an array

    const nlohmann::json& valeurs() const { return v_; }
    const std::filesystem::path& fichier() const { return fichier_; }

private:
    std::filesystem::path fichier_;
    std::filesystem::path pages_;
    nlohmann::json v_;
    // The shipped list, read once: the address field asks for it on every key.
    mutable std::optional<nlohmann::json> raccourcisLivres_;
};

}  // namespace sorvenia

#pragma once
// The visited pages, oldest first, in "historique.jsonl" (one compact JSON object a line) and
// in memory once read. A visit costs one appended line; trims and removals rewrite the file
// atomically. One per profile; main thread only; nothing here reports an error.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sorvenia {

class Historique {
public:
    struct Entree {
        std::int64_t t = 0;  // ms since 1970 UTC
        std::string u;       // "http://…" or "https://…"
        std::string ti;      // at most 300 grapheme clusters
        friend bool operator==(const Entree&, const Entree&) = default;
    };

    // One host (with its port) of the visited addresses.
    struct Hote {
        std::string nom;      // lower case, as in the addresses ("www." kept)
        std::string adresse;  // "scheme://host/" of its latest visit
        std::uint32_t visites = 0;
        std::int64_t derniere = 0;  // its latest visit's time stamp
        friend bool operator==(const Hote&, const Hote&) = default;
    };

    // A run of visits newest first, for the history page. Each visit has a number for this
    // run, larger for later visits and never reused, so a page asked "before" the last one
    // shown neither repeats nor skips visits made or forgotten meanwhile.
    struct Page {
        std::vector<Entree> entrees;
        std::vector<std::uint64_t> numeros;  // of each visit of `entrees`
        std::optional<std::uint64_t> suite;  // where the next page starts ("avant"), if any
    };

    static constexpr std::size_t kPlafond = 20000;   // a visit beyond this trims…
    static constexpr std::size_t kGardees = 10000;   // …down to this many
    static constexpr std::size_t kTitreMax = 300;

    // The file is read at first use. `maintenantMs` gives "now" in ms since 1970 (empty: the
    // system clock).
    explicit Historique(std::filesystem::path fichier, std::function<std::int64_t()> maintenantMs = {});
    ~Historique();
    Historique(const Historique&) = delete;
    Historique& operator=(const Historique&) = delete;

    // Records a visit to an http(s) address, unless it repeats the last one. Ill-formed UTF-8
    // in either text is replaced by U+FFFD.
    void ajouter(const std::string& u, const std::string& ti);
    // Visits whose title and address hold every word of `q` (case-insensitive), newest
    // first, at most `limite`.
    std::vector<Entree> chercher(const std::string& q, std::size_t limite = 600);
    // The same as a JSON array of {"t", "u", "ti"} objects, for the history page.
    nlohmann::json chercherJson(const std::string& q, std::size_t limite = 600);
    // The visits matching `q` as `chercher` finds them, made before the visit numbered
    // `avant` (none: from the newest), at most `nombre`.
    Page page(const std::string& q, std::optional<std::uint64_t> avant, std::size_t nombre);
    // One representative visit per matching address, best first, at most `nombre`.
    std::vector<Entree> suggerer(const std::string& texte, std::size_t nombre);
    // Every host visited, most visited first, then the latest first. Made again after a
    // change only, so it may be asked on every key.
    const std::vector<Hote>& hotes();
    // Removes every visit with this time stamp and address.
    void oublier(std::int64_t t, const std::string& u);
    // Removes every visit of this address (one rewrite).
    void oublier(const std::string& u);
    // Removes every visit of the site of `u` (`Url::site`: the same host with or without
    // "www.", any path), in one rewrite.
    void oublierSite(const std::string& u);
    // Removes every visit made at or after `depuisMs` (one rewrite).
    void oublierDepuis(std::int64_t depuisMs);
    // Forgets everything and deletes the file.
    void effacer();

    // Reads the file now if it was not read yet, so that the first keystroke or visit does
    // not pay for it (some tens of ms for a full history): call it from an idle callback.
    void precharger();

    const std::filesystem::path& fichier() const { return fichier_; }

private:
    struct Etat;
    // The state, its list read from the file at first use.
    Etat& tout();
    // Writes the whole list to the file, atomically.
    void reecrire();

    std::filesystem::path fichier_;
    std::function<std::int64_t()> maintenantMs_;
    std::unique_ptr<Etat> etat_;
};

}  // namespace sorvenia

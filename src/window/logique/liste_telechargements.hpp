#pragma once
// Every download of this run and those kept from earlier ones, for the whole application:
// what the toolbar's button and the downloads panel show, display-free. It owns the names
// reserved by downloads running, keeps the list in the profile, removes the partial file of
// a download that did not finish (also those an earlier run left), and lets its observers
// redraw a running download at most every `kIntervalle`.

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sigc++/signal.h>

#include "engine/logique/telechargements.hpp"
#include "interfaces/horloge.hpp"
#include "interfaces/vivant.hpp"
#include "settings/fichier_telechargements.hpp"

namespace sorvenia {

// What the panel shows for one entry.
struct LigneTelechargement {
    std::string nom;         // the file's name
    std::string detail;      // sizes, speed and time left; size and site; or the reason
    std::optional<double> fraction;  // the progress bar, while it runs and the total is known
    bool enCours = false;
    bool ouvrir = false, afficher = false, annuler = false, reessayer = false, retirer = false;
};

class ListeTelechargements {
public:
    static constexpr std::chrono::milliseconds kIntervalle{250};

    // Reads `fichier` (none: in memory only).
    ListeTelechargements(Horloge& horloge, std::filesystem::path fichier = {});
    // At the start of the run that will own the downloads: what an earlier run left running is
    // over, its partial file goes and it reads as failed.
    void reprendre();
    ~ListeTelechargements();
    ListeTelechargements(const ListeTelechargements&) = delete;
    ListeTelechargements& operator=(const ListeTelechargements&) = delete;

    // A free name in the Downloads folder for a download about to start, reserved until it
    // ends; `liberation` gives it back (harmless once this list is gone).
    std::optional<std::filesystem::path> reserver(const std::string& nomSuggere);
    std::function<void()> liberation(const std::filesystem::path& chemin);

    // A download starts writing `partiel` for `chemin`. A retry of an entry takes that entry
    // back (its id), at the top. `annuler` stops it in the engine; it is dropped as the
    // download ends.
    std::uint64_t ajouter(const std::string& adresse, const std::filesystem::path& chemin,
                          const std::filesystem::path& partiel, std::function<void()> annuler);
    void progresser(std::uint64_t id, std::uint64_t recus, std::uint64_t total);
    void finir(std::uint64_t id);
    // Failed, or cancelled when `raison` is none.
    void echouer(std::uint64_t id, RaisonEchec raison);

    // The user's actions. `reessayer` gives the address to download again, or nothing.
    void annuler(std::uint64_t id);
    std::optional<std::string> reessayer(std::uint64_t id);
    void retirer(std::uint64_t id);
    void vider();  // all but those running
    // Quitting: every download running is stopped and its partial file removed.
    void toutArreter();

    const std::vector<EntreeTelechargement>& entrees() const { return entrees_; }  // newest first
    const EntreeTelechargement* entree(std::uint64_t id) const;
    std::size_t enCours() const;
    // How far the running downloads are, together; none when none runs or no total is known.
    std::optional<double> progression() const;
    // Bytes per second over the last seconds; none before it can tell.
    std::optional<double> vitesse(std::uint64_t id) const;
    LigneTelechargement ligne(const EntreeTelechargement& e) const;
    Vivant::Temoin temoin() const { return vivant_.temoin(); }

    // Something to show: an entry changed (its id), or the list itself (0). A running
    // download's progress comes at most every `kIntervalle`.
    sigc::signal<void(std::uint64_t)> change;

private:
    struct Suivi;
    EntreeTelechargement* trouver(std::uint64_t id);
    void terminer(EntreeTelechargement& e, EtatTelechargement etat, RaisonEchec raison);
    void enregistrer() const;
    void signaler(std::uint64_t id);

    Horloge& horloge_;
    std::filesystem::path fichier_;
    std::vector<EntreeTelechargement> entrees_;
    std::map<std::uint64_t, std::unique_ptr<Suivi>> suivis_;  // those running
    std::map<std::string, std::uint64_t> relances_;  // address → the entry a retry takes back
    std::uint64_t prochain_ = 1;
    ReservationsTelechargements reservations_;
    Vivant vivant_;
};

// Removes what the engine writes while a download runs under `partiel`.
void supprimerPartiel(const std::filesystem::path& partiel);

}  // namespace sorvenia

#pragma once
// What an update left in the versions folder, one "key value" a line, written whole:
//
//   actuelle 1.4.0        the version the stable path leads to
//   precedente 1.4.0      kept until the one on trial has started well
//   essai 1.5.0           installed beside it and started once, not yet known to work
//   processus 4321        the trial's process (0 until it is known)
//   echeance 1767520000   when the trial fails without news (seconds since the epoch)
//   refusee 1.5.0         a version that failed its trial, never tried again
//   annonce 1.4.0         the version gone back to, still to be told to the user
//
// A broken file (unknown value, not a version, oversized) reads as none: the stable path
// stays the truth, and a start without a state file finds a working browser there.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "update/disque.hpp"

namespace sorvenia::MiseAJour {

struct EtatVersions {
    std::string actuelle;
    std::string precedente;
    std::string essai;
    std::int64_t processus = 0;
    std::int64_t echeance = 0;
    std::string refusee;
    std::string annonce;

    bool operator==(const EtatVersions&) const = default;
};

// Dot-separated runs of digits, and so a plain folder name.
bool versionValide(const std::string& version);

std::optional<EtatVersions> analyserEtat(const std::string& texte);
std::string texteEtat(const EtatVersions& etat);

std::filesystem::path fichierEtat(const std::filesystem::path& versions);
std::optional<EtatVersions> lireEtat(const std::filesystem::path& versions);
bool ecrireEtat(const std::filesystem::path& versions, const EtatVersions& etat, Disque& disque);

// The health mark, a file of its own so that the version on trial never writes the state
// its watcher writes: "1.5.0 en bonne santé".
std::filesystem::path fichierSante(const std::filesystem::path& versions);
std::optional<std::string> versionEnBonneSante(const std::filesystem::path& versions);
bool ecrireSante(const std::filesystem::path& versions, const std::string& version, Disque& disque);

}  // namespace sorvenia::MiseAJour

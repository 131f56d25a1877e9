#pragma once
// At start, before the interface: what an update left is finished or undone, and a newer
// version installed beside the one in use is started on trial and watched. The stable path
// leads to the version in use until the new one has shown its first window and loaded its
// first page; then one rename of a link makes it the version in use, and only then is the
// previous one removed. A trial that ends, or stays silent past its deadline, leaves the
// previous version in place and tells the user once.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "interfaces/horloge.hpp"
#include "update/disque.hpp"
#include "update/installation.hpp"

namespace sorvenia::MiseAJour {

inline constexpr std::chrono::seconds kDelaiEssai{60};

// The processes a trial is made of, behind a seam so that tests play the new version.
class Processus {
public:
    virtual ~Processus() = default;
    // Starts `executable` with `arguments`; its process number, 0 when it could not start.
    virtual std::int64_t lancer(const std::filesystem::path& executable, const std::vector<std::string>& arguments) = 0;
    // Whether `numero` still runs `executable` (a reused number is someone else's).
    virtual bool vivant(std::int64_t numero, const std::filesystem::path& executable) = 0;
    // Asks it to end, then ends it.
    virtual void arreter(std::int64_t numero) = 0;
    // This process becomes `executable`; back only when that failed.
    virtual void remplacer(const std::filesystem::path& executable, const std::vector<std::string>& arguments) = 0;
    // A short pause between two looks at the trial.
    virtual void patienter() = 0;
};
Processus& processusReels();

struct Demarrage {
    bool continuer = true;  // false: the version on trial carries this launch on, this process ends
    bool enEssai = false;   // this process is on trial: it reports health once its first page is loaded
    std::string retour;     // the version gone back to, still to be told to the user
};

// `arguments`: the command line after the program's name, handed to the version on trial.
Demarrage demarrer(const Disposition& d, const std::vector<std::string>& arguments, const Horloge& horloge,
                   Processus& processus, Disque& disque);

// The version on trial has shown its window and loaded its first page.
bool signalerSante(const Disposition& d, Disque& disque);
// The return was told.
void oublierRetour(const Disposition& d, Disque& disque);
// A version that failed its trial here, never to be downloaded again; empty when none.
std::string versionRefusee(const Disposition& d);

}  // namespace sorvenia::MiseAJour

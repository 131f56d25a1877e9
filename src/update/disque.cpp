/*
 * Runs each file step of a version swap as one call and reports only whether it worked; the cause
 * of a failure is dropped.
 */
#include "update/disque.hpp"

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#include "settings/fichier_atomique.hpp"

namespace sorvenia::MiseAJour {
namespace fs = std::filesystem;

bool Disque::ecrire(const fs::path& fichier, const std::string& texte) { return ecrireAtomique(fichier, texte); }

// symlink fails on a name already taken, so an existing link is never overwritten here.
bool Disque::lier(const fs::path& lien, const fs::path& cible) { return ::symlink(cible.c_str(), lien.c_str()) == 0; }

bool Disque::renommer(const fs::path& de, const fs::path& vers) { return ::rename(de.c_str(), vers.c_str()) == 0; }

bool Disque::echanger(const fs::path& a, const fs::path& b) {
    return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
}

bool Disque::supprimer(const fs::path& chemin) {
    std::error_code e;
    fs::remove_all(chemin, e);
    return !e;
}

Disque& disqueReel() {
    static Disque disque;
    return disque;
}

}  // namespace sorvenia::MiseAJour

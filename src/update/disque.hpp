#pragma once
// The file operations an update's swap is made of, behind a seam: tests stop the sequence
// after any one of them (as a kill would) or make one fail (as a full disk does).

#include <filesystem>
#include <string>

namespace sorvenia::MiseAJour {

class Disque {
public:
    virtual ~Disque() = default;
    // Each is true once done; false with nothing changed but a partial temporary file removed.
    virtual bool ecrire(const std::filesystem::path& fichier, const std::string& texte);  // whole, never torn
    virtual bool lier(const std::filesystem::path& lien, const std::filesystem::path& cible);  // a new symbolic link
    virtual bool renommer(const std::filesystem::path& de, const std::filesystem::path& vers);  // rename(2)
    // Swaps two names in one step (a folder and a link), where the file system allows it.
    virtual bool echanger(const std::filesystem::path& a, const std::filesystem::path& b);
    virtual bool supprimer(const std::filesystem::path& chemin);  // a whole tree; a missing one is fine
};

Disque& disqueReel();

}  // namespace sorvenia::MiseAJour

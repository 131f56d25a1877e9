#pragma once
// ZIP archives made at test time with libarchive's writer, hostile ones included: names that
// climb out, absolute names, links, device entries, duplicates, large runs of zeros.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sorvenia::test {

struct EntreeZip {
    enum class Type { fichier, dossier, lien, lienDur, peripherique };
    std::string nom;
    Type type = Type::fichier;
    std::string contenu;     // a file's bytes, a link's target
    std::uint64_t zeros = 0;  // a file of that many zero bytes instead of `contenu`
};

// Writes the entries, in order, as given (no name is cleaned). A device entry is written as a
// file whose central-directory mode is then changed to a character device, as a crafted
// archive would carry it.
void ecrireZip(const std::filesystem::path& zip, const std::vector<EntreeZip>& entrees);

// The entries of an installed application folder named `nom`, with `executable` as the
// executable's bytes.
std::vector<EntreeZip> dossierApplicationZip(const std::string& nom, const std::string& executable);

// The files, folders and links under `dossier`, named under a top folder `nom`.
std::vector<EntreeZip> entreesDuDossier(const std::filesystem::path& dossier, const std::string& nom);

// Writes a file, creating its folders.
void poser(const std::filesystem::path& fichier, const std::string& octets);

// Every regular file, link and folder under `dossier`, as sorted relative paths.
std::vector<std::string> inventaire(const std::filesystem::path& dossier);

}  // namespace sorvenia::test

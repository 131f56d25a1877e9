/*
 * Builds ZIP files for tests from a plain list of entries, and makes such lists from a fixed
 * application layout or from a folder on disk. The writer streams entries through libarchive in
 * list order, then reopens the closed file to patch the ones meant to be devices. The folder route
 * depends on the listing function, whose sorted names and trailing link mark decide the order and
 * type of the entries.
 */
#include "support/zip_fabrique.hpp"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>

#include "support/dossier_temp.hpp"

namespace sorvenia::test {
namespace fs = std::filesystem;
namespace {

// Patches the finished archive in place: it walks the central-directory signatures, compares the
// name stored after each fixed header, and rewrites the mode of the first match. File size and
// offsets stay the same, so nothing else needs adjusting.
void devenirPeripherique(const fs::path& zip, const std::string& nom) {
    std::string octets = DossierTemp::lire(zip);
    const std::string signature("PK\x01\x02", 4);
    for (std::size_t i = octets.find(signature); i != std::string::npos; i = octets.find(signature, i + 4)) {
        // The fixed part of a central header is 46 bytes; with less than that left, reading the
        // fields would run past the end.
        if (i + 46 > octets.size()) break;
        const auto u16 = [&](std::size_t at) {
            // ZIP integers are little-endian. The unsigned char cast stops bytes from 0x80 up
            // being sign-extended: 0x90 0x01 must give 0x0190, or 400.
            return static_cast<unsigned>(static_cast<unsigned char>(octets[at])) |
                   (static_cast<unsigned>(static_cast<unsigned char>(octets[at + 1])) << 8);
        };
        const unsigned longueur = u16(i + 28);
        // The stored length takes part in the comparison, so looking for "a" does not match an
        // entry named "ab".
        if (octets.compare(i + 46, longueur, nom) != 0) continue;
        const unsigned mode = S_IFCHR | 0644;
        octets[i + 5] = 3;  // made on Unix: the mode is read from the high half below
        // The mode is 0x2000 | 0x01A4 = 0x21A4, stored low byte first: 0xA4 here, 0x21 in the next
        // byte.
        octets[i + 40] = static_cast<char>(mode & 0xff);
        octets[i + 41] = static_cast<char>((mode >> 8) & 0xff);
        DossierTemp::ecrire(zip, octets);
        return;
    }
    throw std::runtime_error("entrée absente du répertoire central : " + nom);
}

}  // namespace

void ecrireZip(const fs::path& zip, const std::vector<EntreeZip>& entrees) {
    fs::create_directories(zip.parent_path());
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    if (archive_write_open_filename(a, zip.c_str()) != ARCHIVE_OK) {
        throw std::runtime_error(archive_error_string(a));
    }
    // Kept until the archive is closed, because the central directory to patch does not exist
    // before then.
    std::vector<std::string> peripheriques;
    const std::vector<char> zeros(1 << 20, 0);
    for (const auto& e : entrees) {
        archive_entry* entree = archive_entry_new();
        archive_entry_set_pathname(entree, e.nom.c_str());
        archive_entry_set_mtime(entree, 1700000000, 0);
        switch (e.type) {
            case EntreeZip::Type::dossier:
                archive_entry_set_filetype(entree, AE_IFDIR);
                archive_entry_set_perm(entree, 0755);
                break;
            case EntreeZip::Type::lien:
                archive_entry_set_filetype(entree, AE_IFLNK);
                archive_entry_set_perm(entree, 0777);
                archive_entry_set_symlink(entree, e.contenu.c_str());
                break;
            case EntreeZip::Type::lienDur:
                archive_entry_set_filetype(entree, AE_IFREG);
                archive_entry_set_perm(entree, 0644);
                archive_entry_set_hardlink(entree, e.contenu.c_str());
                archive_entry_set_size(entree, 0);
                break;
            // Written first as an ordinary file with its body; only the central directory is
            // changed afterwards.
            case EntreeZip::Type::peripherique:
                peripheriques.push_back(e.nom);
                [[fallthrough]];
            case EntreeZip::Type::fichier:
                archive_entry_set_filetype(entree, AE_IFREG);
                archive_entry_set_perm(entree, 0755);
                // Must equal the number of bytes written below. A non-zero `zeros` wins over
                // `contenu` in both places.
                archive_entry_set_size(entree, static_cast<la_int64_t>(e.zeros ? e.zeros : e.contenu.size()));
                break;
        }
        // libarchive's failure codes are lower than ARCHIVE_WARN, so an entry accepted with a mere
        // warning goes through.
        if (archive_write_header(a, entree) < ARCHIVE_WARN) {
            throw std::runtime_error(std::string("en-tête refusé : ") + archive_error_string(a));
        }
        if (e.type == EntreeZip::Type::fichier || e.type == EntreeZip::Type::peripherique) {
            if (e.zeros) {
                for (std::uint64_t reste = e.zeros; reste > 0;) {
                    // One 1 MiB buffer serves any size: 2.5 MiB of zeros goes out as two full
                    // blocks and one of 512 KiB.
                    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(reste, zeros.size()));
                    archive_write_data(a, zeros.data(), n);
                    reste -= n;
                }
            } else {
                archive_write_data(a, e.contenu.data(), e.contenu.size());
            }
        }
        archive_entry_free(entree);
    }
    // Closing writes the central directory, so the patching has to come after it.
    archive_write_close(a);
    archive_write_free(a);
    for (const auto& nom : peripheriques) devenirPeripherique(zip, nom);
}

std::vector<EntreeZip> dossierApplicationZip(const std::string& nom, const std::string& executable) {
    using T = EntreeZip::Type;
    return {
        {nom + "/", T::dossier},
        {nom + "/bin/", T::dossier},
        {nom + "/bin/sorvenia", T::fichier, executable},
        {nom + "/share/", T::dossier},
        {nom + "/share/sorvenia/", T::dossier},
        {nom + "/share/sorvenia/dossier-application", T::fichier, "SORVENIA 99.0.0\n"},
        {nom + "/share/sorvenia/accueil/", T::dossier},
        {nom + "/share/sorvenia/accueil/index.html", T::fichier, "<!doctype html><title>Accueil</title>"},
    };
}

std::vector<EntreeZip> entreesDuDossier(const fs::path& dossier, const std::string& nom) {
    std::vector<EntreeZip> entrees{{nom + "/", EntreeZip::Type::dossier}};
    // Sorted order puts a folder before its contents, since "bin" sorts before "bin/sorvenia".
    for (const auto& chemin : inventaire(dossier)) {
        const bool lien = !chemin.empty() && chemin.back() == '@';
        // The final "@" is the listing's mark for a link, not part of the path: "lib@" becomes
        // "lib".
        const fs::path relatif = lien ? chemin.substr(0, chemin.size() - 1) : chemin;
        const fs::path plein = dossier / relatif;
        const std::string n = nom + "/" + relatif.string();
        // Tested before the folder case because is_directory follows links and would take a link
        // to a folder for a folder.
        if (lien) {
            entrees.push_back({n, EntreeZip::Type::lien, fs::read_symlink(plein).string()});
        } else if (fs::is_directory(plein)) {
            entrees.push_back({n + "/", EntreeZip::Type::dossier});
        } else {
            entrees.push_back({n, EntreeZip::Type::fichier, DossierTemp::lire(plein)});
        }
    }
    return entrees;
}

void poser(const fs::path& fichier, const std::string& octets) {
    fs::create_directories(fichier.parent_path());
    DossierTemp::ecrire(fichier, octets);
}

std::vector<std::string> inventaire(const fs::path& dossier) {
    std::vector<std::string> noms;
    std::error_code e;
    // Looks at the path itself without following a link; a missing folder gives an empty list
    // rather than an error.
    if (!fs::exists(fs::symlink_status(dossier, e))) return noms;
    // Links to folders are not entered, which is the iterator's default. An error ends the walk
    // without throwing, and the names gathered so far are returned.
    for (auto it = fs::recursive_directory_iterator(dossier, e); !e && it != fs::recursive_directory_iterator();
         it.increment(e)) {
        noms.push_back(fs::relative(it->path(), dossier).string() + (it->is_symlink() ? "@" : ""));
    }
    std::sort(noms.begin(), noms.end());
    return noms;
}

}  // namespace sorvenia::test

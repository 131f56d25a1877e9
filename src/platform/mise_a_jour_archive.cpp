/*
 * Unpacks a ZIP through two libarchive handles, one reading the archive and one writing to disk,
 * passing one entry at a time from the first to the second. An entry's name, kind, link target and
 * declared size are checked before its header reaches the disk, and its bytes are counted again
 * while they are copied. The names and links met so far are remembered for the length of one call,
 * so each entry is judged against those that came before it in the archive.
 */
#include "platform/mise_a_jour_archive.hpp"

#include <memory>
#include <set>
#include <string>

#include <archive.h>
#include <archive_entry.h>

#include "update/chemin_archive.hpp"

namespace sorvenia::MiseAJour {
namespace fs = std::filesystem;
namespace {

struct FermerLecture {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct FermerEcriture {
    void operator()(archive* a) const { archive_write_free(a); }
};

// Tests each parent of `chemin`, but not `chemin` itself, against the links already unpacked. With
// a link `a/b` and the path `a/b/c`, the prefixes tried are `a`, then `a/b`, which matches. The
// path `a/b` alone gives false and is left to the duplicate check.
bool sousUnLien(const fs::path& chemin, const std::set<fs::path>& liens) {
    fs::path prefixe;
    for (const auto& partie : chemin) {
        if (!prefixe.empty() && liens.count(prefixe)) return true;
        prefixe /= partie;
    }
    return false;
}

}  // namespace

Depaquetage depaqueter(const fs::path& archivePath, const fs::path& destination, const Limites& limites) {
    std::error_code erreur;
    // Without symbolic links of its own, so that libarchive's check of every component of the
    // joined path only ever meets links the archive made.
    const fs::path racine = fs::canonical(destination, erreur);
    if (erreur) return Depaquetage::ecriture;

    std::unique_ptr<archive, FermerLecture> lecture(archive_read_new());
    archive_read_support_format_zip(lecture.get());
    if (archive_read_open_filename(lecture.get(), archivePath.c_str(), 1 << 16) != ARCHIVE_OK) {
        return Depaquetage::illisible;
    }
    std::unique_ptr<archive, FermerEcriture> ecriture(archive_write_disk_new());
    // Absolute names are refused by our own check before joining; the joined path is absolute
    // by construction, which is why the flag against absolute paths cannot be passed here.
    archive_write_disk_set_options(ecriture.get(), ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NODOTDOT |
                                                       ARCHIVE_EXTRACT_NO_OVERWRITE | ARCHIVE_EXTRACT_PERM |
                                                       ARCHIVE_EXTRACT_TIME);

    std::set<fs::path> vus;
    std::set<fs::path> liens;
    std::uint64_t total = 0;
    std::size_t entrees = 0;
    archive_entry* entree = nullptr;
    while (true) {
        const int r = archive_read_next_header(lecture.get(), &entree);
        if (r == ARCHIVE_EOF) break;
        // Libarchive's codes go down as things get worse: a warning still yields a usable entry,
        // anything lower ends the unpacking.
        if (r < ARCHIVE_WARN) return Depaquetage::illisible;
        if (++entrees > limites.entrees) return Depaquetage::tropGros;

        const char* nom = archive_entry_pathname(entree);
        const auto chemin = cheminEntree(nom ? nom : "");
        // The insertion records the path and detects a second entry of the same name in one step.
        if (!chemin || !vus.insert(*chemin).second || sousUnLien(*chemin, liens)) return Depaquetage::entreeRefusee;
        if (archive_entry_hardlink(entree)) return Depaquetage::entreeRefusee;
        switch (archive_entry_filetype(entree)) {
            case AE_IFREG:
            case AE_IFDIR:
                break;
            case AE_IFLNK: {
                const char* cible = archive_entry_symlink(entree);
                if (!cible || !lienInterieur(*chemin, cible)) return Depaquetage::entreeRefusee;
                liens.insert(*chemin);
                break;
            }
            default:
                return Depaquetage::entreeRefusee;
        }
        // `total` is at most `limites.octets` here, so the subtraction cannot wrap: with a limit
        // of 100 and 70 bytes already counted, a declared size of 31 is refused and 30 goes on. An
        // entry that declares no size is left to the count made while copying.
        if (archive_entry_size_is_set(entree) && archive_entry_size(entree) > 0 &&
            static_cast<std::uint64_t>(archive_entry_size(entree)) > limites.octets - total) {
            return Depaquetage::tropGros;
        }
        // Plain permissions only: no set-id bits, nobody else may write.
        archive_entry_set_perm(entree, archive_entry_perm(entree) & 0755);
        archive_entry_set_pathname(entree, (racine / *chemin).c_str());
        if (archive_write_header(ecriture.get(), entree) < ARCHIVE_WARN) return Depaquetage::ecriture;
        if (archive_entry_filetype(entree) == AE_IFREG) {
            const void* bloc = nullptr;
            size_t taille = 0;
            la_int64_t position = 0;
            while (true) {
                const int d = archive_read_data_block(lecture.get(), &bloc, &taille, &position);
                if (d == ARCHIVE_EOF) break;
                if (d < ARCHIVE_WARN) return Depaquetage::illisible;
                // Counted as read, whatever the header declared.
                total += taille;
                if (total > limites.octets) return Depaquetage::tropGros;
                if (archive_write_data_block(ecriture.get(), bloc, taille, position) < ARCHIVE_WARN) {
                    return Depaquetage::ecriture;
                }
            }
        }
        if (archive_write_finish_entry(ecriture.get()) < ARCHIVE_WARN) return Depaquetage::ecriture;
    }
    // Closing is when libarchive applies the permissions and times it held back for folders, so it
    // can still fail after all entries went through.
    return archive_write_close(ecriture.get()) < ARCHIVE_WARN ? Depaquetage::ecriture : Depaquetage::fait;
}

}  // namespace sorvenia::MiseAJour

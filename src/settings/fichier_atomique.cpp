/*
 * Writes whole files and reads them back into strings through POSIX descriptors. The atomic write
 * fills and syncs a sibling temporary file, renames it over the target, then syncs the folder, so
 * a reader opening the target finds the old content or the new. Failures come back as false or
 * nothing, without a reason.
 */
#include "settings/fichier_atomique.hpp"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvenia {
namespace {

bool toutEcrire(int fd, std::string_view octets) {
    while (!octets.empty()) {
        // May take only part: of 10 octets with n = 4, the next turn sends the other 6.
        const ssize_t n = ::write(fd, octets.data(), octets.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        octets.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void synchroniserDossier(const std::filesystem::path& dossier) {
    // A bare file name has an empty parent path: the current directory is meant.
    const int fd = ::open(dossier.empty() ? "." : dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool ecrireAtomique(const std::filesystem::path& fichier, std::string_view octets) {
    std::filesystem::path temporaire = fichier;
    // Same folder, since rename cannot cross filesystems.
    temporaire += ".tmp";
    const int fd = ::open(temporaire.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = toutEcrire(fd, octets) && ::fsync(fd) == 0;
    // close stands first so that it runs even when the write already failed.
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temporaire.c_str(), fichier.c_str()) == 0;
    if (!ok) {
        ::unlink(temporaire.c_str());
        return false;
    }
    synchroniserDossier(fichier.parent_path());
    return true;
}

std::optional<std::string> lireBorne(const std::filesystem::path& fichier, std::uintmax_t maxOctets) {
    std::error_code erreur;
    const auto taille = std::filesystem::file_size(fichier, erreur);
    if (erreur || taille > maxOctets) return std::nullopt;
    auto octets = lireTout(fichier);
    if (!octets || octets->size() > maxOctets) return std::nullopt;  // grown since
    return octets;
}

std::optional<std::string> lireTout(const std::filesystem::path& fichier) {
    const int fd = ::open(fichier.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat etat {};
    if (::fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string octets;
    // Only a hint: the loop reads until end of file, whatever the size was.
    octets.reserve(static_cast<std::size_t>(etat.st_size));
    char tampon[65536];
    for (;;) {
        const ssize_t n = ::read(fd, tampon, sizeof tampon);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        octets.append(tampon, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return octets;
}

// Truncates in place, with no temporary file or sync: an interrupted write leaves partial content.
bool ecrireDirect(const std::filesystem::path& fichier, std::string_view octets) {
    const int fd = ::open(fichier.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const bool ok = toutEcrire(fd, octets);
    return (::close(fd) == 0) && ok;
}

}  // namespace sorvenia

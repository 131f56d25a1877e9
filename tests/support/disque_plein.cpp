/*
 * Mounts a one-megabyte tmpfs over the folder, then writes a filler file until the kernel refuses
 * one more byte. A refused mount raises no exception: monte() stays false and the destructor then
 * unmounts nothing.
 */
#include "support/disque_plein.hpp"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace sorvenia::test {
namespace fs = std::filesystem;

namespace {
constexpr const char* kRemplissage = "remplissage";
}

std::string DisquePlein::impossible() {
    std::error_code e1, e2;
    const auto nous = fs::read_symlink("/proc/self/ns/mnt", e1);
    const auto init = fs::read_symlink("/proc/1/ns/mnt", e2);
    // Unreadable for pid 1 means another user's process: not our namespace either way.
    if (e1) return "namespace de montage illisible";
    // The same link target for us and for pid 1 means that we share its mount namespace, where
    // other processes would see the mount.
    if (!e2 && nous == init) return "pas de namespace de montage à soi (lancer sous scripts/isole.sh)";
    return {};
}

DisquePlein::DisquePlein(fs::path dossier) : dossier_(std::move(dossier)) {
    if (!impossible().empty()) return;
    if (mount("sorvenia-test", dossier_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m,mode=0700") != 0) return;
    monte_ = true;
    const int fd = open((dossier_ / kRemplissage).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const std::vector<char> bloc(4096, 'x');
    while (write(fd, bloc.data(), bloc.size()) > 0) {
    }
    // What a page cannot take, a byte may.
    while (write(fd, bloc.data(), 1) > 0) {
    }
    close(fd);
}

DisquePlein::~DisquePlein() {
    // MNT_DETACH takes the mount out of the tree at once, even while a file in it is still open.
    if (monte_) umount2(dossier_.c_str(), MNT_DETACH);
}

void DisquePlein::liberer() {
    std::error_code ignore;
    fs::remove(dossier_ / kRemplissage, ignore);
}

}  // namespace sorvenia::test

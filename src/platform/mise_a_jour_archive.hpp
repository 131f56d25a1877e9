#pragma once
// Unpacking an update archive (ZIP) into the staging folder, and nowhere else. Blocking: run
// it off the main thread.

#include <cstdint>
#include <filesystem>

namespace sorvenia::MiseAJour {

struct Limites {
    std::uint64_t octets = std::uint64_t{1} << 30;  // unpacked bytes in all
    std::size_t entrees = 100000;
};

enum class Depaquetage {
    fait,
    illisible,      // not a ZIP archive, or cut short
    entreeRefusee,  // a name outside, a link leading out, a hard link, a device, a duplicate
    tropGros,       // past a limit, declared or real
    ecriture,       // the disk refused
};

// Writes the archive's regular files, folders and inward symbolic links under `destination`
// (an existing folder). Stops at the first refused entry; what was written stays for the
// caller to remove.
Depaquetage depaqueter(const std::filesystem::path& archive, const std::filesystem::path& destination,
                       const Limites& limites = {});

}  // namespace sorvenia::MiseAJour

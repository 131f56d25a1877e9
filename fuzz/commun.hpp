#pragma once
// What the fuzz targets share: the input as text, a private temporary folder for the run,
// and a check that stops the run loudly (the fuzzer keeps the input that tripped it).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdlib.h>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace sorvenia::fuzz {

inline std::string texte(const std::uint8_t* data, std::size_t taille) {
    return std::string(reinterpret_cast<const char*>(data), taille);
}

// The input cut at its first line feed: what comes before, what comes after (empty when none).
inline std::pair<std::string, std::string> couper(const std::string& s) {
    const auto i = s.find('\n');
    if (i == std::string::npos) return {s, {}};
    return {s.substr(0, i), s.substr(i + 1)};
}

// One folder per process, removed when it exits; every application folder points into it so
// that a target never reads or writes the user's own files. In memory when the system offers
// it: the stores flush each save to disk, which would otherwise set the pace.
inline const std::filesystem::path& dossier() {
    static const std::filesystem::path chemin = [] {
        std::error_code ec;
        // The fuzzer leaves through _Exit, past atexit: scripts/fuzz.sh gives a folder of its
        // own that it removes afterwards.
        const char* impose = std::getenv("SORVENIA_FUZZ_DOSSIER");
        const std::filesystem::path base = impose && *impose ? std::filesystem::path(impose)
                                         : std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string modele = (base / "sorvenia-fuzz-XXXXXX").string();
        if (!::mkdtemp(modele.data())) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(dossier(), ec);
        });
        return std::filesystem::path(modele);
    }();
    return chemin;
}

inline void ecrire(const std::filesystem::path& fichier, std::string_view octets) {
    std::FILE* f = std::fopen(fichier.c_str(), "wb");
    if (!f) std::abort();
    if (!octets.empty() && std::fwrite(octets.data(), 1, octets.size(), f) != octets.size()) std::abort();
    std::fclose(f);
}

[[noreturn]] inline void echec(const char* quoi) {
    std::fprintf(stderr, "property broken: %s\n", quoi);
    std::abort();
}

}  // namespace sorvenia::fuzz

#define VERIFIER(condition) \
    do { if (!(condition)) ::sorvenia::fuzz::echec(#condition); } while (0)

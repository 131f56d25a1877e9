#pragma once
// The update's two requests, asynchronous on the main loop through one process-wide session
// (system trust store, no token, no special header). Completions run on the main thread.
// Both are bounded while they are read, and follow a redirection only within `origine`, the
// service's own scheme, host and port.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace sorvenia::MiseAJour {

// The body of a 2xx answer to a GET (at most 1 MiB, within `delai`), or none.
void lire(const std::string& url, const std::string& origine, std::function<void(std::optional<std::string>)> fin,
          std::chrono::milliseconds delai = std::chrono::minutes(1));

// A GET written to `fichier` (replaced); true when a 2xx answer of exactly `taille` bytes
// arrived within `delai`. The download stops as soon as it would go past that size.
void telecharger(const std::string& url, const std::string& origine, std::uint64_t taille,
                 const std::filesystem::path& fichier, std::function<void(bool)> fin,
                 std::chrono::milliseconds delai = std::chrono::hours(1));

// Runs `travail` on a worker thread, then `fin` on the main thread.
void enArrierePlan(std::function<void()> travail, std::function<void()> fin);

}  // namespace sorvenia::MiseAJour

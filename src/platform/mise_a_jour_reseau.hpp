#pragma once
// The update's two requests, asynchronous on the main loop through one process-wide session
// (system trust store, no token, no special header). Completions run on the main thread.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace sorvenia::MiseAJour {

// The body of a GET (at most 1 MiB), or none when no answer came; the status is not looked at.
void lire(const std::string& url, std::function<void(std::optional<std::string>)> fin);

// A GET written to `fichier` (replaced); true when a 2xx answer arrived whole.
void telecharger(const std::string& url, const std::filesystem::path& fichier, std::function<void(bool)> fin);

// Runs `travail` on a worker thread, then `fin` on the main thread.
void enArrierePlan(std::function<void()> travail, std::function<void()> fin);

}  // namespace sorvenia::MiseAJour

#pragma once
// A downloaded file handed to the desktop, only ever on the user's click: opened with the
// application the desktop chose for its type, or shown selected in the file manager.

#include <filesystem>
#include <functional>

namespace sorvenia {

void ouvrirFichier(const std::filesystem::path& chemin);
// Asks the desktop's file manager (org.freedesktop.FileManager1.ShowItems on the session bus)
// to show the file; when none answers, opens its folder. `fin` tells which was done (true:
// the file manager answered), once, later.
void afficherDansDossier(const std::filesystem::path& chemin, std::function<void(bool)> fin = {});

}  // namespace sorvenia

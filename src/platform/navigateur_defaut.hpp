#pragma once
// Makes this application the desktop's default web browser, through our desktop entry.

#include <string>

namespace sorvenia {

enum class Defaut {
    fait,
    sansEntree,  // no desktop entry of ours is installed (as when run from the build tree)
    refuse,      // the desktop would not record it
};

// Asks for "http" and "https" addresses to open here. Synchronous and quick: it writes the
// user's association file.
Defaut devenirNavigateurParDefaut();

}  // namespace sorvenia

#pragma once
// Makes this application the desktop's default web browser, through our desktop entry.

#include "interfaces/navigateur_defaut.hpp"

namespace sorvenia {

// Asks for "http" and "https" addresses to open here. Synchronous and quick: it writes the
// user's association file.
Defaut devenirNavigateurParDefaut();

}  // namespace sorvenia

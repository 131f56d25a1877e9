#pragma once
// How the desktop took the request to make this application its default web browser. The
// request itself belongs to the platform layer; windows get it through their page actions.

namespace sorvenia {

enum class Defaut {
    fait,
    sansEntree,  // no desktop entry of ours is installed (as when run from the build tree)
    refuse,      // the desktop would not record it
};

}  // namespace sorvenia

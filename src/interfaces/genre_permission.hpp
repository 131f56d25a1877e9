#pragma once
// What a page may ask the user to allow. One request may ask for several (camera and
// microphone at once).

#include <optional>
#include <string_view>

namespace sorvenia {

enum class GenrePermission {
    camera,
    micro,
    ecran,          // screen sharing
    position,
    notifications,
    pointeur,       // pointer lock
    clesMedia,      // a media key system (protected video)
    pressePapiers,  // reading the clipboard
    appareils,      // the names of the cameras and microphones
    donneesSite,    // its storage while embedded in another site
};

inline constexpr GenrePermission kGenresPermission[] = {
    GenrePermission::camera,        GenrePermission::micro,    GenrePermission::ecran,
    GenrePermission::position,      GenrePermission::notifications, GenrePermission::pointeur,
    GenrePermission::clesMedia,     GenrePermission::pressePapiers, GenrePermission::appareils,
    GenrePermission::donneesSite,
};

// The name kept in the profile and used by the pages; stable across versions.
constexpr std::string_view nomGenre(GenrePermission g) {
    switch (g) {
        case GenrePermission::camera: return "camera";
        case GenrePermission::micro: return "micro";
        case GenrePermission::ecran: return "ecran";
        case GenrePermission::position: return "position";
        case GenrePermission::notifications: return "notifications";
        case GenrePermission::pointeur: return "pointeur";
        case GenrePermission::clesMedia: return "cles-media";
        case GenrePermission::pressePapiers: return "presse-papiers";
        case GenrePermission::appareils: return "appareils";
        case GenrePermission::donneesSite: return "donnees-site";
    }
    return "";
}

constexpr std::optional<GenrePermission> genreNomme(std::string_view nom) {
    for (GenrePermission g : kGenresPermission) {
        if (nomGenre(g) == nom) return g;
    }
    return std::nullopt;
}

}  // namespace sorvenia

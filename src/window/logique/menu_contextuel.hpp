#pragma once
// Which items the page's context menu shows, in French, for what was under the pointer: the
// browser's own items for links, images and selections, the engine's editing, spelling, media
// and navigation items renamed, and the engine's items that say something else than what
// happens (a "window" that would be a tab, a frame of its own) left out.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "interfaces/menu_contextuel.hpp"

namespace sorvenia {

class Reglages;

// `moteurRecherche`: the search engine's name for the selection's search item; empty: no
// such item. Never starts or ends with a separator, never shows two in a row.
std::vector<EntreeContextuelle> composerMenuContextuel(const CibleContextuelle& cible,
                                                       const std::string& moteurRecherche);

// The selection as a menu label shows it: white space folded, at most `longueur` characters,
// cut with "…".
std::string extraitSelection(const std::string& texte, std::size_t longueur = 28);

// Whether a link or image address taken from the menu of `page` may open in a new tab or
// window: never a script, and one of the browser's own pages only from another of them.
bool ouvrableDepuisMenu(const std::string& adresse, const std::optional<std::string>& page);

// The name of the search engine typed text goes to (as `Reglages::recherche` picks it).
std::string nomMoteurRecherche(const Reglages& reglages);

}  // namespace sorvenia

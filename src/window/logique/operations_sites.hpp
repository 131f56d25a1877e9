#pragma once
// The home page's edits, applied to the list as it is stored when they arrive. A page's copy
// may be behind (a star in another window, another home tab, the synchronisation): an edit
// names what it changes by identity, never by position, so it cannot erase what it did not see.
//
// An edit is an object {"op": name, ...}:
//   "ajouter"    "nom", "url", "vers"             a site at the end of the destination
//   "modifier"   "element", "nom", "url", "vers"? the site renamed and readdressed; with
//                                                 "vers", taken to the end of that destination
//   "retirer"    "element"                        the site goes
//   "deplacer"   "element", "sens" (-1 or 1)      one step among the neighbours the page shows
//   "ranger"     "element", "vers"                to the end of the destination
//   "grouper"    "element", "sur"                 into the folder "sur", or with the site "sur"
//                                                 into a new folder in its place
//   "renommer"   "dossier", "nom"                 the folder's name
//   "defaire"    "dossier"                        the folder gives way to its elements
//   "identifier"                                  every folder without an id of its own gets one
// An element is a site {"url", "dossier"?, "rang"?}: the rang-th site (from 0) with that
// address key at the top level, or in the folder of that id; or a folder {"dossier"}.
// A destination is {} (the top level), {"dossier": id} or {"nouveau": name}; a destination
// folder that is gone means the top level, so an added or moved site is never lost.
// A folder is known by its "id", a member the home page owns; the browser gives one to each
// folder it creates and, on "identifier", to folders from older lists.

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace sorvenia {

// A fresh folder id, random: an edit naming a folder that went must never reach a newer one.
std::string identifiantAleatoire();

// The list after the edit; nothing when it does not apply (its site or folder is gone, it is
// malformed or unknown) or would change nothing. Everything the edit does not touch stays.
std::optional<nlohmann::json> appliquerOperation(const nlohmann::json& liste, const nlohmann::json& operation,
                                                 const std::function<std::string()>& nouvelId = identifiantAleatoire);

}  // namespace sorvenia

#pragma once
// The star: adds a page to the home sites, or takes every occurrence of it out, folders
// included; and what the star shows for a page.

#include <string>

#include <nlohmann/json.hpp>

namespace sorvenia {

struct Bascule {
    nlohmann::json liste;
    bool retire = false;  // the address was there and is gone; otherwise it was appended
};

// Removes every site whose key is the address's, at the top level and inside folders
// (a folder left with one site gives way to it, an empty one goes); when none was there,
// appends {"type": "site", "nom", "url"}. Other elements stay as they are.
Bascule basculer(nlohmann::json liste, const std::string& url, const std::string& titre);

// The tile's name for a page: its trimmed title, unless empty or over 28 characters; then
// its host (the whole address without one) with every "www." taken out.
std::string nomSite(const std::string& titre, const std::string& url);

// A home-site list a page may store: an array, nested at most 16 deep, at most 1 MiB as
// compact JSON. Deeper or larger is no list of tiles, and would be copied and written out
// whole at every snapshot.
bool listeAcceptable(const nlohmann::json& liste);

struct Etoile {
    bool visible = false;  // on web pages only
    bool presente = false; // the page is among the home sites
    friend bool operator==(const Etoile&, const Etoile&) = default;
};
Etoile etoile(const nlohmann::json& liste, const std::string& url);

}  // namespace sorvenia

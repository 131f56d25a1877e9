#pragma once
// A page's dialog text cut to what a person can read, before any widget lays it out: a page
// can hand over megabytes, and laying them out freezes the interface.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sorvenia {

struct LimitesTexte {
    std::size_t caracteres = 2000;  // characters (code points) kept at most
    std::size_t lignes = 40;        // lines kept at most
};

// The text whole when within both limits; else its start, cut between two characters (never
// inside a UTF-8 sequence nor before a combining mark), followed by "…". Bytes that are not
// UTF-8 become U+FFFD.
std::string couperTexteDialogue(std::string_view texte, LimitesTexte limites = {});

}  // namespace sorvenia

namespace sorvenia {

// Who speaks in a page's dialog: the page's origin as scheme://host[:port] (the port only
// when not the scheme's own), or "cette page" for an address without a host.
std::string origineDialogue(const std::optional<std::string>& adresse);

}  // namespace sorvenia

#pragma once
// The small part of URL parsing the address logic needs, on GLib's GUri.

#include <optional>
#include <string>

namespace sorvenia::Url {

struct Parties {
    std::string schema;             // as written
    std::optional<std::string> hote;  // absent, or present and non-empty
};

// Parses an absolute URL. Text holding a space or an ASCII control character (a line break,
// a tab) is not a URL, whatever GUri would make of it.
std::optional<Parties> analyser(const std::string& texte);

}  // namespace sorvenia::Url

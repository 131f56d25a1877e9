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

// `adresse` without the user name and password of its authority ("http://a:b@h/" gives
// "http://h/"), everything else kept byte for byte, for what is written to disk. Works on the
// text, so an address GUri refuses loses them too.
std::string sansIdentifiants(const std::string& adresse);

// The site the history groups and forgets visits by: the host in lower case without a
// leading "www.", and its port when the address gives one ("https://WWW.a.fr:8080/x" gives
// "a.fr:8080"). Empty for an address without a host.
std::string site(const std::string& adresse);

}  // namespace sorvenia::Url

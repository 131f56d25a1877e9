#pragma once
// What an address given on the command line asks for, read as desktop browsers read their
// arguments: a file or folder that exists opens as a file address, a full URL opens as it
// is, anything else is taken as text typed in the address field (an address or a search).

#include <filesystem>
#include <optional>
#include <string>

namespace sorvenia {

class Reglages;
class RepliHttp;

// `dossier`: the working folder of the launch that gave the argument, against which a
// relative path is read (empty when unknown). None for an argument that is blank. Typed text is
// marked in `repli` as made without a scheme.
std::optional<std::string> adresseArgument(const std::string& argument, const std::filesystem::path& dossier,
                                           const Reglages& reglages, RepliHttp& repli);

}  // namespace sorvenia

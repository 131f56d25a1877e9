#pragma once
// Version numbers as the update manifest gives them: dot-separated runs of digits.

#include <string>
#include <string_view>

namespace sorvenia::MiseAJour {

// Whether `offerte` orders strictly after `courante`, part by part and by value ("1.10" after
// "1.9"; "2.0" equals "2"). A version that is not dot-separated digits is never newer.
bool plusRecente(std::string_view offerte, std::string_view courante);

}  // namespace sorvenia::MiseAJour

namespace sorvenia {

// The running build's version, the project's version from the build system; "0" when unknown.
const std::string& versionDuNavigateur();

}  // namespace sorvenia

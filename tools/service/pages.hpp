#pragma once
// The stand-in's own web pages.

#include <string>

namespace sorvenia::outil {

// The login page: on success it keeps the token under "sorvenia.token", in local storage
// when « Rester connecté » is ticked (it outlives the browser), in session storage otherwise.
std::string pageCompte();

}  // namespace sorvenia::outil

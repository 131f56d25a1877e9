/*
 * Works out the service's addresses from two environment variables, read again at each call. The
 * host that hote() parses out of base() gives the relay, the availability and, unless set on its
 * own, the domain.
 */
#include "account/service.hpp"

#include <cstdlib>

#include <glib.h>

namespace sorvenia::Service {
namespace {

constexpr const char* kBaseParDefaut = "https://sorvenia.app";

// Unset and set to nothing both give empty text, hence the default.
std::string variable(const char* nom) {
    const char* valeur = std::getenv(nom);
    return valeur ? std::string(valeur) : std::string();
}

std::string hote(const std::string& adresse) {
    GUri* uri = g_uri_parse(adresse.c_str(), G_URI_FLAGS_NONE, nullptr);
    if (!uri) return {};
    // The host belongs to uri, so it is copied before the unref.
    const char* h = g_uri_get_host(uri);
    std::string resultat = h ? h : "";
    g_uri_unref(uri);
    return resultat;
}

}  // namespace

std::string base() {
    std::string valeur = variable("SORVENIA_SERVICE");
    return valeur.empty() ? kBaseParDefaut : valeur;
}

std::string domaine() {
    std::string valeur = variable("SORVENIA_DOMAINE");
    return valeur.empty() ? hote(base()) : valeur;
}

std::string relaisParDefaut() {
    std::string h = hote(base());
    // An IPv6 literal needs its brackets back inside an address.
    if (h.find(':') != std::string::npos) h = "[" + h + "]";
    return "https://" + h + ":3129";
}

bool disponible() { return !hote(base()).empty(); }

}  // namespace sorvenia::Service

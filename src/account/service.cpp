#include "account/service.hpp"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <glib.h>

namespace sorvenia::Service {
namespace {

constexpr const char* kBaseParDefaut = "https://sorvenia.app";

std::string variable(const char* nom) {
    const char* valeur = std::getenv(nom);
    return valeur ? std::string(valeur) : std::string();
}

std::string hote(const std::string& adresse) {
    GUri* uri = g_uri_parse(adresse.c_str(), G_URI_FLAGS_NONE, nullptr);
    if (!uri) return {};
    const char* h = g_uri_get_host(uri);
    std::string resultat = h ? h : "";
    g_uri_unref(uri);
    return resultat;
}

bool valable(const std::string& adresse) {
    GUri* uri = g_uri_parse(adresse.c_str(), G_URI_FLAGS_NONE, nullptr);
    if (!uri) return false;
    const char* schema = g_uri_get_scheme(uri);
    const char* h = g_uri_get_host(uri);
    const bool ok = schema && (g_ascii_strcasecmp(schema, "https") == 0 || g_ascii_strcasecmp(schema, "http") == 0) &&
                    h && *h;
    g_uri_unref(uri);
    return ok;
}

// Said once per value: the variable does not change during a run, tests change it at will.
void signaler(const std::string& valeur) {
    static std::mutex verrou;
    static std::string dejaSignale;
    static bool signale = false;
    std::lock_guard garde(verrou);
    if (signale && dejaSignale == valeur) return;
    signale = true;
    dejaSignale = valeur;
    std::string lisible = valeur;  // one line, whatever the variable holds
    for (char& c : lisible) {
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    }
    std::fprintf(stderr,
                 "SORVENIA : SORVENIA_SERVICE (« %s ») n'est pas une adresse http ou https valide ; "
                 "le compte, la synchronisation et le VPN sont indisponibles.\n",
                 lisible.c_str());
}

}  // namespace

bool disponible() {
    const std::string valeur = variable("SORVENIA_SERVICE");
    if (valeur.empty() || valable(valeur)) return true;
    signaler(valeur);
    return false;
}

std::string base() {
    if (!disponible()) return {};
    std::string valeur = variable("SORVENIA_SERVICE");
    if (valeur.empty()) valeur = kBaseParDefaut;
    while (!valeur.empty() && valeur.back() == '/') valeur.pop_back();
    return valeur;
}

std::string adresse(const std::string& chemin) {
    const std::string b = base();
    return b.empty() ? std::string() : b + chemin;
}

std::string domaine() {
    if (!disponible()) return {};
    std::string valeur = variable("SORVENIA_DOMAINE");
    return valeur.empty() ? hote(base()) : valeur;
}

std::string relaisParDefaut() {
    std::string h = hote(base());
    if (h.empty()) return {};
    // An IPv6 literal needs its brackets back inside an address.
    if (h.find(':') != std::string::npos) h = "[" + h + "]";
    return "https://" + h + ":3129";
}

}  // namespace sorvenia::Service

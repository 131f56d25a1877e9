/*
 * Reduces addresses to comparable text keys and copies the stored list of sites and folders into
 * one flat array. An element's key is simply that of its "url", so both kinds of key can be
 * compared with each other. No state is kept and the input is left unchanged.
 */
#include "window/logique/sites.hpp"

#include <algorithm>

namespace sorvenia {

namespace {
bool estBlanc(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
}  // namespace

std::string cle(std::string_view adresse) {
    while (!adresse.empty() && estBlanc(adresse.front())) adresse.remove_prefix(1);
    while (!adresse.empty() && estBlanc(adresse.back())) adresse.remove_suffix(1);
    while (!adresse.empty() && adresse.front() == '/') adresse.remove_prefix(1);
    while (!adresse.empty() && adresse.back() == '/') adresse.remove_suffix(1);
    // Trimming only narrowed the view; the copy starts here. " /Exemple.fr/ " gives "exemple.fr",
    // and "/" alone gives an empty key.
    std::string k(adresse);
    // ASCII only: a byte-wise lower-casing would corrupt UTF-8.
    std::transform(k.begin(), k.end(), k.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; });
    return k;
}

std::string cleElement(const nlohmann::json& element) {
    if (element.is_object()) {
        auto it = element.find("url");
        if (it != element.end() && it->is_string()) return cle(it->get_ref<const std::string&>());
    }
    return cle("");
}

nlohmann::json sites(const nlohmann::json& liste) {
    auto resultat = nlohmann::json::array();
    if (!liste.is_array()) return resultat;
    for (const auto& e : liste) {
        if (!e.is_object()) continue;
        auto type = e.find("type");
        if (type != e.end() && *type == "dossier") {
            auto elements = e.find("elements");
            if (elements == e.end() || !elements->is_array()) continue;
            // The contents' own "type" is not looked at: a folder inside a folder comes out as one
            // element, unopened.
            for (const auto& s : *elements)
                if (s.is_object()) resultat.push_back(s);
        } else {
            resultat.push_back(e);
        }
    }
    return resultat;
}

}  // namespace sorvenia

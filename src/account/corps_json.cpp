#include "account/corps_json.hpp"

namespace sorvenia {

namespace {

// Nesting depth of JSON text, counted on brackets outside strings: the parser itself builds
// without recursing, but the value it would give must not be deeper than the bound.
bool tropProfond(std::string_view texte) {
    int profondeur = 0;
    bool dansChaine = false;
    bool echappe = false;
    for (char c : texte) {
        if (dansChaine) {
            if (echappe) {
                echappe = false;
            } else if (c == '\\') {
                echappe = true;
            } else if (c == '"') {
                dansChaine = false;
            }
            continue;
        }
        switch (c) {
        case '"': dansChaine = true; break;
        case '[':
        case '{':
            if (++profondeur > kProfondeurReponseMax) return true;
            break;
        case ']':
        case '}': --profondeur; break;
        default: break;
        }
    }
    return false;
}

}  // namespace

ReponseCompte lireReponse(int statut, std::string_view corps) {
    ReponseCompte r;
    r.statut = statut;
    if (corps.empty() || corps.size() > kTailleReponseMax || tropProfond(corps)) return r;
    nlohmann::json valeur = nlohmann::json::parse(corps, nullptr, false);
    if (valeur.is_object()) r.reponse = std::move(valeur);
    return r;
}

std::optional<std::string> ecrireCorps(const nlohmann::json& corps) {
    try {
        return corps.dump();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

}  // namespace sorvenia

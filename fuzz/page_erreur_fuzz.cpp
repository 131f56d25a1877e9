// The page of a failed load: whatever the address and host (a stranger's text), the page has
// exactly the markup it has for a plain address, so nothing in them becomes a tag or breaks
// out of an attribute; and an action link is read only for the exact token.
#include <algorithm>

#include "commun.hpp"
#include "engine/logique/page_erreur.hpp"

using namespace sorvenia;

namespace {

// The markup: every character that opens or closes a tag or an attribute value.
std::string balisage(const std::string& page) {
    std::string b;
    for (char c : page) {
        if (c == '<' || c == '>' || c == '"' || c == '\'') b += c;
    }
    return b;
}

bool commencePar(const std::string& t, const char* debut) { return t.rfind(debut, 0) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t taille) {
    const auto [adresse, hote] = fuzz::couper(fuzz::texte(data, taille));
    const bool lien = commencePar(adresse, "http://") || commencePar(adresse, "https://") || commencePar(adresse, "file:");
    const std::string temoin = lien ? "https://x/" : "x";
    for (const GenreErreur g : {GenreErreur::refusee, GenreErreur::securite, GenreErreur::autre}) {
        VERIFIER(balisage(pageErreur(g, adresse)) == balisage(pageErreur(g, temoin)));
    }
    const ProblemesCertificat p{.autoriteInconnue = true, .expire = true};
    VERIFIER(balisage(pageCertificat(adresse, hote, p, "j", true)) == balisage(pageCertificat("x", "x", p, "j", true)));
    const std::string echappe = echapperHtml(adresse);
    VERIFIER(std::none_of(echappe.begin(), echappe.end(), [](char c) { return c == '<' || c == '"' || c == '\0'; }));
    if (const auto action = lireAction(adresse, hote)) VERIFIER(lienAction(*action, hote) == adresse);
    return 0;
}

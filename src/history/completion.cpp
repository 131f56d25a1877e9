/*
 * Matches typed text against the hosts from the history, then tracks one editing of the field to
 * decide when the match may be shown. The search keeps no state and takes the first host that
 * fits, so the list's order decides. The tracker compares each new text with the previous one, and
 * holds the completion on show and the last one refused.
 */
#include "history/completion.hpp"

#include <algorithm>
#include <string_view>

namespace sorvenia {

namespace {

// Changes ASCII letters only, so the byte length stays the same and offsets in the lowered text
// hold in the typed one.
std::string minuscules(std::string_view s) {
    std::string m(s);
    for (char& c : m) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return m;
}

bool commencePar(std::string_view texte, std::string_view debut) { return texte.substr(0, debut.size()) == debut; }

}  // namespace

std::optional<Completion> completer(const std::string& saisi, const std::vector<Historique::Hote>& hotes) {
    if (saisi.empty()) return std::nullopt;
    // Taken as unsigned, so UTF-8 bytes above 0x7f are not mistaken for control characters.
    if (std::any_of(saisi.begin(), saisi.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; })) {
        return std::nullopt;
    }
    const std::string bas = minuscules(saisi);
    std::string_view reste = bas;
    std::string_view schema;
    for (std::string_view s : {"http://", "https://"}) {
        if (commencePar(reste, s)) {
            schema = s.substr(0, s.size() - 3);
            reste.remove_prefix(s.size());
        }
    }
    if (reste.empty() || reste.find('/') != std::string_view::npos) return std::nullopt;

    for (const auto& h : hotes) {
        if (h.visites < kVisitesPourCompleter) continue;
        if (!schema.empty() && !commencePar(h.adresse, std::string(schema) + "://")) continue;
        std::string_view nom = h.nom;
        if (!commencePar(nom, reste) && commencePar(nom, "www.")) nom.remove_prefix(4);
        if (!commencePar(nom, reste)) continue;
        if (nom.size() == reste.size()) return std::nullopt;  // the whole host is typed already
        // Typed capitals are kept: "GitH" gives "GitHub.com/" with 4 bytes typed.
        return Completion{saisi + std::string(nom.substr(reste.size())) + "/", saisi.size(), h.adresse};
    }
    return std::nullopt;
}

std::optional<Completion> CompletionEnLigne::saisie(const std::string& texte,
                                                    const std::vector<Historique::Hote>& hotes) {
    // Must be computed before `tape_` is overwritten.
    const bool grandit = texte.size() > tape_.size() && commencePar(texte, tape_);
    tape_ = texte;
    courante_.reset();
    if (refusee_) {
        const std::string bas = minuscules(texte);
        // After "github.com/" is refused, "gith" keeps the refusal, while "gitl" or the whole text
        // lifts it.
        if (texte.empty() || !(bas.size() < refusee_->size() && commencePar(*refusee_, bas))) refusee_.reset();
    }
    if (!grandit || refusee_) return std::nullopt;
    courante_ = completer(texte, hotes);
    return courante_;
}

std::optional<std::string> CompletionEnLigne::refuser() {
    if (!courante_) return std::nullopt;
    refusee_ = minuscules(courante_->texte);
    courante_.reset();
    return tape_;
}

std::optional<std::string> CompletionEnLigne::retirer() {
    if (!courante_) return std::nullopt;
    courante_.reset();
    return tape_;
}

void CompletionEnLigne::oublier() {
    tape_.clear();
    courante_.reset();
    refusee_.reset();
}

}  // namespace sorvenia

#pragma once
// Inline completion in the address field: the start of a host visited often is completed in
// the text itself ("git" gives "github.com/", the added part selected for the next key to
// replace). Display-free: the field tells each change the user made and each refusal.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/historique.hpp"

namespace sorvenia {

struct Completion {
    std::string texte;  // what was typed and what completes it
    std::size_t tape = 0;  // bytes of `texte` that were typed; the rest is offered
    std::string url;       // where it leads: the host's root, as last visited
    friend bool operator==(const Completion&, const Completion&) = default;
};

// Visits a host needs to be completed.
constexpr std::uint32_t kVisitesPourCompleter = 3;

// The completion of `saisi` by the first of `hotes` (best first) visited often enough whose
// name, or name without "www.", starts with it; none for text holding a space or a path, or
// naming a whole host already. A typed "http://" or "https://" keeps only hosts last visited
// with that scheme.
std::optional<Completion> completer(const std::string& saisi, const std::vector<Historique::Hote>& hotes);

// One editing of the field. A completion is offered only as the text grows at its end (a
// deletion, or an edit elsewhere, never brings one back); once refused, it is not offered
// again while the text still leads to it: it takes typing past it, or starting over.
class CompletionEnLigne {
public:
    // The user changed the text: the completion to show, if any.
    std::optional<Completion> saisie(const std::string& texte, const std::vector<Historique::Hote>& hotes);
    // The completion shown is refused (Backspace, Delete): the text as typed, to put back;
    // none when none was shown.
    std::optional<std::string> refuser();
    // The completion shown is taken back without the user refusing it: the text as typed, to
    // put back; the next key that extends it may complete again. None when none was shown.
    std::optional<std::string> retirer();
    // The editing ended (the text was opened, given up, or the field left).
    void oublier();
    const std::optional<Completion>& courante() const { return courante_; }

private:
    std::string tape_;                 // the text as the user last left it
    std::optional<Completion> courante_;
    std::optional<std::string> refusee_;  // the refused completion's text, lower case
};

}  // namespace sorvenia

#include "engine/logique/registre_bloqueur.hpp"

#include <algorithm>
#include <charconv>
#include <memory>

#include <glib.h>

#include "engine/logique/bloqueur.hpp"

namespace sorvenia::Bloqueur {
namespace {

constexpr std::size_t kIdentifiantsMax = 10000;

bool identifiantValide(std::string_view id) {
    return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
}

bool empreinteValide(std::string_view e) {
    return e.size() == 64 &&
           std::all_of(e.begin(), e.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// "a b c", three decimal counts separated by single spaces.
bool lireCompteurs(std::string_view ligne, RegistreBloqueur& r) {
    std::size_t* champs[] = {&r.lotsFaits, &r.lotsTotal, &r.essais};
    const char* p = ligne.data();
    const char* fin = ligne.data() + ligne.size();
    for (std::size_t i = 0; i < 3; ++i) {
        if (i > 0) {
            if (p == fin || *p != ' ') return false;
            ++p;
        }
        if (p == fin || *p < '0' || *p > '9') return false;
        const auto [suite, erreur] = std::from_chars(p, fin, *champs[i]);
        if (erreur != std::errc() || *champs[i] > kIdentifiantsMax) return false;
        p = suite;
    }
    return p == fin;
}

}  // namespace

std::string empreinte(std::string_view texte) {
    std::unique_ptr<GChecksum, decltype(&g_checksum_free)> somme(g_checksum_new(G_CHECKSUM_SHA256), &g_checksum_free);
    // A rule for a probe host and the list size stand for the code that turns hosts into
    // lists: any change there shows in them.
    const std::string forme = regles(hotes("Exemple.FR.\nbücher.example\n# note\n")) + "\n" +
                              std::to_string(reglesParListe) + "\n";
    g_checksum_update(somme.get(), reinterpret_cast<const guchar*>(forme.data()), static_cast<gssize>(forme.size()));
    g_checksum_update(somme.get(), reinterpret_cast<const guchar*>(texte.data()), static_cast<gssize>(texte.size()));
    return g_checksum_get_string(somme.get());
}

std::string ecrireRegistre(const RegistreBloqueur& r) {
    std::string texte = r.empreinte + "\n" + std::to_string(r.lotsFaits) + " " + std::to_string(r.lotsTotal) + " " +
                        std::to_string(r.essais) + "\n";
    for (const auto& id : r.identifiants) texte += id + "\n";
    return texte;
}

std::optional<RegistreBloqueur> lireRegistre(std::string_view texte) {
    // Every line ends with a line feed: a record cut short is refused as a whole.
    if (texte.empty() || texte.back() != '\n') return std::nullopt;
    RegistreBloqueur r;
    std::size_t debut = 0;
    for (std::size_t numero = 0; debut < texte.size(); ++numero) {
        const std::size_t fin = texte.find('\n', debut);
        const std::string_view ligne = texte.substr(debut, fin - debut);
        debut = fin + 1;
        if (numero == 0) {
            if (!empreinteValide(ligne)) return std::nullopt;
            r.empreinte = ligne;
        } else if (numero == 1) {
            if (!lireCompteurs(ligne, r)) return std::nullopt;
        } else {
            if (!identifiantValide(ligne) || r.identifiants.size() >= kIdentifiantsMax) return std::nullopt;
            r.identifiants.emplace_back(ligne);
        }
    }
    // Lists done with nothing compiled, more done than there are, fewer tries than lists:
    // not a record we wrote.
    if (r.lotsFaits == 0 || r.lotsFaits > r.lotsTotal || r.identifiants.empty() ||
        r.identifiants.size() > r.essais) {
        return std::nullopt;
    }
    return r;
}

}  // namespace sorvenia::Bloqueur

/*
 * Turns the update's state into short "key value" text and back, and does the same for the health
 * mark. Reading is strict: one bad line makes the whole state read as none, so the answer is
 * either a state that parsed throughout or nothing. Writing goes through the Disque handed in,
 * while reading goes to the file under a size limit.
 */
#include "update/etat_versions.hpp"

#include <charconv>
#include <sstream>

#include "settings/fichier_atomique.hpp"

namespace sorvenia::MiseAJour {
namespace fs = std::filesystem;
namespace {

constexpr std::uintmax_t kTailleMax = 4096;
constexpr std::string_view kSante = " en bonne santé\n";

// At most 18 characters are taken, and 999999999999999999 fits in 64 bits, so the conversion
// cannot overflow. A leading "+" or space stops from_chars at once, "12x" leaves fin before the
// end, and a negative value is refused last.
std::optional<std::int64_t> nombre(const std::string& texte) {
    if (texte.empty() || texte.size() > 18) return std::nullopt;
    std::int64_t n = 0;
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), n);
    if (erreur != std::errc{} || fin != texte.data() + texte.size() || n < 0) return std::nullopt;
    return n;
}

}  // namespace

bool versionValide(const std::string& version) {
    if (version.empty() || version.size() > 64 || version.front() == '.' || version.back() == '.') return false;
    // Starting as if after a dot and remembering the last character refuses an empty part: in
    // "1..2" the second dot finds avant equal to '.'.
    char avant = '.';
    for (char c : version) {
        if (c == '.' && avant == '.') return false;
        if (c != '.' && (c < '0' || c > '9')) return false;
        avant = c;
    }
    return true;
}

std::optional<EtatVersions> analyserEtat(const std::string& texte) {
    if (texte.empty() || texte.back() != '\n') return std::nullopt;  // cut short
    EtatVersions etat;
    std::istringstream lignes(texte);
    std::string ligne;
    while (std::getline(lignes, ligne)) {
        const auto espace = ligne.find(' ');
        if (espace == std::string::npos) return std::nullopt;
        const std::string cle = ligne.substr(0, espace);
        const std::string valeur = ligne.substr(espace + 1);
        // The value runs to the end of the line, so a second space ends up in it and fails the
        // check below. A key given twice keeps its last value.
        std::string* version = cle == "actuelle"     ? &etat.actuelle
                               : cle == "precedente" ? &etat.precedente
                               : cle == "essai"      ? &etat.essai
                               : cle == "refusee"    ? &etat.refusee
                               : cle == "annonce"    ? &etat.annonce
                                                     : nullptr;
        if (version) {
            if (!versionValide(valeur)) return std::nullopt;
            *version = valeur;
        } else if (cle == "processus" || cle == "echeance") {
            const auto n = nombre(valeur);
            if (!n) return std::nullopt;
            (cle == "processus" ? etat.processus : etat.echeance) = *n;
        } else {
            return std::nullopt;
        }
    }
    if (etat.actuelle.empty()) return std::nullopt;
    return etat;
}

std::string texteEtat(const EtatVersions& etat) {
    std::string texte;
    const auto ligne = [&texte](const char* cle, const std::string& valeur) {
        // An empty value is left out because analyserEtat would refuse the whole text for it.
        if (!valeur.empty()) texte += std::string(cle) + " " + valeur + "\n";
    };
    ligne("actuelle", etat.actuelle);
    ligne("precedente", etat.precedente);
    ligne("essai", etat.essai);
    // Without a trial, both numbers are dropped and read back as 0.
    if (!etat.essai.empty()) {
        ligne("processus", std::to_string(etat.processus));
        ligne("echeance", std::to_string(etat.echeance));
    }
    ligne("refusee", etat.refusee);
    ligne("annonce", etat.annonce);
    return texte;
}

fs::path fichierEtat(const fs::path& versions) { return versions / "etat"; }

std::optional<EtatVersions> lireEtat(const fs::path& versions) {
    const auto texte = lireBorne(fichierEtat(versions), kTailleMax);
    if (!texte) return std::nullopt;
    return analyserEtat(*texte);
}

bool ecrireEtat(const fs::path& versions, const EtatVersions& etat, Disque& disque) {
    return disque.ecrire(fichierEtat(versions), texteEtat(etat));
}

fs::path fichierSante(const fs::path& versions) { return versions / "sante"; }

std::optional<std::string> versionEnBonneSante(const fs::path& versions) {
    const auto texte = lireBorne(fichierSante(versions), 128);
    // The ending includes the newline, so a mark cut short does not count; "1.5.0 en bonne santé"
    // with its newline gives "1.5.0".
    if (!texte || !texte->ends_with(kSante)) return std::nullopt;
    std::string version = texte->substr(0, texte->size() - kSante.size());
    if (!versionValide(version)) return std::nullopt;
    return version;
}

bool ecrireSante(const fs::path& versions, const std::string& version, Disque& disque) {
    return disque.ecrire(fichierSante(versions), version + std::string(kSante));
}

}  // namespace sorvenia::MiseAJour

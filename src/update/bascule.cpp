#include "update/bascule.hpp"

#include <optional>

#include "update/etat_versions.hpp"
#include "update/version.hpp"

namespace sorvenia::MiseAJour {
namespace fs = std::filesystem;
namespace {

fs::path executable(const fs::path& dossier) { return dossier / "bin" / "sorvenia"; }

// Made beside the stable path, then renamed over it.
fs::path temporaire(const Disposition& d) { return d.stable.parent_path() / (d.stable.filename().string() + ".bascule"); }

std::int64_t secondes(const Horloge& horloge) {
    return std::chrono::duration_cast<std::chrono::seconds>(horloge.maintenant().time_since_epoch()).count();
}

bool complete(const fs::path& dossier) {
    std::error_code e;
    return fs::is_directory(fs::symlink_status(dossier, e)) && fs::is_regular_file(marqueur(dossier), e) &&
           fs::is_regular_file(executable(dossier), e);
}

// The version the stable path leads to; a flat folder's own version is known to itself and,
// while its first versioned successor is on trial, to the state.
std::string enPlace(const Disposition& d, const std::optional<EtatVersions>& etat) {
    std::error_code e;
    if (fs::is_symlink(fs::symlink_status(d.stable, e))) return fs::read_symlink(d.stable, e).filename().string();
    if (d.dossier == d.stable) return d.version;
    return etat ? etat->precedente : std::string{};
}

// The stable path leads to `version` in one rename: over the old link, or, for a flat
// folder, swapped with it (the folder then waits at the temporary name for its removal).
bool pointer(const Disposition& d, const std::string& version, Disque& disque) {
    const fs::path lien = temporaire(d);
    disque.supprimer(lien);
    if (!disque.lier(lien, d.versions.filename() / version)) return false;
    std::error_code e;
    const bool parLien = fs::is_symlink(fs::symlink_status(d.stable, e));
    if (parLien ? disque.renommer(lien, d.stable) : disque.echanger(lien, d.stable)) return true;
    disque.supprimer(lien);
    return false;
}

// The trial went well: the new version in use, then the previous one removed.
void finir(const Disposition& d, const EtatVersions& etat, Disque& disque) {
    if (enPlace(d, etat) != etat.essai && !pointer(d, etat.essai, disque)) return;  // the next start tries again
    EtatVersions fin;
    fin.actuelle = etat.essai;
    fin.refusee = etat.refusee;
    fin.annonce = etat.annonce;
    if (!ecrireEtat(d.versions, fin, disque)) return;
    if (!etat.precedente.empty() && etat.precedente != etat.essai) disque.supprimer(d.versions / etat.precedente);
    disque.supprimer(temporaire(d));
    disque.supprimer(fichierSante(d.versions));
}

// The trial failed: the previous version stays in use, the new one goes and is never tried again.
std::string revenir(const Disposition& d, const EtatVersions& etat, Disque& disque) {
    std::string precedente = etat.precedente.empty() ? enPlace(d, etat) : etat.precedente;
    if (enPlace(d, etat) != precedente && complete(d.versions / precedente)) pointer(d, precedente, disque);
    disque.supprimer(d.versions / etat.essai);
    disque.supprimer(fichierSante(d.versions));
    EtatVersions fin;
    fin.actuelle = precedente;
    fin.refusee = etat.essai;
    fin.annonce = precedente;
    ecrireEtat(d.versions, fin, disque);
    return precedente;
}

// What an interrupted swap or removal left: half-copied folders, older versions, the temporary link.
void ranger(const Disposition& d, const std::string& actuelle, Disque& disque) {
    disque.supprimer(temporaire(d));
    std::error_code e;
    for (const auto& entree : fs::directory_iterator(d.versions, e)) {
        const fs::path chemin = entree.path();
        const std::string nom = chemin.filename().string();
        if (chemin == d.dossier || nom == actuelle || nom == "etat" || nom == "sante") continue;
        if (nom.ends_with(".partiel") || nom.ends_with(".tmp") ||
            (versionValide(nom) && !plusRecente(nom, actuelle))) {
            disque.supprimer(chemin);
        }
    }
    disque.supprimer(fichierSante(d.versions));
}

// The newest complete version installed beside the one in use and newer than it.
std::optional<std::string> candidate(const Disposition& d, const std::string& actuelle, const std::string& refusee) {
    std::optional<std::string> meilleure;
    std::error_code e;
    for (const auto& entree : fs::directory_iterator(d.versions, e)) {
        const std::string nom = entree.path().filename().string();
        if (!versionValide(nom) || nom == refusee || !plusRecente(nom, actuelle) || !complete(entree.path())) continue;
        if (!meilleure || plusRecente(nom, *meilleure)) meilleure = nom;
    }
    return meilleure;
}

Demarrage essayer(const Disposition& d, EtatVersions etat, const std::string& version,
                  const std::vector<std::string>& arguments, const Horloge& horloge, Processus& processus,
                  Disque& disque) {
    const std::string actuelle = etat.actuelle;
    etat.precedente = actuelle;
    etat.essai = version;
    etat.processus = 0;
    etat.echeance = secondes(horloge) + kDelaiEssai.count();
    disque.supprimer(fichierSante(d.versions));
    // Written before the start, so that a start after any kill from here knows of the trial.
    if (!ecrireEtat(d.versions, etat, disque)) return {true, false, etat.annonce};
    const fs::path exe = executable(d.versions / version);
    const std::int64_t numero = processus.lancer(exe, arguments);
    if (numero == 0) return {true, false, revenir(d, etat, disque)};
    etat.processus = numero;
    ecrireEtat(d.versions, etat, disque);  // refused: the deadline still holds
    while (true) {
        const bool sain = versionEnBonneSante(d.versions) == version;
        if (!sain && !processus.vivant(numero, exe)) {
            // Gone: it may have reported just before it ended.
            if (versionEnBonneSante(d.versions) != version) return {true, false, revenir(d, etat, disque)};
        } else if (!sain && secondes(horloge) >= etat.echeance) {
            processus.arreter(numero);
            return {true, false, revenir(d, etat, disque)};
        } else if (!sain) {
            processus.patienter();
            continue;
        }
        finir(d, etat, disque);
        return {false, false, {}};
    }
}

}  // namespace

Demarrage demarrer(const Disposition& d, const std::vector<std::string>& arguments, const Horloge& horloge,
                   Processus& processus, Disque& disque) {
    const auto etat = lireEtat(d.versions);
    const std::string actuelle = enPlace(d, etat);
    if (etat && !etat->essai.empty()) {
        const std::string& essai = etat->essai;
        if (versionEnBonneSante(d.versions) == essai) {
            if (d.version == essai) {
                finir(d, *etat, disque);
                return {true, false, etat->annonce};
            }
            // The trial went well but its watcher was stopped before the swap: swap, and
            // the new version carries this launch on (it removes this one).
            if (actuelle == essai || pointer(d, essai, disque)) processus.remplacer(executable(d.stable), arguments);
            return {true, false, {}};
        }
        const bool enCours = etat->processus > 0 ? processus.vivant(etat->processus, executable(d.versions / essai))
                                                 : secondes(horloge) < etat->echeance;
        if (enCours && secondes(horloge) < etat->echeance) return {true, d.version == essai, {}};
        if (d.version == essai) return {true, false, {}};  // started by hand: the stable path's copy decides
        if (enCours) processus.arreter(etat->processus);
        return {true, false, revenir(d, *etat, disque)};
    }
    EtatVersions base = etat.value_or(EtatVersions{});
    base.actuelle = actuelle;
    if (actuelle.empty() || d.version != actuelle) return {true, false, base.annonce};  // not the copy in use
    std::error_code e;
    if (!fs::is_directory(d.versions, e)) return {true, false, base.annonce};
    ranger(d, actuelle, disque);
    if (const auto version = candidate(d, actuelle, base.refusee)) {
        return essayer(d, base, *version, arguments, horloge, processus, disque);
    }
    return {true, false, base.annonce};
}

bool signalerSante(const Disposition& d, Disque& disque) {
    const auto etat = lireEtat(d.versions);
    if (!etat || etat->essai != d.version) return false;
    return ecrireSante(d.versions, d.version, disque);
}

void oublierRetour(const Disposition& d, Disque& disque) {
    auto etat = lireEtat(d.versions);
    if (!etat || etat->annonce.empty()) return;
    etat->annonce.clear();
    ecrireEtat(d.versions, *etat, disque);
}

std::string versionRefusee(const Disposition& d) {
    const auto etat = lireEtat(d.versions);
    return etat ? etat->refusee : std::string{};
}

}  // namespace sorvenia::MiseAJour

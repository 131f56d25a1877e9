#include "platform/mise_a_jour.hpp"

#include <algorithm>
#include <memory>
#include <vector>

#include <glib.h>
#include <unistd.h>

#include "account/service.hpp"
#include "interfaces/environnement_propre.hpp"
#include "interfaces/trace.hpp"
#include "platform/mise_a_jour_empreinte.hpp"
#include "platform/mise_a_jour_reseau.hpp"
#include "settings/chemins.hpp"
#include "update/bascule.hpp"
#include "update/etat_versions.hpp"
#include "update/installation.hpp"
#include "update/remplacement.hpp"
#include "update/manifeste.hpp"
#include "update/version.hpp"

namespace sorvenia::MiseAJour {
namespace fs = std::filesystem;
namespace {

// Long enough for a slow quit; past it the swap gives up and the folder stays as it is.
constexpr unsigned kAttenteMaxSecondes = 120;

}  // namespace

std::string Gestionnaire::texte(Issue issue, bool silencieux) {
    switch (issue) {
        case Issue::prete: return "prete";
        case Issue::portable: return "portable";
        case Issue::aJour: return "a-jour";
        case Issue::manifesteRefuse: return silencieux ? "a-jour" : "erreur";
        case Issue::erreur: return "erreur";
        case Issue::nonSigne: return silencieux ? "a-jour" : "non-signee";
        case Issue::cleInconnue: return silencieux ? "a-jour" : "cle-inconnue";
        case Issue::signatureFausse: return silencieux ? "a-jour" : "signature-fausse";
        case Issue::expire: return silencieux ? "a-jour" : "expiree";
        case Issue::plusAncienne: return silencieux ? "a-jour" : "plus-ancienne";
    }
    return "erreur";
}

namespace {

void supprimer(const fs::path& chemin) {
    std::error_code e;
    fs::remove_all(chemin, e);
}

std::string minuscules(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(g_ascii_tolower(c)); });
    return s;
}

// The archive's content is laid out like the installed folder, under the same name.
bool dossierApplicationComplet(const fs::path& dossier) {
    std::error_code e;
    return fs::is_directory(dossier, e) && !fs::is_symlink(dossier, e) && fs::is_regular_file(marqueur(dossier), e) &&
           fs::is_regular_file(dossier / "bin" / "sorvenia", e);
}

// Off the main thread: verify, then unpack into a fresh staging folder. The staged folder, or
// none (the archive and any half-unpacked content removed).
std::optional<fs::path> verifierEtDepaqueter(const Cadre& c, const std::string& sha256, const fs::path& archive,
                                             const fs::path& nom) {
    const auto empreinte = empreinteSHA256(archive);
    if (!empreinte || *empreinte != minuscules(sha256)) {
        supprimer(archive);
        return std::nullopt;
    }
    supprimer(c.etape);
    std::error_code e;
    fs::create_directories(c.etape, e);
    fs::permissions(c.etape, fs::perms::owner_all, e);
    const Depaquetage d = depaqueter(archive, c.etape, c.limites);
    supprimer(archive);
    const fs::path app = c.etape / nom;
    if (d != Depaquetage::fait || !dossierApplicationComplet(app)) {
        supprimer(c.etape);
        return std::nullopt;
    }
    return app;
}

}  // namespace

Cadre cadreParDefaut(const fs::path& dossierApplication) {
    std::error_code e;
    return Cadre{Service::base(), dossierApplication / "mise-a-jour", fs::read_symlink("/proc/self/exe", e),
                 versionDuNavigateur(), Limites{}, clesIntegrees()};
}

Gestionnaire::Gestionnaire(Cadre cadre) : cadre_(std::move(cadre)) {}

bool Gestionnaire::installable() const { return MiseAJour::installable(cadre_.executable); }

void Gestionnaire::conclure(Issue issue) {
    switch (issue) {
        case Issue::prete:
        case Issue::aJour: refus_.reset(); break;
        case Issue::nonSigne:
        case Issue::cleInconnue:
        case Issue::signatureFausse:
        case Issue::expire:
        case Issue::plusAncienne: refus_ = texte(issue, false); break;
        default: break;
    }
    auto attentes = std::move(enCours_);
    enCours_.clear();
    for (auto& a : attentes) a.fin(texte(issue, a.silencieux));
}

void Gestionnaire::nettoyer() {
    if (prete_) return;
    supprimer(cadre_.etape);
    supprimer(cadre_.etape.parent_path() / (cadre_.etape.filename().string() + ".zip"));
}

void Gestionnaire::chercher(bool silencieux, std::function<void(const std::string&)> fin) {
    if (prete_) {
        fin(texte(Issue::prete, silencieux));
        return;
    }
    if (!installable()) {
        fin(texte(Issue::portable, silencieux));
        return;
    }
    const bool premier = enCours_.empty();
    enCours_.push_back({silencieux, std::move(fin)});
    if (!premier) return;
    lire(adresseManifeste(cadre_.base), cadre_.base, vivant_.garder([this](std::optional<std::string> corps) {
        if (!corps) {
            conclure(Issue::manifesteRefuse);
            return;
        }
        const auto lu =
            lireManifeste(*corps, cadre_.base, cadre_.cles, g_get_real_time() / G_USEC_PER_SEC, cadre_.version);
        if (lu.manifeste) {
            // A version that failed its trial here is not offered again.
            const auto d = disposition(cadre_.executable, cadre_.version);
            if (d && lu.manifeste->version == versionRefusee(*d)) {
                conclure(Issue::aJour);
                return;
            }
            telechargerEtInstaller(*lu.manifeste);
            return;
        }
        switch (lu.refus) {
            case Refus::nonSigne: conclure(Issue::nonSigne); return;
            case Refus::cleInconnue: conclure(Issue::cleInconnue); return;
            case Refus::signatureFausse: conclure(Issue::signatureFausse); return;
            case Refus::expire: conclure(Issue::expire); return;
            case Refus::plusAncienne: conclure(Issue::plusAncienne); return;
            case Refus::aJour: conclure(Issue::aJour); return;
            case Refus::illisible: break;
        }
        conclure(Issue::manifesteRefuse);
    }));
}

void Gestionnaire::telechargerEtInstaller(const Manifeste& m) {
    const Cadre c = cadre_;
    // Beside the staging folder, which the unpacking empties first.
    const fs::path archive = c.etape.parent_path() / (c.etape.filename().string() + ".zip");
    const auto d = disposition(c.executable, c.version);
    if (!d) {  // the folder went away since the check began
        conclure(Issue::erreur);
        return;
    }
    // Named like the path the user launches.
    const fs::path nom = d->stable.filename();
    std::error_code e;
    fs::create_directories(c.etape.parent_path(), e);
    // The signed size bounds the download; the signed hash then vouches for its bytes.
    telecharger(m.url, c.base, m.taille, archive, vivant_.garder([this, c, m, archive, nom](bool recu) {
        if (!recu) {
            conclure(Issue::erreur);
            return;
        }
        auto app = std::make_shared<std::optional<fs::path>>();
        enArrierePlan([c, m, archive, nom, app] { *app = verifierEtDepaqueter(c, m.sha256, archive, nom); },
                      vivant_.garder([this, m, app] {
                          if (!*app) {
                              conclure(Issue::erreur);
                              return;
                          }
                          nouvelleApp_ = **app;
                          prete_ = m.version;
                          // From here on, quitting swaps the folder in.
                          trace::marque("mise à jour prête");
                          if (quandPrete_) quandPrete_(m.version);
                          conclure(Issue::prete);
                      }));
    }));
}

void Gestionnaire::remplacerEnPartant(bool rouvrir) {
    if (!nouvelleApp_ || lance_) return;
    const auto d = disposition(cadre_.executable, cadre_.version);
    // The version names the folder it goes to: nothing but digits and dots, and never the one in use.
    if (!d || !prete_ || !versionValide(*prete_) || !plusRecente(*prete_, d->version)) return;
    lance_ = true;
    const auto arguments =
        commandeRemplacement(::getpid(), d->versions.string(), *prete_, nouvelleApp_->string(), cadre_.etape.string(),
                             rouvrir, kAttenteMaxSecondes, d->stable.string());
    std::vector<gchar*> argv;
    for (const auto& a : arguments) argv.push_back(const_cast<gchar*>(a.c_str()));
    argv.push_back(nullptr);
    // The new version makes its own choices of how to draw, and the applications it opens none.
    const auto entrees = environnement::sansLesNotres();
    std::vector<gchar*> envp;
    for (const auto& e : entrees) envp.push_back(const_cast<gchar*>(e.c_str()));
    envp.push_back(nullptr);
    // Its own session, so that the end of ours (a terminal closing) does not take it along;
    // reaped by GLib, so it outlives us. A failure to start leaves the staged folder to the
    // next start's clean-up.
    g_spawn_async(nullptr, argv.data(), envp.data(),
                  static_cast<GSpawnFlags>(G_SPAWN_STDIN_FROM_DEV_NULL | G_SPAWN_STDOUT_TO_DEV_NULL |
                                           G_SPAWN_STDERR_TO_DEV_NULL),
                  [](gpointer) { ::setsid(); }, nullptr, nullptr, nullptr);
}

}  // namespace sorvenia::MiseAJour

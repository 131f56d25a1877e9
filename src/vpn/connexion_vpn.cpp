#include "vpn/connexion_vpn.hpp"

#include <algorithm>
#include <chrono>

#include "account/service.hpp"
#include "interfaces/horloge.hpp"
#include "interfaces/relais.hpp"
#include "settings/reglages.hpp"
#include "vpn/vpn.hpp"

namespace sorvenia {

namespace {
constexpr auto kRenouvellement = std::chrono::seconds(600);
constexpr auto kPremierEssai = std::chrono::seconds(15);
const char* const kActif = "VPN actif : les sites te voient en Allemagne, par le serveur SORVENIA.";
const char* const kEteint = "VPN éteint : tu navigues avec ta propre connexion.";
const char* const kMeConnecter = "Me connecter";
const char* const kResteAllume = " Tes pages attendent le VPN, sans passer par ta connexion.";
}  // namespace

const char* texte(EtatVpn etat) {
    switch (etat) {
    case EtatVpn::actif:
        return "actif";
    case EtatVpn::connexion:
        return "connexion";
    case EtatVpn::injoignable:
        return "injoignable";
    case EtatVpn::eteint:
        break;
    }
    return "eteint";
}

ConnexionVpn::ConnexionVpn(Reglages& reglages, Horloge& horloge, Compte* compte, Relais* relais)
    : reglages_(reglages), horloge_(horloge), compte_(compte), relais_(relais) {}

ConnexionVpn::~ConnexionVpn() = default;

void ConnexionVpn::reprendre() {
    if (relais_ && reglages_.b("Vpn")) {
        relais_->poser(reglages_.s("VpnRelais"));
        pose_ = true;
    }
}

void ConnexionVpn::ouvertureFenetre(DemandeurVpn demandeur) {
    if (reglages_.b("Vpn")) allumer(std::move(demandeur));
}

void ConnexionVpn::allumer(DemandeurVpn demandeur) {
    if (etat_ == EtatVpn::connexion) {
        // One proxy, one question: the asker waits for the answer already on its way.
        enAttente_.push_back(std::move(demandeur));
        return;
    }
    annoncer({std::move(demandeur)});
}

void ConnexionVpn::annoncer(std::vector<DemandeurVpn> demandeurs) {
    // Captured by the callback below. If this request is number 5 and the user turns off,
    // `generation_` becomes 6 and the answer carrying 5 is dropped.
    const unsigned generation = ++generation_;
    std::erase_if(demandeurs, [](const DemandeurVpn& d) { return !d.present; });
    // A renewal whose windows have all gone still keeps the shared proxy fresh.
    abandonnable_ = !demandeurs.empty();
    enAttente_ = std::move(demandeurs);
    // Must be read before `poser` overwrites it: `oublierPartis` goes back to this value.
    avant_ = etat_;
    // Set before asking, because `Vpn::annoncer` may answer before it returns; set afterwards,
    // "connecting" would overwrite the final state.
    poser(EtatVpn::connexion);
    if (!compte_ || !relais_) {
        finAnnonce(generation, false, Vpn::messageIndisponible, std::nullopt);
        return;
    }
    Vpn::annoncer(*compte_, *relais_, vivant_.garder([this, generation](Vpn::Annonce a) {
        finAnnonce(generation, a.ok, a.message, a.relais);
    }));
}

void ConnexionVpn::oublierPartis() {
    if (etat_ != EtatVpn::connexion || !abandonnable_) return;
    if (std::any_of(enAttente_.begin(), enAttente_.end(), [](const DemandeurVpn& d) { return bool(d.present); })) {
        return;
    }
    ++generation_;
    enAttente_.clear();
    poser(avant_);
    if (avant_ == EtatVpn::actif) renouvelerDans(kRenouvellement);
    if (avant_ == EtatVpn::injoignable) renouvelerDans(delaiEssai());
}

void ConnexionVpn::finAnnonce(unsigned generation, bool ok, const std::string& message,
                              const std::optional<std::string>& relais) {
    // Turned off (or asked again) since: this answer no longer speaks for the user.
    if (generation != generation_) return;
    const auto demandeurs = std::move(enAttente_);
    enAttente_.clear();
    if (ok && relais) {
        relais_->poser(relais);
        pose_ = true;
        echecs_ = 0;
        reglages_.poser("Vpn", true);
        reglages_.poser("VpnRelais", *relais);
        reglages_.enregistrer();
        poser(EtatVpn::actif);
        dire(demandeurs, {kActif, "", ""});
        renouveler_ = demandeurs;
        renouvelerDans(kRenouvellement);
        return;
    }
    if (relais_ && reglages_.b("Vpn")) {
        // Meant on: going direct is what someone blocking the service would be after. The
        // proxy stays (the saved relay if none is in place), pages fail on it, and the
        // announcement is tried again. Told once per run of failures.
        if (!pose_) relais_->poser(reglages_.s("VpnRelais"));
        pose_ = true;
        if (!demandeurs.empty()) renouveler_ = demandeurs;
        const bool premier = echecs_++ == 0;
        poser(EtatVpn::injoignable);
        if (premier) dire(demandeurs, {message + kResteAllume, kMeConnecter, Service::base() + "/compte"});
        renouvelerDans(delaiEssai());
        return;
    }
    // Turning on failed: nothing was installed, pages go as they went.
    poser(EtatVpn::eteint);
    dire(demandeurs, {message, kMeConnecter, Service::base() + "/compte"});
}

std::chrono::milliseconds ConnexionVpn::delaiEssai() const {
    std::chrono::milliseconds delai = kPremierEssai;
    for (unsigned i = 1; i < echecs_ && delai < kRenouvellement; ++i) delai *= 2;
    return std::min<std::chrono::milliseconds>(delai, kRenouvellement);
}

void ConnexionVpn::renouvelerDans(std::chrono::milliseconds delai) {
    renouvellement_ = horloge_.apres(delai, [this] {
        // The whole sequence, notices included.
        if (etat_ == EtatVpn::actif || etat_ == EtatVpn::injoignable) annoncer(renouveler_);
    });
}

void ConnexionVpn::eteindre(DemandeurVpn demandeur) {
    // The user's own choice, the only way off: the system's proxy settings again.
    if (relais_) relais_->poser(std::nullopt);
    pose_ = false;
    echecs_ = 0;
    reglages_.poser("Vpn", false);
    reglages_.enregistrer();
    ++generation_;  // an announcement still under way stays off
    enAttente_.clear();
    renouveler_.clear();
    renouvellement_.reset();
    poser(EtatVpn::eteint);
    dire({demandeur}, {kEteint, "", ""});
}

void ConnexionVpn::basculer(DemandeurVpn demandeur) {
    if (etat_ == EtatVpn::eteint) {
        allumer(std::move(demandeur));
    } else {
        eteindre(std::move(demandeur));
    }
}

void ConnexionVpn::poser(EtatVpn etat) {
    etat_ = etat;
    if (etat != EtatVpn::actif && etat != EtatVpn::injoignable) renouvellement_.reset();
    change.emit();
}

void ConnexionVpn::dire(const std::vector<DemandeurVpn>& qui, const NoticeVpn& notice) {
    for (const auto& d : qui) {
        // Checked at the moment of telling, as a window may have gone since it asked.
        if (d.present && d.dire) d.dire(notice);
    }
}

}  // namespace sorvenia

#include "window/logique/zoom_onglets.hpp"

namespace sorvenia {

namespace {
std::string cleDe(const Onglet& onglet) {
    if (onglet.vue) {
        if (auto a = onglet.vue->adresse()) return cleZoom(*a);
    }
    return cleZoom(onglet.url);
}
}  // namespace

ZoomOnglets::ZoomOnglets(ZoomSites* sites, const std::vector<std::shared_ptr<Onglet>>& onglets)
    : propre_(sites ? nullptr : std::make_unique<ZoomSites>()),
      sites_(sites ? *sites : *propre_),
      onglets_(onglets) {
    sites_.change.connect(sigc::mem_fun(*this, &ZoomOnglets::siteChange));
}

void ZoomOnglets::suivre(const std::shared_ptr<Onglet>& onglet, VueWeb& vue) {
    // A view made for a tab that has its address already (a restored or reloaded tab) starts
    // at its level, before its first page draws.
    if (const auto cle = cleZoom(onglet->url); !cle.empty()) vue.poserZoom(sites_.niveau(cle));
    // The engine keeps a view's level across its pages: each page committed takes its site's.
    std::weak_ptr<Onglet> faible = onglet;
    onglet->observations.push_back(vue.chargementEngage.connect([this, faible] {
        auto o = faible.lock();
        if (!o || !o->vue) return;
        o->vue->poserZoom(sites_.niveau(cleDe(*o)));
        change.emit();
    }));
}

void ZoomOnglets::changer(const Onglet& onglet, SensZoom sens) {
    const auto cle = cleDe(onglet);
    if (cle.empty()) return;  // no page yet
    sites_.fixer(cle, zoomSuivant(sites_.niveau(cle), sens));
}

double ZoomOnglets::niveau(const Onglet& onglet) const { return sites_.niveau(cleDe(onglet)); }

void ZoomOnglets::siteChange(const std::string& cle) {
    const double n = sites_.niveau(cle);
    for (const auto& o : onglets_) {
        if (o->vue && cleDe(*o) == cle) o->vue->poserZoom(n);
    }
    change.emit();
}

}  // namespace sorvenia

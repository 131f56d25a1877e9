#pragma once
// A window's tabs at their site's zoom level: each new view takes the level of its tab's site,
// each page it commits takes the level of its own, and a level changed anywhere (another tab,
// another window) reaches every tab of this window on that site at once.

#include <memory>
#include <string>
#include <vector>

#include <sigc++/sigc++.h>

#include "settings/zoom_sites.hpp"
#include "window/logique/onglet.hpp"
#include "window/logique/paliers_zoom.hpp"

namespace sorvenia {

class ZoomOnglets : public sigc::trackable {
public:
    // `sites` is the application's store; none: levels kept by this window alone, in memory.
    ZoomOnglets(ZoomSites* sites, const std::vector<std::shared_ptr<Onglet>>& onglets);

    // Follows the tab's new view (its connections go with the tab's other observations).
    void suivre(const std::shared_ptr<Onglet>& onglet, VueWeb& vue);
    // One step on the tab's site, for every tab showing it.
    void changer(const Onglet& onglet, SensZoom sens);
    // The level of the site the tab shows.
    double niveau(const Onglet& onglet) const;

    // A site's level changed: the active tab's may be among them.
    sigc::signal<void()> change;

private:
    void siteChange(const std::string& cle);

    std::unique_ptr<ZoomSites> propre_;
    ZoomSites& sites_;
    const std::vector<std::shared_ptr<Onglet>>& onglets_;
};

}  // namespace sorvenia

#pragma once
// The icons of visited pages that the suggestion rows show, as the engine answers for them:
// asked once a page, never waited for, and kept for a bounded number of pages (the least
// recently asked goes first). A tab's page hands its icon in as it comes, which also mends
// a page that had none when first asked.

#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include <sigc++/signal.h>

#include "interfaces/icone_site.hpp"

namespace sorvenia {

class IconesPages {
public:
    // Asks the engine for a page's icon; the answer may come at once, later or never.
    using Demandeur = std::function<void(const std::string& page, std::function<void(IconeSite)> fin)>;

    static constexpr std::size_t kCapacite = 128;  // at most 2 MiB of icons
    explicit IconesPages(Demandeur demander, std::size_t capacite = kCapacite);
    ~IconesPages();
    IconesPages(const IconesPages&) = delete;
    IconesPages& operator=(const IconesPages&) = delete;

    // The icon known for `page` now (none while it is asked or when the engine has none);
    // the first time, asks the engine. An answer that brings an icon is told by `arrivee`.
    IconeSite icone(const std::string& page);
    // A page shown in a tab now has this icon (none: it has none).
    void apprendre(const std::string& page, IconeSite icone);

    sigc::signal<void(const std::string& page)> arrivee;

    std::size_t taille() const;

private:
    struct Etat;
    std::shared_ptr<Etat> etat_;
};

}  // namespace sorvenia

// The pages' permission requests without a display: who asks, what the prompt says, what a
// remembered choice answers, and the requests waiting page by page.

#include "window/logique/permissions.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/permissions_sites.hpp"

namespace sorvenia {
namespace {
using G = GenrePermission;

TEST(Permissions, SiteDeLaPage) {
    const std::pair<std::optional<std::string>, std::optional<SitePermission>> cas[] = {
        {"http://127.0.0.1:8080/page?x=1", SitePermission{"http://127.0.0.1:8080", "127.0.0.1:8080"}},
        {"https://Exemple.FR/", SitePermission{"https://exemple.fr", "exemple.fr"}},
        {"https://exemple.fr:443/a", SitePermission{"https://exemple.fr", "exemple.fr"}},
        {"http://exemple.fr:443/a", SitePermission{"http://exemple.fr:443", "exemple.fr:443"}},
        {"HTTP://[::1]:9000/", SitePermission{"http://[::1]:9000", "[::1]:9000"}},
        {"https://moi:secret@a.test/", SitePermission{"https://a.test", "a.test"}},
        {"sorvenia://accueil/parametres.html", std::nullopt},
        {"file:///tmp/a.html", std::nullopt},
        {"data:text/html,<p>", std::nullopt},
        {"about:blank", std::nullopt},
        {"pas une adresse", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [adresse, site] : cas) EXPECT_EQ(sitePermission(adresse), site) << adresse.value_or("(none)");
    EXPECT_EQ(nomSite("http://127.0.0.1:8080"), "127.0.0.1:8080");
}

TEST(Permissions, TexteDuBandeau) {
    const std::pair<std::vector<G>, const char*> cas[] = {
        {{G::camera}, "127.0.0.1:8080 veut utiliser ta caméra."},
        {{G::micro}, "127.0.0.1:8080 veut utiliser ton micro."},
        {{G::micro, G::camera}, "127.0.0.1:8080 veut utiliser ta caméra et ton micro."},
        {{G::ecran}, "127.0.0.1:8080 veut partager ton écran."},
        {{G::position}, "127.0.0.1:8080 veut connaître ta position."},
        {{G::notifications}, "127.0.0.1:8080 veut t'envoyer des notifications."},
        {{G::pointeur}, "127.0.0.1:8080 veut capturer ton pointeur."},
        {{G::clesMedia}, "127.0.0.1:8080 veut lire des contenus protégés."},
        {{G::pressePapiers}, "127.0.0.1:8080 veut lire ton presse-papiers."},
        {{G::appareils}, "127.0.0.1:8080 veut connaître tes caméras et tes micros."},
        {{G::donneesSite}, "127.0.0.1:8080 veut accéder à ses cookies depuis ce site."},
        {{G::ecran, G::micro}, "127.0.0.1:8080 veut utiliser ton micro et partager ton écran."},
        {{G::camera, G::micro, G::position},
         "127.0.0.1:8080 veut utiliser ta caméra et ton micro et connaître ta position."},
    };
    for (const auto& [genres, texte] : cas) EXPECT_EQ(textePermission("127.0.0.1:8080", genres), texte);
    for (G g : kGenresPermission) {
        EXPECT_FALSE(libelleGenre(g).empty());
        EXPECT_EQ(genreNomme(nomGenre(g)), g);
    }
}

// A call asks for both devices: one refusal refuses it, both must be allowed to allow it.
TEST(Permissions, DecisionRetenue) {
    PermissionsSites choix;
    const std::string a = "https://a.test";
    EXPECT_EQ(decisionRetenue(choix, a, {G::camera, G::micro}), std::nullopt);
    choix.retenir(a, G::camera, true);
    EXPECT_EQ(decisionRetenue(choix, a, {G::camera}), true);
    EXPECT_EQ(decisionRetenue(choix, a, {G::camera, G::micro}), std::nullopt);
    choix.retenir(a, G::micro, false);
    EXPECT_EQ(decisionRetenue(choix, a, {G::camera, G::micro}), false);
    EXPECT_EQ(decisionRetenue(choix, "https://b.test", {G::camera}), std::nullopt);  // per site
    EXPECT_EQ(decisionRetenue(choix, "http://a.test", {G::camera}), std::nullopt);   // per scheme
    EXPECT_EQ(decisionRetenue(choix, a, {G::position}), std::nullopt);               // per kind
}

class AttentePermissionsTest : public testing::Test {
protected:
    struct Reponse {
        int appels = 0;
        std::optional<bool> oui;
    };
    std::shared_ptr<Reponse> demander(const void* page, const char* adresse, std::vector<G> genres,
                                      AttentePermissions::Issue* issue = nullptr) {
        auto r = std::make_shared<Reponse>();
        const auto i = attente.demander(page, std::string(adresse), std::move(genres), [r](bool oui) {
            ++r->appels;
            r->oui = oui;
        });
        if (issue) *issue = i;
        return r;
    }
    PermissionsSites choix;
    AttentePermissions attente{choix};
    int pageA = 0, pageB = 0;
};

TEST_F(AttentePermissionsTest, ChoixRetenusSansQuestion) {
    choix.retenir("http://127.0.0.1:8080", G::camera, true);
    choix.retenir("http://127.0.0.1:8080", G::position, false);
    using I = AttentePermissions::Issue;
    struct Cas {
        const char* adresse;
        std::vector<G> genres;
        I issue;
    };
    const Cas cas[] = {
        {"http://127.0.0.1:8080/appel", {G::camera}, I::autorisee},
        {"http://127.0.0.1:8080/carte", {G::position}, I::refusee},
        {"http://127.0.0.1:8080/appel", {G::camera, G::micro}, I::enAttente},
        {"http://127.0.0.1:9090/appel", {G::camera}, I::enAttente},  // another port, another site
        {"sorvenia://accueil/parametres.html", {G::notifications}, I::refusee},
        {"file:///tmp/x.html", {G::camera}, I::refusee},
        {"http://127.0.0.1:8080/", {}, I::refusee},
    };
    for (const auto& c : cas) {
        I issue;
        int page = 0;  // each its own page: the bound stays out of this
        auto r = demander(&page, c.adresse, c.genres, &issue);
        EXPECT_EQ(issue, c.issue) << c.adresse;
        EXPECT_EQ(r->appels, c.issue == I::enAttente ? 0 : 1) << c.adresse;
        if (c.issue != I::enAttente) {
            EXPECT_EQ(r->oui, c.issue == I::autorisee) << c.adresse;
        }
        attente.oublier(&page);
        EXPECT_EQ(r->appels, 1);
    }
}

TEST_F(AttentePermissionsTest, UneReponseParDemandeEtRetenueSiDemande) {
    int changes = 0;
    attente.change.connect([&] { ++changes; });
    auto camera = demander(&pageA, "https://a.test/", {G::camera});
    auto position = demander(&pageA, "https://a.test/", {G::position});
    auto autre = demander(&pageB, "https://b.test/", {G::camera});
    ASSERT_NE(attente.premiere(&pageA), nullptr);
    EXPECT_EQ(attente.premiere(&pageA)->texte, "a.test veut utiliser ta caméra.");
    EXPECT_EQ(attente.enAttente(&pageA), 2u);

    attente.repondre(&pageA, true, /*retenir=*/false);
    EXPECT_EQ(camera->appels, 1);
    EXPECT_EQ(camera->oui, true);
    EXPECT_EQ(choix.choix("https://a.test", G::camera), std::nullopt);  // for that request only
    EXPECT_EQ(attente.premiere(&pageA)->genres, std::vector<G>{G::position});

    attente.repondre(&pageA, false, /*retenir=*/true);
    EXPECT_EQ(position->oui, false);
    EXPECT_EQ(choix.choix("https://a.test", G::position), false);
    attente.repondre(&pageA, true, true);  // nothing left for that page
    EXPECT_EQ(position->appels, 1);
    EXPECT_EQ(autre->appels, 0);
    EXPECT_EQ(attente.premiere(&pageA), nullptr);

    // The same page asking again is answered from its choice.
    auto encore = demander(&pageA, "https://a.test/x", {G::position});
    EXPECT_EQ(encore->oui, false);
    EXPECT_EQ(changes, 5);  // three queued, two answered
}

// A remembered answer settles what else the same page asked of the same kinds.
TEST_F(AttentePermissionsTest, UnChoixRetenuRegleLesDemandesSemblables) {
    auto une = demander(&pageA, "https://a.test/", {G::notifications});
    auto deux = demander(&pageA, "https://a.test/", {G::notifications});
    auto camera = demander(&pageA, "https://a.test/", {G::camera});
    auto ailleurs = demander(&pageB, "https://a.test/", {G::notifications});
    attente.repondre(&pageA, true, true);
    EXPECT_EQ(une->oui, true);
    EXPECT_EQ(deux->oui, true);
    EXPECT_EQ(camera->appels, 0);
    EXPECT_EQ(ailleurs->appels, 0);  // another tab keeps its own prompt until it is answered
    EXPECT_EQ(attente.enAttente(), 2u);
}

TEST_F(AttentePermissionsTest, UnePageNeSaturePasSonOnglet) {
    std::vector<std::shared_ptr<Reponse>> r;
    for (std::size_t i = 0; i < AttentePermissions::kMaxParPage + 2; ++i) {
        r.push_back(demander(&pageA, "https://a.test/", {G::camera}));
    }
    auto autre = demander(&pageB, "https://b.test/", {G::camera});
    EXPECT_EQ(attente.enAttente(&pageA), AttentePermissions::kMaxParPage);
    for (std::size_t i = 0; i < r.size(); ++i) {
        EXPECT_EQ(r[i]->appels, i < AttentePermissions::kMaxParPage ? 0 : 1) << i;
        if (i >= AttentePermissions::kMaxParPage) {
            EXPECT_EQ(r[i]->oui, false);
        }
    }
    EXPECT_EQ(autre->appels, 0);
    attente.oublier(&pageA);  // the page left
    for (const auto& x : r) {
        EXPECT_EQ(x->appels, 1);
        EXPECT_EQ(x->oui, false);
    }
    EXPECT_EQ(autre->appels, 0);
}

TEST(Permissions, CeQuiAttendEncoreEstRefuseALaFin) {
    PermissionsSites choix;
    int page = 0;
    std::optional<bool> reponse;
    {
        AttentePermissions attente(choix);
        attente.demander(&page, std::string("https://a.test/"), {G::position}, [&](bool oui) { reponse = oui; });
    }
    EXPECT_EQ(reponse, false);
}

}  // namespace
}  // namespace sorvenia

// A background image the window cannot store: the old image and its settings stay, the
// window's bubble says so, and the page still gets its answer, marked as such.

#include <csignal>

#include <sys/resource.h>

#include <glib.h>

#include "app/banc_application.hpp"

namespace sorvenia::test {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Files of this process may grow no larger than `octets` while it lives: a full disk, for
// the one that writes. Root ignores permissions, not this limit.
class DisquePlein {
public:
    explicit DisquePlein(rlim_t octets) {
        getrlimit(RLIMIT_FSIZE, &avant_);
        signalAvant_ = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of killing us
        const rlimit limite{octets, avant_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~DisquePlein() {
        setrlimit(RLIMIT_FSIZE, &avant_);
        std::signal(SIGXFSZ, signalAvant_);
    }

private:
    rlimit avant_{};
    void (*signalAvant_)(int) = nullptr;
};

// The messages a fake page was sent, in order.
std::vector<json> recus(const VueFactice& vue) {
    static const std::string appel = "window.__sorveniaRecevoir(";
    std::vector<json> messages;
    for (const auto& s : vue.scripts) {
        const auto debut = s.find(appel);
        if (debut == std::string::npos) continue;
        messages.push_back(json::parse(s.substr(debut + appel.size(), s.size() - debut - appel.size() - 1)));
    }
    return messages;
}

std::vector<std::string> entrees(const fs::path& dossier) {
    std::vector<std::string> noms;
    for (const auto& e : fs::directory_iterator(dossier)) noms.push_back(e.path().filename());
    std::sort(noms.begin(), noms.end());
    return noms;
}

class FondGui : public BancApplication {
protected:
    FondGui() {
        lancer();
        fs::create_directories(profil.chemins().fichiers);
        DossierTemp::ecrire(profil.chemins().fichiers / "fond.jpg", "ancien");
        reglages().poser("Fond", "image");
        reglages().poser("FondFichier", "fond.jpg");
        reglages().poser("FondVersion", std::int64_t{1});
        reglages().enregistrer();
    }
};

TEST_F(FondGui, ImageQuiNePeutEtreEnregistreeLaisseLAncienne) {
    const std::string octets(2 << 20, 'p');  // twice what a full disk lets through
    gchar* b64 = g_base64_encode(reinterpret_cast<const guchar*>(octets.data()), octets.size());
    const std::string image = std::string("data:image/png;base64,") + b64;
    g_free(b64);
    const struct {
        const char* nom;
        bool disquePlein;
        std::vector<std::string> restent;
    } cas[] = {
        {"écriture impossible", true, {"fond.jpg"}},
        {"nom déjà pris", false, {"fond.jpg", "fond.png"}},  // the renaming into place fails
    };
    Fenetre& f = *fenetres().toutes().front();
    VueFactice& page = vue(onglet(f, 0));
    for (const auto& c : cas) {
        if (!c.disquePlein) fs::create_directories(profil.chemins().fichiers / "fond.png" / "occupe");
        f.bulle().montrer("-");
        const json valeurs = reglages().valeurs();
        const std::string fichier = DossierTemp::lire(reglages().fichier());
        page.scripts.clear();
        {
            std::optional<DisquePlein> plein;
            if (c.disquePlein) plein.emplace(1 << 20);
            f.commande(page, {{"type", "fond"}, {"image", image}});
            ASSERT_TRUE(attendre([&] { return !recus(page).empty(); })) << c.nom;
        }
        // The answer alone: no other page hears of a background that did not change.
        const auto messages = recus(page);
        ASSERT_EQ(messages.size(), 1u) << c.nom;
        EXPECT_EQ(messages[0]["type"], "etat") << c.nom;
        EXPECT_EQ(messages[0]["reponse"], "fond") << c.nom;
        EXPECT_EQ(messages[0]["ajouts"]["fond"], "sorvenia://fichiers/fond.jpg?v=1") << c.nom;
        EXPECT_EQ(entrees(profil.chemins().fichiers), c.restent) << c.nom;  // nor any file written aside
        EXPECT_EQ(DossierTemp::lire(profil.chemins().fichiers / "fond.jpg"), "ancien") << c.nom;
        EXPECT_EQ(reglages().valeurs(), valeurs) << c.nom;
        EXPECT_EQ(DossierTemp::lire(reglages().fichier()), fichier) << c.nom;
        EXPECT_EQ(f.bulle().etat().texte(), "Impossible d'enregistrer cette image : ton ancien fond reste en place.")
            << c.nom;
    }
}

}  // namespace
}  // namespace sorvenia::test

// The update against the local stand-in of the service: a newer build is fetched, verified and
// staged; every refused manifest, download or archive stages nothing.

#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>

#include <glib.h>
#include <gtest/gtest.h>

#include "platform/mise_a_jour.hpp"
#include "platform/mise_a_jour_empreinte.hpp"
#include "support/attente.hpp"
#include "support/dossier_temp.hpp"
#include "support/service_local.hpp"
#include "support/zip_fabrique.hpp"
#include "update/installation.hpp"

namespace sorvenia::MiseAJour {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::DossierTemp;
using test::EntreeZip;
using test::attendre;

// Runs the update check from end to end against a local service, inside a temporary folder. The
// fixture lays out an installed copy holding ANCIENNE, an archive holding NOUVELLE, and a service
// that describes and signs that archive. A test bends the manifest, signature, archive or
// redirection, runs a check through chercher, then compares its result word with the staged
// folder, the profile's leftovers and the service's journal. The service, its journal and the
// folders last for the whole test, while configurer replaces the update state, so table-driven
// tests call it before each case.
class MiseAJourE2e : public ::testing::Test {
protected:
    // The order matters: service_ must exist before cadre(), which reads its address and key. The
    // marker beside the ANCIENNE executable is what makes app_ an installed copy; without it
    // checks would answer "portable".
    MiseAJourE2e() {
        fs::create_directories(archives());
        test::ecrireZip(archives() / "navigateur-linux.zip", test::dossierApplicationZip("sorvenia", "NOUVELLE"));
        test::poser(app_ / "bin" / "sorvenia", "ANCIENNE");
        test::poser(marqueur(app_), "SORVENIA 1.0\n");
        service_ = std::make_unique<test::ServiceLocal>(archives());
        configurer(cadre());
    }

    // A fresh update state on `c`, its announcements recorded.
    void configurer(Cadre c) {
        // Destroys the previous state, with its staged version and refusal reason, before building
        // the new one. annonces_ is not cleared, so announcements add up over all the states of a
        // test.
        maj_.emplace(std::move(c));
        maj_->quandPrete([this](const std::string& v) { annonces_.push_back(v); });
    }
    Gestionnaire& maj() { return *maj_; }
    bool installable() const { return maj_->installable(); }
    const std::optional<std::string>& prete() const { return maj_->prete(); }
    const std::optional<fs::path>& nouvelleApp() const { return maj_->nouvelleApp(); }
    void nettoyer() { maj_->nettoyer(); }
    void remplacerEnPartant(bool rouvrir) { maj_->remplacerEnPartant(rouvrir); }
    bool lance() const { return maj_->lance(); }

    fs::path archives() const { return temp_ / "archives"; }
    fs::path etapeTest() const { return temp_ / "profil" / "mise-a-jour"; }
    // The build under test trusts the key the stand-in made at start, and only it.
    Cadre cadre() const {
        // "1.0" is the running version that the manifest's version is compared with: "1.0" gives
        // "a-jour" and "0.9.9" counts as older.
        return Cadre{service_->base(), etapeTest(), app_ / "bin" / "sorvenia", "1.0", {}, {service_->cle()}};
    }

    // Turns the callback into a return value by waiting until it has run. "sans réponse" matches
    // no result the tests expect, so a timeout also fails the caller's comparison.
    std::string chercher(bool silencieux) {
        std::optional<std::string> resultat;
        maj().chercher(silencieux, [&](const std::string& r) { resultat = r; });
        EXPECT_TRUE(attendre([&] { return resultat.has_value(); }, 120s));
        return resultat.value_or("sans réponse");
    }
    bool archiveDemandee() { return service_->journal().find("GET /telechargement/navigateur-linux.zip") != std::string::npos; }
    // Nothing of a check is left in the profile: no staging folder, no downloaded archive.
    std::vector<std::string> restes() const { return test::inventaire(temp_ / "profil"); }

    // Declaration order is relied on. app_ is built from temp_, and destruction runs backwards:
    // maj_ goes before the annonces_ its callback writes to, and the folder goes last, after the
    // service that reads its archives.
    DossierTemp temp_;
    fs::path app_ = temp_ / "Mes Apps" / "sorvenia";
    std::unique_ptr<test::ServiceLocal> service_;
    std::vector<std::string> annonces_;
    std::optional<Gestionnaire> maj_;
};

TEST_F(MiseAJourE2e, NouvelleVersionTelechargeeVerifieeEtPreparee) {
    EXPECT_EQ(chercher(true), "prete");
    ASSERT_TRUE(prete());
    // The version the service's manifest announces unless a test lays another over it.
    EXPECT_EQ(*prete(), "99.0.0");
    ASSERT_TRUE(nouvelleApp());
    EXPECT_EQ(nouvelleApp()->string(), (etapeTest() / "sorvenia").string());
    EXPECT_EQ(DossierTemp::lire(etapeTest() / "sorvenia/bin/sorvenia"), "NOUVELLE");
    EXPECT_EQ(annonces_, std::vector<std::string>{"99.0.0"});
    // Only the staged folder remains; the running copy is untouched until the browser quits.
    EXPECT_EQ(test::inventaire(temp_ / "profil").front(), "mise-a-jour");
    EXPECT_FALSE(fs::exists(temp_ / "profil" / "mise-a-jour.zip"));
    EXPECT_EQ(DossierTemp::lire(app_ / "bin" / "sorvenia"), "ANCIENNE");

    // Once staged, a check asks nothing more of the service, loud or silent.
    const std::string journal = service_->journal();
    EXPECT_EQ(chercher(false), "prete");
    EXPECT_EQ(service_->journal(), journal);
    // Still one: finding the version already staged does not announce it a second time.
    EXPECT_EQ(annonces_.size(), 1u);

    // The next start throws away a staged version that was never installed.
    configurer(cadre());
    // The new state stands for a restarted browser. The whole profile folder must come out empty,
    // not just the staging folder.
    nettoyer();
    EXPECT_TRUE(restes().empty());
}

TEST_F(MiseAJourE2e, EmpreinteSansEgardALaCasse) {
    const auto empreinte = empreinteSHA256(archives() / "navigateur-linux.zip");
    ASSERT_TRUE(empreinte);
    std::string majuscules = *empreinte;
    // Only the letters a to f change, digits pass through, and the locale plays no part.
    for (auto& c : majuscules) c = g_ascii_toupper(c);
    // The overlay takes effect before signing: a changed field still passes the signature check,
    // so what is tested here is the hash comparison alone.
    service_->manifeste(R"({"sha256":")" + majuscules + R"("})");
    EXPECT_EQ(chercher(true), "prete");
}

TEST_F(MiseAJourE2e, DeuxRecherchesSimultaneesUnSeulTelechargement) {
    std::vector<std::string> resultats;
    maj().chercher(true, [&](const std::string& r) { resultats.push_back(r); });
    // Issued before the loop gets to run, while the first check is still pending. It must join
    // that check, and both callbacks must receive its result even though one is silent and the
    // other is not.
    maj().chercher(false, [&](const std::string& r) { resultats.push_back(r); });
    ASSERT_TRUE(attendre([&] { return resultats.size() == 2; }, 120s));
    EXPECT_EQ(resultats, (std::vector<std::string>{"prete", "prete"}));
    const std::string journal = service_->journal();
    // The first and last occurrence coincide, so there was a single request. Two misses would also
    // compare equal, but the "prete" results above already rule out no download.
    EXPECT_EQ(journal.find("GET /telechargement/navigateur-linux.zip"),
              journal.rfind("GET /telechargement/navigateur-linux.zip"));
}

TEST_F(MiseAJourE2e, EchecsNePreparentRien) {
    const std::string base = service_->base();
    const std::string port = std::to_string(service_->port());
    // The two result columns follow one pattern. A refusal decided from the manifest is hidden
    // from a silent check, which says "a-jour", while a failure once a download was attempted
    // gives "erreur" in both.
    struct Cas {
        const char* nom;
        std::string mode;        // the service's behaviour
        std::string manifeste;   // laid over the generated one
        const char* silencieux;  // result of a silent check
        const char* demande;     // result of a check the user asked for
        // Speaks of navigateur-linux.zip only. The cases pointing at absente.zip or autre.zip hold
        // false although they do send a download request.
        bool telecharge;         // the archive was fetched
        // The fields are filled by position, so a case that gives a refusal reason must spell out
        // the signature too, even when it is "normale".
        std::string signature = "normale";  // how the service signs
        const char* refus = nullptr;         // the reason kept for the settings page
    };
    // As long as the real archive, one byte apart: only its hash tells them apart.
    std::string autre = DossierTemp::lire(archives() / "navigateur-linux.zip");
    // Flipping one bit changes the byte whatever its value, where a fixed replacement might happen
    // to equal it.
    autre.back() = static_cast<char>(autre.back() ^ 1);
    test::poser(archives() / "autre.zip", autre);
    // Both archives have this length, so the last case passes the size check and reaches the hash,
    // while the case signing one byte more must fail on size.
    const std::string taille = std::to_string(autre.size());
    const Cas cas[] = {
        {"empreinte fausse", "normal", R"({"sha256":")" + std::string(64, '0') + R"("})", "erreur", "erreur", true},
        {"empreinte vide", "normal", R"({"sha256":""})", "erreur", "erreur", true},
        {"archive absente", "normal", R"({"url":")" + base + R"(/telechargement/absente.zip"})", "erreur", "erreur",
         false},
        {"dossier remonté", "normal", R"({"url":")" + base + R"(/telechargement/../navigateur-linux.zip"})", "a-jour",
         "erreur", false},
        {"points échappés", "normal", R"({"url":")" + base + R"(/telechargement/%2e%2e/telechargement/navigateur-linux.zip"})",
         "a-jour", "erreur", false},
        {"autre hôte", "normal", R"({"url":"https://localhost:)" + port + R"(/telechargement/navigateur-linux.zip"})",
         "a-jour", "erreur", false},
        {"http", "normal", R"({"url":"http://127.0.0.1:)" + port + R"(/telechargement/navigateur-linux.zip"})",
         "a-jour", "erreur", false},
        {"adresse relative", "normal", R"({"url":"/telechargement/navigateur-linux.zip"})", "a-jour", "erreur", false},
        {"version égale", "normal", R"({"version":"1.0"})", "a-jour", "a-jour", false},
        {"version plus ancienne", "normal", R"({"version":"0.9.9"})", "a-jour", "plus-ancienne", false, "normale",
         "plus-ancienne"},
        {"version mal formée", "normal", R"({"version":"2.0-beta"})", "a-jour", "a-jour", false},
        {"version en nombre", "normal", R"({"version":2})", "a-jour", "erreur", false},
        {"clé manquante", "normal", R"({"sha256":null})", "a-jour", "erreur", false},
        {"service muet", "rien", "{}", "a-jour", "erreur", false},
        {"non signé", "normal", "{}", "a-jour", "non-signee", false, "absente", "non-signee"},
        {"signature fausse", "normal", "{}", "a-jour", "signature-fausse", false, "fausse", "signature-fausse"},
        {"clé inconnue", "normal", "{}", "a-jour", "cle-inconnue", false, "inconnue", "cle-inconnue"},
        {"expiré", "normal", R"({"expire":"2026-12-31T23:59:59Z"})", "a-jour", "expiree", false, "normale",
         "expiree"},
        {"archive plus longue que signée", "normal", R"({"taille":1000})", "erreur", "erreur", true},
        {"archive plus courte que signée", "normal", R"({"taille":)" + std::to_string(autre.size() + 1) + "}",
         "erreur", "erreur", true},
        {"signé, une autre archive de même taille", "normal",
         R"({"url":")" + base + R"(/telechargement/autre.zip","taille":)" + taille + "}", "erreur", "erreur", false},
    };
    for (const auto& c : cas) {
        // Each mode gets a fresh state, so a reason recorded by the silent check cannot satisfy
        // the expectation of the requested one.
        for (const bool silencieux : {true, false}) {
            SCOPED_TRACE(std::string(c.nom) + (silencieux ? " (silencieuse)" : " (demandée)"));
            configurer(cadre());
            service_->mode(c.mode);
            service_->manifeste(c.manifeste);
            service_->signature(c.signature);
            // The journal only grows. Cutting off its earlier length leaves the requests of this
            // check alone, otherwise a download from a previous case would count here.
            const std::string avant = service_->journal();
            EXPECT_EQ(chercher(silencieux), silencieux ? c.silencieux : c.demande);
            const std::string journal = service_->journal().substr(avant.size());
            EXPECT_EQ(journal.find("GET /telechargement/navigateur-linux.zip") != std::string::npos, c.telecharge)
                << journal;
            EXPECT_FALSE(prete());
            EXPECT_FALSE(nouvelleApp());
            EXPECT_TRUE(restes().empty()) << ::testing::PrintToString(restes());
            EXPECT_TRUE(annonces_.empty());
            // "-" stands for no reason on both sides. The expectation is the same for both modes:
            // a silent check that answers "a-jour" must still record why the version was refused.
            EXPECT_EQ(maj().refus().value_or("-"), c.refus ? c.refus : "-");
            // Nothing staged: quitting starts no swap.
            remplacerEnPartant(false);
            EXPECT_FALSE(lance());
        }
    }
}

// A redirection of the manifest or the archive is followed within the service's origin only;
// elsewhere (another host name for the same server here) not one request goes.
TEST_F(MiseAJourE2e, RedirectionsDansLOrigineSeulement) {
    const std::string manifeste = "/telechargement/navigateur-linux.json";
    const std::string archive = "/telechargement/navigateur-linux.zip";
    const std::string port = std::to_string(service_->port());
    const std::string ailleurs = "https://localhost:" + port;
    struct Cas {
        const char* nom;
        std::string chemin, cible;
        const char* resultat;
        const char* attendu;  // the request the redirection led to, or that never came
    };
    const Cas cas[] = {
        {"manifeste, même origine", manifeste, service_->adresse(manifeste), "prete", "GET /telechargement/navigateur-linux.json 200"},
        {"manifeste, chemin relatif", manifeste, manifeste, "prete", "GET /telechargement/navigateur-linux.json 200"},
        {"archive, même origine", archive, service_->adresse(archive), "prete", "GET /telechargement/navigateur-linux.zip 200"},
        {"manifeste, autre hôte", manifeste, ailleurs + manifeste, "erreur", nullptr},
        {"manifeste, http", manifeste, "http://127.0.0.1:" + port + manifeste, "erreur", nullptr},
        {"archive, autre hôte", archive, ailleurs + archive, "erreur", nullptr},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        configurer(cadre());
        // A successful case leaves its build staged on disk, and the new state must not start with
        // it there.
        nettoyer();
        service_->redirection(c.chemin, c.cible);
        const std::string avant = service_->journal();
        EXPECT_EQ(chercher(false), c.resultat);
        const std::string journal = service_->journal().substr(avant.size());
        const std::string renvoi = "GET " + c.chemin + " 302\n";
        const auto ou = journal.find(renvoi);
        // Stops the test here, since without the 302 line the offset used to cut out the rest
        // would be meaningless.
        ASSERT_NE(ou, std::string::npos) << journal;
        const std::string suite = journal.substr(ou + renvoi.size());
        if (c.attendu) {
            EXPECT_NE(suite.find(c.attendu), std::string::npos) << journal;
        } else {
            // The other host name reaches this same server, so a redirection wrongly followed
            // there would show up as a second request for the path.
            EXPECT_EQ(suite.find("GET " + c.chemin), std::string::npos) << journal;
            EXPECT_FALSE(prete());
        }
    }
}

// The reason kept for the settings page goes once the service offers a good version again.
TEST_F(MiseAJourE2e, RaisonOublieeQuandLaVersionEstBonne) {
    service_->signature("fausse");
    EXPECT_EQ(chercher(true), "a-jour");
    EXPECT_EQ(maj().refus().value_or("-"), "signature-fausse");
    // The state is deliberately kept, with no call to configurer, since the point is that a later
    // good check erases the reason held by this very object.
    service_->signature("normale");
    EXPECT_EQ(chercher(true), "prete");
    EXPECT_FALSE(maj().refus());
}

TEST_F(MiseAJourE2e, ManifesteQuiNEstPasDuJson) {
    // Without an archive to describe, the service answers the manifest with a plain-text 404.
    fs::remove(archives() / "navigateur-linux.zip");
    for (const bool silencieux : {true, false}) {
        configurer(cadre());
        EXPECT_EQ(chercher(silencieux), silencieux ? "a-jour" : "erreur");
        EXPECT_FALSE(prete());
    }
    EXPECT_NE(service_->journal().find("GET /telechargement/navigateur-linux.json 404"), std::string::npos);
}

TEST_F(MiseAJourE2e, ArchivesRefuseesNePreparentRien) {
    using T = EntreeZip::Type;
    const auto sain = test::dossierApplicationZip("sorvenia", "NOUVELLE");
    // Starts from a fresh copy of the sound folder each time, so the added entries are the sole
    // ground for refusal and do not pile up between cases.
    auto avec = [&](std::vector<EntreeZip> plus) {
        auto e = sain;
        e.insert(e.end(), plus.begin(), plus.end());
        return e;
    };
    // The one file both escape cases aim at. Unpacking happens in profil/mise-a-jour, so
    // "../../dehors/cible" climbs two levels to the temporary folder and lands on dehors/cible.
    // The other case gets there through the link sorvenia/l, which points at dehors.
    test::poser(temp_ / "dehors" / "cible", "INTACTE");
    struct Cas {
        const char* nom;
        std::vector<EntreeZip> entrees;
    };
    const Cas cas[] = {
        {"autre nom de dossier", test::dossierApplicationZip("autre", "NOUVELLE")},
        {"sans exécutable", {{"sorvenia/share/sorvenia/dossier-application", T::fichier, "SORVENIA\n"}}},
        {"remonte", avec({{"../../dehors/cible", T::fichier, "ECRASEE"}})},
        {"lien sortant puis fichier",
         avec({{"sorvenia/l", T::lien, (temp_ / "dehors").string()}, {"sorvenia/l/cible", T::fichier, "ECRASEE"}})},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        configurer(cadre());
        // The service describes the archive as it now stands, so hash, size and signature all
        // match and the refusal has to come from the contents.
        test::ecrireZip(archives() / "navigateur-linux.zip", c.entrees);
        EXPECT_EQ(chercher(true), "erreur");
        EXPECT_FALSE(prete());
        EXPECT_TRUE(restes().empty()) << ::testing::PrintToString(restes());
        EXPECT_EQ(DossierTemp::lire(temp_ / "dehors" / "cible"), "INTACTE");
    }
}

TEST_F(MiseAJourE2e, CopieNonInstalleeNeDemandeRien) {
    // Neither path belongs to an installed folder: the first is the build tree's own program, the
    // second is never created.
    for (const fs::path& exe : {fs::path(SORVENIA_BINARY_DIR) / "sorvenia", temp_ / "ailleurs" / "bin" / "sorvenia"}) {
        Cadre c = cadre();
        c.executable = exe;
        configurer(c);
        EXPECT_FALSE(installable());
        EXPECT_EQ(chercher(true), "portable");
        EXPECT_EQ(chercher(false), "portable");
    }
    // The manifest and the archive are both served under this path, so its absence shows that not
    // even the manifest was requested.
    EXPECT_EQ(service_->journal().find("telechargement"), std::string::npos);
}

// Returns 0 on success, 1 when the program ran but failed or was killed by a signal, and -1 when
// it could not be started.
int commande(const std::vector<std::string>& mots) {
    std::vector<gchar*> argv;
    // The pointers borrow the strings of mots, which outlive the synchronous call. The array has
    // to end with a null pointer.
    for (const auto& m : mots) argv.push_back(const_cast<gchar*>(m.c_str()));
    argv.push_back(nullptr);
    int statut = -1;
    if (!g_spawn_sync(nullptr, argv.data(), nullptr,
                      static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
                      nullptr, nullptr, nullptr, nullptr, &statut, nullptr)) {
        return -1;
    }
    return g_spawn_check_wait_status(statut, nullptr) ? 0 : 1;
}

TEST_F(MiseAJourE2e, DossierParentEnLectureSeuleEstPortable) {
    // A read-only mount: refused even to root, who ignores permission bits. The test namespace
    // (scripts/isole.sh) has its own mounts, so this one goes with it.
    const std::string parent = app_.parent_path().string();
    // Binding the folder onto itself makes it a mount point of its own, which can then be turned
    // read-only without touching the rest of the file system. If this fails nothing is mounted, so
    // skipping at once leaves nothing to undo.
    if (commande({"mount", "--bind", parent, parent}) != 0) GTEST_SKIP() << "no private mount here";
    // The outcome is kept rather than skipped on immediately: GTEST_SKIP returns from the test,
    // and the bind mount has to be undone first.
    const bool lectureSeule = commande({"mount", "-o", "remount,bind,ro", parent}) == 0;
    if (lectureSeule) {
        EXPECT_FALSE(installable());
        EXPECT_EQ(chercher(true), "portable");
        EXPECT_EQ(service_->journal().find("telechargement"), std::string::npos);
    }
    EXPECT_EQ(commande({"umount", parent}), 0);
    if (!lectureSeule) GTEST_SKIP() << "no read-only remount here";
    // The same state, built before the mount, now says yes again: the answer follows the folder's
    // present condition, and the refusal came from the mount.
    EXPECT_TRUE(installable());
}

// Not a pass/fail figure: the longest pause of the main loop while a 100 MiB archive is
// downloaded, verified and unpacked, printed for the record.
TEST_F(MiseAJourE2e, GrosseArchiveSansBloquerLaBoucle) {
    auto entrees = test::dossierApplicationZip("sorvenia", "NOUVELLE");
    // 100 shifted left by 20 bits is 104,857,600 bytes.
    std::string bruit(100u << 20, '\0');
    // A fixed seed yields the same archive on every run. It must not be zero, since shifts and
    // exclusive-ors would then produce nothing but zeros.
    guint32 x = 2463534242u;
    for (auto& c : bruit) {  // incompressible: the archive is as large as its content
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x);
    }
    entrees.push_back({"sorvenia/share/sorvenia/gros", EntreeZip::Type::fichier, std::move(bruit)});
    test::ecrireZip(archives() / "navigateur-linux.zip", entrees);
    // Frees the 100 MiB of content before the measurement begins.
    entrees.clear();

    using Horloge = std::chrono::steady_clock;
    auto dernier = Horloge::now();
    Horloge::duration pire{};
    std::optional<std::string> resultat;
    // GLib takes a plain function pointer, so the lambda cannot capture; the two variables reach
    // it through this pair, which must outlive the timer.
    std::pair<Horloge::time_point*, Horloge::duration*> mesure{&dernier, &pire};
    // The timer is due every 5 ms, so any larger gap between two runs is time the loop was held
    // up. Runs at 0, 5 and 47 ms give gaps of 5 and 42, and pire ends at 42.
    const guint veille = g_timeout_add(5, [](gpointer d) -> gboolean {
        auto* m = static_cast<std::pair<Horloge::time_point*, Horloge::duration*>*>(d);
        const auto maintenant = Horloge::now();
        *m->second = std::max(*m->second, maintenant - *m->first);
        *m->first = maintenant;
        return G_SOURCE_CONTINUE;
    }, &mesure);
    const auto debut = Horloge::now();
    maj().chercher(true, [&](const std::string& r) { resultat = r; });
    // The return value is not needed: after a timeout resultat is still empty and the comparison
    // below fails.
    attendre([&] { return resultat.has_value(); }, 300s);
    // Has to happen before the function returns, because the timer holds a pointer to local
    // variables.
    g_source_remove(veille);
    EXPECT_EQ(resultat.value_or("sans réponse"), "prete");
    std::cout << "[ mesure ] archive de 100 Mio : "
              << std::chrono::duration_cast<std::chrono::milliseconds>(Horloge::now() - debut).count()
              << " ms en tout, plus longue attente de la boucle "
              << std::chrono::duration_cast<std::chrono::milliseconds>(pire).count() << " ms\n";
}

}  // namespace
}  // namespace sorvenia::MiseAJour

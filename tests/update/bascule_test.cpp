// The start-time swap: a newer version installed beside the one in use is started on trial,
// made the one in use by one rename of a link once it reports health, or left for the
// previous one when it ends or stays silent. Whatever step is cut short (a kill) or refused
// (a full disk), the path the user launches holds a complete application, and the next
// starts bring the install to one version.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "support/dossier_temp.hpp"
#include "support/horloge_factice.hpp"
#include "support/zip_fabrique.hpp"
#include "update/bascule.hpp"
#include "update/etat_versions.hpp"

namespace sorvenia::MiseAJour {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::DossierTemp;

void application(const fs::path& dossier, const std::string& version) {
    test::poser(dossier / "bin" / "sorvenia", "#!/bin/sh\n");
    test::poser(marqueur(dossier), "SORVENIA " + version + "\n");
}

// A stop after some step, as a kill does: nothing after it runs, no clean-up.
struct Arret {};

// The real disk, with one operation cut short or refused.
class DisqueEnPanne : public Disque {
public:
    enum class Panne { aucune, arret, plein };
    DisqueEnPanne(Panne panne, int rang) : panne_(panne), rang_(rang) {}
    int faites() const { return faites_; }
    bool frappe() const { return frappe_; }

    bool ecrire(const fs::path& f, const std::string& t) override { return passer() && Disque::ecrire(f, t); }
    bool lier(const fs::path& l, const fs::path& c) override { return passer() && Disque::lier(l, c); }
    bool renommer(const fs::path& a, const fs::path& b) override { return passer() && Disque::renommer(a, b); }
    bool echanger(const fs::path& a, const fs::path& b) override { return passer() && Disque::echanger(a, b); }
    bool supprimer(const fs::path& c) override { return passer() && Disque::supprimer(c); }

private:
    bool passer() {
        if (++faites_ != rang_ || panne_ == Panne::aucune) return true;
        frappe_ = true;
        if (panne_ == Panne::arret) throw Arret{};
        errno = ENOSPC;
        return false;
    }
    Panne panne_;
    int rang_;
    int faites_ = 0;
    bool frappe_ = false;
};

// The new version, played: it reports health after a second, ends at once, or hangs.
enum class Conduite { saine, sortie, bloquee, injoignable };

class ProcessusJoues : public Processus {
public:
    ProcessusJoues(test::HorlogeFactice& horloge, fs::path versions, Conduite conduite)
        : horloge_(horloge), versions_(std::move(versions)), conduite_(conduite) {}

    std::int64_t lancer(const fs::path& exe, const std::vector<std::string>& arguments) override {
        lances.push_back(exe);
        dernierArguments = arguments;
        if (conduite_ == Conduite::injoignable) return 0;
        version_ = exe.parent_path().parent_path().filename().string();
        vivant_ = conduite_ != Conduite::sortie;
        return ++numero_;
    }
    bool vivant(std::int64_t n, const fs::path&) override { return n == numero_ && vivant_; }
    void arreter(std::int64_t n) override {
        arrets.push_back({n, horloge_.maintenant()});
        vivant_ = false;
    }
    void remplacer(const fs::path& exe, const std::vector<std::string>&) override { remplacements.push_back(exe); }
    void patienter() override {
        horloge_.avancer(1s);
        if (conduite_ == Conduite::saine) ecrireSante(versions_, version_, disqueReel());
    }
    // What a trial left running does once its watcher is gone.
    void poursuivre() {
        if (vivant_ && conduite_ == Conduite::saine) ecrireSante(versions_, version_, disqueReel());
        if (conduite_ == Conduite::sortie) vivant_ = false;
    }

    std::vector<fs::path> lances;
    std::vector<std::string> dernierArguments;
    std::vector<std::pair<std::int64_t, Horloge::Instant>> arrets;
    std::vector<fs::path> remplacements;

private:
    test::HorlogeFactice& horloge_;
    fs::path versions_;
    Conduite conduite_;
    std::string version_;
    bool vivant_ = false;
    std::int64_t numero_ = 4000;
};

class Bascule : public ::testing::Test {
protected:
    // 1.0 in use, 2.0 installed beside it by the script that ran at quit.
    void installer(bool plate) {
        if (plate) {
            application(stable_, "1.0");
        } else {
            application(versions_ / "1.0", "1.0");
            fs::create_symlink(fs::path("sorvenia-versions") / "1.0", stable_);
        }
        application(versions_ / "2.0", "2.0");
    }

    // The copy the stable path leads to, as a start from the user's launcher sees itself.
    Disposition enPlace() const {
        const auto d = disposition(fs::canonical(stable_ / "bin" / "sorvenia"), "1.0");
        EXPECT_TRUE(d);
        return *d;
    }

    // The application the user launches is whole.
    ::testing::AssertionResult complete() const {
        std::error_code e;
        if (!fs::is_regular_file(stable_ / "bin" / "sorvenia", e)) return ::testing::AssertionFailure() << "no executable";
        const std::string m = DossierTemp::lire(marqueur(stable_));
        if (m != "SORVENIA 1.0\n" && m != "SORVENIA 2.0\n") return ::testing::AssertionFailure() << "marker: " << m;
        return ::testing::AssertionSuccess();
    }
    std::string versionEnPlace() const { return DossierTemp::lire(marqueur(stable_)); }

    // The next starts from the stable path, as many as it takes to settle (a start may hand
    // over to the new version, which then starts too).
    Demarrage demarrerJusquauBout(ProcessusJoues& processus) {
        Demarrage r;
        for (int i = 0; i < 4; ++i) {
            const std::size_t avant = processus.remplacements.size();
            r = demarrer(enPlace(), {}, horloge_, processus, disqueReel());
            EXPECT_TRUE(complete()) << "start " << i;
            if (processus.remplacements.size() == avant) break;
        }
        return r;
    }

    // Only the version in use is left, and nothing of the swap.
    void range(const std::string& version) {
        EXPECT_EQ(versionEnPlace(), "SORVENIA " + version + "\n");
        EXPECT_TRUE(fs::is_symlink(stable_) || version == "1.0");
        std::vector<std::string> reste;
        for (const auto& e : fs::directory_iterator(versions_)) reste.push_back(e.path().filename().string());
        std::sort(reste.begin(), reste.end());
        std::vector<std::string> attendu{"etat"};
        if (fs::is_symlink(stable_)) attendu.insert(attendu.begin(), version);
        EXPECT_EQ(reste, attendu);
        EXPECT_FALSE(fs::exists(fs::symlink_status(temp_ / "Mes Apps" / "sorvenia.bascule")));
    }

    DossierTemp temp_;
    fs::path stable_ = temp_ / "Mes Apps" / "sorvenia";
    fs::path versions_ = temp_ / "Mes Apps" / "sorvenia-versions";
    test::HorlogeFactice horloge_;
};

TEST_F(Bascule, IssueDeLEssai) {
    struct Cas {
        const char* nom;
        Conduite conduite;
        bool continuer;      // the old process goes on as the browser
        const char* enPlace;
    };
    const Cas cas[] = {
        {"saine", Conduite::saine, false, "2.0"},
        {"sort aussitôt", Conduite::sortie, true, "1.0"},
        {"bloquée", Conduite::bloquee, true, "1.0"},
        {"ne démarre pas", Conduite::injoignable, true, "1.0"},
    };
    for (const bool plate : {false, true}) {
        for (const auto& c : cas) {
            SCOPED_TRACE(std::string(c.nom) + (plate ? " (install plate)" : ""));
            fs::remove_all(temp_ / "Mes Apps");
            installer(plate);
            ProcessusJoues processus(horloge_, versions_, c.conduite);
            const auto debut = horloge_.maintenant();
            const Demarrage r = demarrer(enPlace(), {"https://exemple.localhost/"}, horloge_, processus, disqueReel());
            EXPECT_EQ(r.continuer, c.continuer);
            EXPECT_FALSE(r.enEssai);
            ASSERT_EQ(processus.lances.size(), 1u);
            EXPECT_EQ(processus.lances[0], versions_ / "2.0" / "bin" / "sorvenia");
            EXPECT_EQ(processus.dernierArguments, std::vector<std::string>{"https://exemple.localhost/"});
            EXPECT_TRUE(complete());
            range(c.enPlace);
            const auto etat = lireEtat(versions_);
            ASSERT_TRUE(etat);
            EXPECT_EQ(etat->actuelle, c.enPlace);
            EXPECT_TRUE(etat->essai.empty());
            if (c.conduite == Conduite::saine) {
                EXPECT_EQ(r.retour, "");
                EXPECT_EQ(etat->refusee, "");
                continue;
            }
            EXPECT_EQ(r.retour, "1.0");
            EXPECT_EQ(etat->refusee, "2.0");
            // The hung one waited its full minute, then was stopped.
            if (c.conduite == Conduite::bloquee) {
                ASSERT_EQ(processus.arrets.size(), 1u);
                EXPECT_GE(processus.arrets[0].second - debut, kDelaiEssai);
                EXPECT_LT(processus.arrets[0].second - debut, kDelaiEssai + 3s);
            } else {
                EXPECT_TRUE(processus.arrets.empty());
            }
            // Told once: the next start still has it to tell until it was shown, then not.
            ProcessusJoues ensuite(horloge_, versions_, Conduite::saine);
            EXPECT_EQ(demarrer(enPlace(), {}, horloge_, ensuite, disqueReel()).retour, "1.0");
            oublierRetour(enPlace(), disqueReel());
            EXPECT_EQ(demarrer(enPlace(), {}, horloge_, ensuite, disqueReel()).retour, "");
            EXPECT_TRUE(ensuite.lances.empty());
            EXPECT_EQ(versionRefusee(enPlace()), "2.0");
        }
    }
}

// Every step of the sequence cut short in turn, then the user starts the browser again.
TEST_F(Bascule, ArreteApresChaqueEtape) {
    for (const bool plate : {false, true}) {
        for (const Conduite conduite : {Conduite::saine, Conduite::sortie, Conduite::bloquee}) {
            for (int rang = 1;; ++rang) {
                SCOPED_TRACE("arrêt à l'étape " + std::to_string(rang) + (plate ? " plate" : "") + " conduite " +
                             std::to_string(static_cast<int>(conduite)));
                fs::remove_all(temp_ / "Mes Apps");
                installer(plate);
                ProcessusJoues processus(horloge_, versions_, conduite);
                DisqueEnPanne disque(DisqueEnPanne::Panne::arret, rang);
                try {
                    demarrer(enPlace(), {}, horloge_, processus, disque);
                } catch (const Arret&) {
                }
                EXPECT_TRUE(complete());
                // What the trial does on its own meanwhile; the watcher's minute runs out.
                processus.poursuivre();
                horloge_.avancer(kDelaiEssai + 1s);
                demarrerJusquauBout(processus);
                EXPECT_TRUE(complete());
                // A trial cut short before it reported is a failed trial.
                const bool aboutit = conduite == Conduite::saine;
                range(aboutit ? "2.0" : "1.0");
                if (!disque.frappe()) break;  // the whole sequence ran: every step was tried
                ASSERT_LT(rang, 40);
            }
        }
    }
}

// A full disk at each step in turn: that step refused, the sequence goes on or gives up.
TEST_F(Bascule, DisquePleinAChaqueEtape) {
    for (const bool plate : {false, true}) {
        for (int rang = 1;; ++rang) {
            SCOPED_TRACE("disque plein à l'étape " + std::to_string(rang) + (plate ? " plate" : ""));
            fs::remove_all(temp_ / "Mes Apps");
            installer(plate);
            ProcessusJoues processus(horloge_, versions_, Conduite::saine);
            DisqueEnPanne disque(DisqueEnPanne::Panne::plein, rang);
            demarrer(enPlace(), {}, horloge_, processus, disque);
            EXPECT_TRUE(complete());
            // Room again: the next starts finish the job.
            processus.poursuivre();
            horloge_.avancer(kDelaiEssai + 1s);
            demarrerJusquauBout(processus);
            EXPECT_TRUE(complete());
            const std::string v = versionEnPlace() == "SORVENIA 2.0\n" ? "2.0" : "1.0";
            range(v);
            if (!disque.frappe()) {
                EXPECT_EQ(v, "2.0");
                break;
            }
            ASSERT_LT(rang, 40);
        }
    }
}

TEST_F(Bascule, PendantLEssai) {
    installer(false);
    // The trial underway: started a moment ago by the copy in use, its process alive.
    EtatVersions etat{"1.0", "1.0", "2.0", 4001, 0, "", ""};
    etat.echeance = std::chrono::duration_cast<std::chrono::seconds>(horloge_.maintenant().time_since_epoch()).count() + 60;
    ASSERT_TRUE(ecrireEtat(versions_, etat, disqueReel()));
    ProcessusJoues processus(horloge_, versions_, Conduite::bloquee);
    ASSERT_EQ(processus.lancer(versions_ / "2.0" / "bin" / "sorvenia", {}), 4001);
    processus.lances.clear();

    // The new version itself starts knowing it is on trial; a second launch of the old one
    // leaves the trial alone.
    const auto nouvelle = *disposition(versions_ / "2.0" / "bin" / "sorvenia", "2.0");
    const Demarrage moi = demarrer(nouvelle, {}, horloge_, processus, disqueReel());
    EXPECT_TRUE(moi.continuer);
    EXPECT_TRUE(moi.enEssai);
    const Demarrage autre = demarrer(enPlace(), {}, horloge_, processus, disqueReel());
    EXPECT_TRUE(autre.continuer);
    EXPECT_FALSE(autre.enEssai);
    EXPECT_EQ(lireEtat(versions_), etat);
    EXPECT_TRUE(processus.lances.empty());

    // Health is the trial's only: the copy in use writes none.
    EXPECT_FALSE(signalerSante(enPlace(), disqueReel()));
    EXPECT_FALSE(versionEnBonneSante(versions_));

    // Past the minute with its watcher gone, the next start of the old one ends it and goes back.
    horloge_.avancer(61s);
    const Demarrage apres = demarrer(enPlace(), {}, horloge_, processus, disqueReel());
    EXPECT_TRUE(apres.continuer);
    EXPECT_EQ(apres.retour, "1.0");
    ASSERT_EQ(processus.arrets.size(), 1u);
    EXPECT_EQ(processus.arrets[0].first, 4001);
    range("1.0");
}

TEST_F(Bascule, SanteSignaleeMaisVeilleurArrete) {
    for (const bool plate : {false, true}) {
        SCOPED_TRACE(plate ? "plate" : "liée");
        fs::remove_all(temp_ / "Mes Apps");
        installer(plate);
        EtatVersions etat{"1.0", "1.0", "2.0", 4001, 0, "", ""};
        ASSERT_TRUE(ecrireEtat(versions_, etat, disqueReel()));
        const auto nouvelle = *disposition(versions_ / "2.0" / "bin" / "sorvenia", "2.0");
        ASSERT_TRUE(signalerSante(nouvelle, disqueReel()));
        ProcessusJoues processus(horloge_, versions_, Conduite::bloquee);
        // The old copy swaps and hands the launch to the new one, which removes the old.
        demarrer(enPlace(), {"a"}, horloge_, processus, disqueReel());
        ASSERT_EQ(processus.remplacements.size(), 1u);
        EXPECT_EQ(processus.remplacements[0], stable_ / "bin" / "sorvenia");
        EXPECT_EQ(versionEnPlace(), "SORVENIA 2.0\n");
        demarrerJusquauBout(processus);
        range("2.0");
    }
}

TEST_F(Bascule, FichierEtatCasse) {
    const std::string textes[] = {
        "",
        "actuelle\n",
        "actuelle 1.0",                      // cut short
        "actuelle ../../x\n",
        "actuelle 1.0\nessai /tmp/x\n",
        "essai 2.0\n",                        // no version in use
        "actuelle 1.0\nessai 2.0\nprocessus -1\n",
        "actuelle 1.0\nessai 2.0\nprocessus 12ab\n",
        "actuelle 1.0\ninconnue 3\n",
        "\x7f""ELF\x02\x01\x01\n",
        "actuelle 1.0\n" + std::string(5000, '#') + "\n",
    };
    for (const auto& texte : textes) {
        SCOPED_TRACE(texte.substr(0, 40));
        fs::remove_all(temp_ / "Mes Apps");
        installer(false);
        DossierTemp::ecrire(fichierEtat(versions_), texte);
        EXPECT_FALSE(lireEtat(versions_));
        // Read as none: the stable path is the truth, and the installed 2.0 gets a fresh trial.
        ProcessusJoues processus(horloge_, versions_, Conduite::saine);
        const Demarrage r = demarrer(enPlace(), {}, horloge_, processus, disqueReel());
        EXPECT_FALSE(r.continuer);
        EXPECT_EQ(processus.lances.size(), 1u);
        range("2.0");
    }
    const EtatVersions plein{"1.0", "0.9", "2.0.1", 77, 1767520000, "1.9", "0.9"};
    EXPECT_EQ(analyserEtat(texteEtat(plein)), plein);
}

TEST_F(Bascule, RestesDUnRemplacementInterrompu) {
    installer(false);
    // A half copy, an older version and the temporary link of an earlier swap; a folder that
    // is not a version is left alone.
    application(versions_ / "0.9", "0.9");
    test::poser(versions_ / "3.0.partiel" / "bin" / "x", "");
    fs::create_symlink("sorvenia-versions/0.9", temp_ / "Mes Apps" / "sorvenia.bascule");
    test::poser(versions_ / "notes" / "a", "");
    fs::remove_all(versions_ / "2.0");
    ProcessusJoues processus(horloge_, versions_, Conduite::saine);
    const Demarrage r = demarrer(enPlace(), {}, horloge_, processus, disqueReel());
    EXPECT_TRUE(r.continuer);
    EXPECT_TRUE(processus.lances.empty());
    EXPECT_FALSE(fs::exists(versions_ / "0.9"));
    EXPECT_FALSE(fs::exists(versions_ / "3.0.partiel"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp_ / "Mes Apps" / "sorvenia.bascule")));
    EXPECT_TRUE(fs::exists(versions_ / "notes" / "a"));
    EXPECT_TRUE(complete());
}

}  // namespace
}  // namespace sorvenia::MiseAJour

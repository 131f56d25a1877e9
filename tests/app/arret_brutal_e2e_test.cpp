// The real browser killed with SIGKILL: while it restores a session, the saved session must
// survive for the next start; during a download, no partial file may sit under the final name.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "settings/reglages.hpp"
#include "support/dossier_temp.hpp"
#include "support/processus_enfant.hpp"

namespace sorvenia::test {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nlohmann::json;

// A loopback HTTP server on its own threads, so that it answers while the test only waits:
// "/lent" is a large attachment sent slowly; any other path a small page titled by the path.
class ServeurBrut {
public:
    ServeurBrut() {
        ecoute_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in adresse{};
        adresse.sin_family = AF_INET;
        adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t taille = sizeof adresse;
        if (::bind(ecoute_, reinterpret_cast<sockaddr*>(&adresse), taille) != 0 || ::listen(ecoute_, 16) != 0 ||
            ::getsockname(ecoute_, reinterpret_cast<sockaddr*>(&adresse), &taille) != 0) {
            throw std::runtime_error("loopback server");
        }
        port_ = ntohs(adresse.sin_port);
        accueil_ = std::thread([this] { accepter(); });
    }
    ~ServeurBrut() {
        fin_ = true;
        ::shutdown(ecoute_, SHUT_RDWR);
        ::close(ecoute_);
        accueil_.join();
        {
            // Unblocks a send to a client that no longer reads.
            std::lock_guard verrou(mutex_);
            for (int fd : fds_) ::shutdown(fd, SHUT_RDWR);
        }
        for (auto& t : clients_) t.join();
        for (int fd : fds_) ::close(fd);
    }

    std::string adresse(const std::string& chemin) const {
        return "http://127.0.0.1:" + std::to_string(port_) + chemin;
    }
    // Waits until `chemin` has been asked for `fois` times in all.
    bool attendre(const std::string& chemin, int fois, std::chrono::seconds delai) {
        std::unique_lock verrou(mutex_);
        return change_.wait_for(verrou, delai, [&] {
            return std::count(chemins_.begin(), chemins_.end(), chemin) >= fois;
        });
    }

    static constexpr std::size_t kTailleLente = 64 * 1024 * 1024;

private:
    void accepter() {
        while (!fin_) {
            const int client = ::accept4(ecoute_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            std::lock_guard verrou(mutex_);
            fds_.push_back(client);
            clients_.emplace_back([this, client] { servir(client); });
        }
    }
    bool envoyer(int client, const std::string& octets) {
        return ::send(client, octets.data(), octets.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(octets.size());
    }
    void servir(int client) {
        std::string requete;
        char tampon[4096];
        while (requete.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(client, tampon, sizeof tampon, 0);
            if (n <= 0) break;
            requete.append(tampon, static_cast<std::size_t>(n));
        }
        const auto debut = requete.find(' ') + 1;
        const std::string chemin = requete.substr(debut, requete.find(' ', debut) - debut);
        {
            std::lock_guard verrou(mutex_);
            chemins_.push_back(chemin);
        }
        change_.notify_all();
        if (chemin == "/lent") {
            envoyer(client, "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                            "Content-Disposition: attachment; filename=\"gros.bin\"\r\n"
                            "Content-Length: " + std::to_string(kTailleLente) + "\r\nConnection: close\r\n\r\n");
            // A first part at once, then a trickle that never ends within the test.
            const std::string morceau(16 * 1024, 'x');
            for (std::size_t envoye = 0; !fin_ && envoye + morceau.size() < kTailleLente; envoye += morceau.size()) {
                if (!envoyer(client, morceau)) break;
                if (envoye > 512 * 1024) std::this_thread::sleep_for(100ms);
            }
        } else {
            const std::string corps = "<!doctype html><title>" + chemin + "</title><p>" + chemin;
            envoyer(client, "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nCache-Control: no-store\r\n"
                            "Content-Length: " + std::to_string(corps.size()) + "\r\nConnection: close\r\n\r\n" + corps);
        }
        ::shutdown(client, SHUT_RDWR);
    }

    int ecoute_ = -1;
    unsigned port_ = 0;
    std::atomic<bool> fin_ = false;
    std::thread accueil_;
    std::vector<std::thread> clients_;
    std::vector<int> fds_;  // closed when the server goes
    std::mutex mutex_;
    std::condition_variable change_;
    std::vector<std::string> chemins_;
};

// The browser in a throwaway profile; killed with SIGKILL when the object goes if still running.
class Navigateur {
public:
    Navigateur(const fs::path& profil, const std::vector<std::string>& arguments) {
        std::vector<std::string> ligne{SORVENIA_EXECUTABLE};
        ligne.insert(ligne.end(), arguments.begin(), arguments.end());
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            if (!v.starts_with("XDG_DATA_HOME=") && !v.starts_with("XDG_CONFIG_HOME=") &&
                !v.starts_with("XDG_CACHE_HOME=") && !v.starts_with("HOME=")) {
                env.push_back(v);
            }
        }
        env.push_back("XDG_DATA_HOME=" + (profil / "data").string());
        env.push_back("XDG_CONFIG_HOME=" + (profil / "config").string());
        env.push_back("XDG_CACHE_HOME=" + (profil / "cache").string());
        env.push_back("HOME=" + (profil / "home").string());
        std::vector<char*> argv, envp;
        for (auto& a : ligne) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string journal = (profil / "journal.txt").string();
        pid_ = ::fork();
        groupe_ = pid_;
        if (pid_ == 0) {
            ::setpgid(0, 0);  // its own group, which holds the engine's helper processes too
            const int fd = ::open(journal.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            ::dup2(fd, STDOUT_FILENO);
            ::dup2(fd, STDERR_FILENO);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
    }
    ~Navigateur() {
        if (pid_ > 0) tuer(Qui::groupe);
    }
    // The browser alone (its helpers see it go), or with the helper processes it started.
    enum class Qui { navigateur, groupe };
    void tuer(Qui qui = Qui::navigateur) {
        // The group may not exist yet if the child has not run that far.
        if (qui == Qui::navigateur || ::kill(-pid_, SIGKILL) != 0) ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    // Asks it to quit as the desktop does; true once it has exited within the delay.
    bool quitter(std::chrono::seconds delai) {
        ::kill(pid_, SIGTERM);
        const auto limite = std::chrono::steady_clock::now() + delai;
        while (std::chrono::steady_clock::now() < limite) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return true;
            }
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // Its group, which outlives it while one of its helpers runs.
    pid_t groupe() const { return groupe_; }

private:
    pid_t pid_ = -1;
    pid_t groupe_ = -1;
};

class ArretBrutalNavigateur : public ::testing::Test {
protected:
    ArretBrutalNavigateur() {
        for (const char* d : {"data/SORVENIA Navigateur", "config", "cache", "home", "telechargements"}) {
            fs::create_directories(profil / d);
        }
        DossierTemp::ecrire(profil / "config" / "user-dirs.dirs",
                            "XDG_DOWNLOAD_DIR=\"" + telechargements().string() + "\"\n");
    }
    fs::path reglagesFichier() const { return profil / "data" / "SORVENIA Navigateur" / "parametres.json"; }
    fs::path telechargements() const { return profil / "telechargements"; }

    DossierTemp profil;
    ServeurBrut serveur;
};

std::vector<std::string> urls(const json& session) {
    std::vector<std::string> resultat;
    if (!session.is_array()) return resultat;
    for (const auto& e : session) resultat.push_back(e.value("Url", ""));
    return resultat;
}

TEST_F(ArretBrutalNavigateur, TuePendantLaRestaurationLaSessionSauveeRevient) {
    const std::vector<std::string> sauvees{serveur.adresse("/a"), serveur.adresse("/b"), serveur.adresse("/c")};
    json session = json::array();
    for (const auto& u : sauvees) session.push_back({{"Url", u}, {"Titre", u}});
    DossierTemp::ecrire(reglagesFichier(), json{{"Session", session}, {"SessionActif", 1},
                                                {"MisesAJour", false}, {"Synchro", false}}.dump(2));

    {
        Navigateur premier(profil.chemin(), {});
        // The active tab's page is asked for: the restore is under way.
        ASSERT_TRUE(serveur.attendre("/b", 1, 90s)) << DossierTemp::lire(profil / "journal.txt");
        premier.tuer(Navigateur::Qui::groupe);
    }
    Reglages apres(reglagesFichier());
    EXPECT_EQ(urls(apres.valeurs()["Session"]), sauvees);
    EXPECT_EQ(apres.n("SessionActif"), 1);

    Navigateur second(profil.chemin(), {});
    ASSERT_TRUE(serveur.attendre("/b", 2, 90s)) << "the second start did not restore the session";
    ASSERT_TRUE(second.quitter(60s));
    // Quitting saved the window it restored: the same tabs.
    Reglages relu(reglagesFichier());
    EXPECT_EQ(urls(relu.valeurs()["Session"]), sauvees);
    EXPECT_EQ(relu.n("SessionActif"), 1);
}

// Killed alone, the browser leaves its helpers to clean up; killed with them (a crash of the
// whole session), nothing cleans up: either way no file may sit under the final name.
TEST_F(ArretBrutalNavigateur, TuePendantUnTelechargementRienSousLeNomFinal) {
    DossierTemp::ecrire(reglagesFichier(), json{{"MisesAJour", false}, {"Synchro", false}}.dump(2));
    int lancement = 0;
    for (const auto qui : {Navigateur::Qui::navigateur, Navigateur::Qui::groupe}) {
        SCOPED_TRACE(qui == Navigateur::Qui::groupe ? "with its helpers" : "alone");
        ++lancement;
        pid_t groupe = -1;
        {
            Navigateur navigateur(profil.chemin(), {serveur.adresse("/lent")});
            groupe = navigateur.groupe();
            ASSERT_TRUE(serveur.attendre("/lent", lancement, 90s)) << DossierTemp::lire(profil / "journal.txt");
            // Something is on disk by now: the engine writes as it receives.
            const auto limite = std::chrono::steady_clock::now() + 60s;
            auto ecrit = [&] {
                for (const auto& e : fs::directory_iterator(telechargements())) {
                    std::error_code erreur;
                    if (fs::file_size(e.path(), erreur) > 256 * 1024) return true;
                }
                return false;
            };
            while (!ecrit() && std::chrono::steady_clock::now() < limite) std::this_thread::sleep_for(50ms);
            ASSERT_TRUE(ecrit()) << "nothing written in the Downloads folder";
            navigateur.tuer(qui);
        }
        // Helpers left alive see the browser go, do what they do then, and end.
        EXPECT_TRUE(attendreGroupeFini(groupe, 60s)) << "helpers still running a minute after the browser";
        std::vector<std::string> noms;
        for (const auto& e : fs::directory_iterator(telechargements())) {
            noms.push_back(e.path().filename().string());
            std::error_code erreur;
            std::cout << "left in Downloads: " << noms.back() << " (" << fs::file_size(e.path(), erreur) << " bytes)"
                      << std::endl;
        }
        EXPECT_EQ(std::count(noms.begin(), noms.end(), "gros.bin"), 0) << "a partial download under its final name";
    }
}

}  // namespace
}  // namespace sorvenia::test

// The trial's processes for real: a child of the launch that runs the new version, watched
// by the launch until it reports, ends or runs out of time.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "update/bascule.hpp"

namespace sorvenia::MiseAJour {
namespace fs = std::filesystem;
namespace {

std::vector<char*> argv(const fs::path& executable, const std::vector<std::string>& arguments,
                        std::vector<std::string>& stockage) {
    stockage.clear();
    stockage.push_back(executable.string());
    stockage.insert(stockage.end(), arguments.begin(), arguments.end());
    std::vector<char*> v;
    for (auto& a : stockage) v.push_back(a.data());
    v.push_back(nullptr);
    return v;
}

class Reels : public Processus {
public:
    std::int64_t lancer(const fs::path& executable, const std::vector<std::string>& arguments) override {
        std::vector<std::string> stockage;
        auto v = argv(executable, arguments, stockage);
        const pid_t numero = ::fork();
        if (numero < 0) return 0;
        if (numero == 0) {
            ::execv(v[0], v.data());
            ::_exit(127);
        }
        return numero;
    }

    bool vivant(std::int64_t numero, const fs::path& executable) override {
        int statut = 0;
        const pid_t r = ::waitpid(static_cast<pid_t>(numero), &statut, WNOHANG);
        if (r == numero) return false;  // our child, just ended
        if (r == 0) return true;
        if (::kill(static_cast<pid_t>(numero), 0) != 0 && errno != EPERM) return false;
        // Not our child: its command line names the trial's executable, or the number was reused.
        std::ifstream f("/proc/" + std::to_string(numero) + "/cmdline", std::ios::binary);
        const std::string ligne((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        return ligne.find(executable.string()) != std::string::npos;
    }

    void arreter(std::int64_t numero) override {
        const auto p = static_cast<pid_t>(numero);
        ::kill(p, SIGTERM);
        // A browser that quits saves its sessions; one that hangs gets a few seconds.
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < limite) {
            if (::waitpid(p, nullptr, WNOHANG) == p || ::kill(p, 0) != 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ::kill(p, SIGKILL);
        ::waitpid(p, nullptr, 0);
    }

    void remplacer(const fs::path& executable, const std::vector<std::string>& arguments) override {
        std::vector<std::string> stockage;
        auto v = argv(executable, arguments, stockage);
        ::execv(v[0], v.data());
    }

    void patienter() override { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }
};

}  // namespace

Processus& processusReels() {
    static Reels reels;
    return reels;
}

}  // namespace sorvenia::MiseAJour

/*
 * Reads /proc as text, without keeping anything between calls, so each result is a snapshot.
 * Processes are first chosen by name, then kept if their chain of parents leads to this one.
 */
#include "support/processus_web.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace sorvenia::test {
namespace fs = std::filesystem;

int processusWeb() { return static_cast<int>(descendants("WebKitWebProces").size()); }

std::vector<int> descendants(const std::string& cherche) {
    const auto moi = std::to_string(::getpid());
    std::vector<int> trouves;
    std::error_code erreur;
    for (const auto& e : fs::directory_iterator("/proc", erreur)) {
        const auto pid = e.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream comm(e.path() / "comm");
        std::string nom;
        std::getline(comm, nom);
        if (nom != cherche) continue;
        // Walk up the parents until ours or the top.
        std::string courant = pid;
        // The walk starts at the process itself, so ours counts too if it bears the name. It gives
        // up after 16 steps, or on reaching 0 or 1.
        for (int i = 0; i < 16 && courant != "0" && courant != "1"; ++i) {
            if (courant == moi) {
                trouves.push_back(std::stoi(pid));
                break;
            }
            std::ifstream stat("/proc/" + courant + "/stat");
            std::string ligne;
            std::getline(stat, ligne);
            const auto fin = ligne.rfind(')');
            if (fin == std::string::npos) break;
            // Skips the parenthesis and the space: "40 (nom) S 12" leaves "S 12", so courant
            // becomes the parent, 12.
            std::istringstream reste(ligne.substr(fin + 2));
            std::string etat;
            reste >> etat >> courant;
        }
    }
    return trouves;
}

// Both sizes stay 0 when the file cannot be read.
Memoire memoireProcessus() {
    Memoire m;
    std::ifstream f("/proc/self/smaps_rollup");
    std::string cle;
    std::uint64_t valeur = 0;
    std::string unite;
    while (f >> cle) {
        if (cle == "Rss:" && f >> valeur >> unite) {
            m.rssKo = valeur;
        } else if (cle == "Pss:" && f >> valeur >> unite) {
            m.pssKo = valeur;
        } else {
            // Drops the rest of a line that is not wanted, so that the next read starts on a key.
            f.ignore(1 << 16, '\n');
        }
    }
    return m;
}

}  // namespace sorvenia::test

/*
 * Names the current user's running processes by walking /proc. Numeric directories are gathered
 * and sorted first; each process is then resolved to its executable's base name, looked up in a
 * table of desktop entries built once, and named from its own short name when no entry matches.
 * Names are resolved one at a time, so a callback that returns false spares the work for the rest.
 */
#include "platform/applications.hpp"

#include <unistd.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include <giomm/appinfo.h>
#include <giomm/desktopappinfo.h>

namespace sorvenia {
namespace fs = std::filesystem;

namespace {

// Executable base name -> desktop entry name, for every installed application entry. Reading
// the entries costs a few milliseconds: it is done once per run.
const std::map<std::string, std::string>& nomsBureau() {
    static const std::map<std::string, std::string> table = [] {
        std::map<std::string, std::string> t;
        for (const auto& info : Gio::AppInfo::get_all()) {
            if (!info) continue;
            const std::string exe = info->get_executable();
            const std::string nom = info->get_name();
            if (exe.empty() || nom.empty()) continue;
            // An entry whose executable is /usr/bin/foo is stored under "foo", the same form that
            // the process lookup produces.
            t.emplace(fs::path(exe).filename().string(), nom);  // first entry wins
        }
        return t;
    }();
    return table;
}

// A file that cannot be opened, such as that of a process that has just ended, reads as an empty
// string.
std::string lire(const fs::path& fichier) {
    std::ifstream f(fichier, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The executable's base name: the link to the program file, else the first argument.
std::string executable(const fs::path& processus) {
    std::error_code ec;
    const auto cible = fs::read_symlink(processus / "exe", ec);
    if (!ec && !cible.empty()) return cible.filename().string();
    const std::string ligne = lire(processus / "cmdline");
    // Arguments are separated by NUL bytes; with no NUL found, the whole text is taken.
    const std::string premier = ligne.substr(0, ligne.find('\0'));
    return premier.empty() ? std::string{} : fs::path(premier).filename().string();
}

std::string nomProcessus(const fs::path& processus) {
    std::string nom = lire(processus / "comm");
    while (!nom.empty() && (nom.back() == '\n' || nom.back() == '\r')) nom.pop_back();
    return nom;
}

}  // namespace

void ApplicationsBureau::parcourir(const std::function<bool(const std::string&)>& suite) const {
    const auto& bureau = nomsBureau();
    std::vector<std::pair<long, fs::path>> processus;
    std::error_code ec;
    for (const auto& entree : fs::directory_iterator("/proc", ec)) {
        const std::string nom = entree.path().filename().string();
        if (nom.empty() || !std::all_of(nom.begin(), nom.end(), ::isdigit)) continue;
        struct stat st {};
        // A process may end between the listing and this call, so a failed stat skips it, as does
        // another user's ownership.
        if (::stat(entree.path().c_str(), &st) != 0 || st.st_uid != ::getuid()) continue;
        processus.emplace_back(std::strtol(nom.c_str(), nullptr, 10), entree.path());
    }
    // Sorts by numeric pid, so 9 comes before 10, which sorting the paths as text would reverse.
    std::sort(processus.begin(), processus.end());

    for (const auto& [pid, chemin] : processus) {
        const auto trouve = bureau.find(executable(chemin));
        const std::string nom = trouve != bureau.end() ? trouve->second : nomProcessus(chemin);
        // Several processes of one application each hand over the same name; duplicates are not
        // removed.
        if (!nom.empty() && !suite(nom)) return;
    }
}

Applications& applicationsBureau() {
    static ApplicationsBureau applications;
    return applications;
}

}  // namespace sorvenia

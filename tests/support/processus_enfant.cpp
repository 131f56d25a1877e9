/*
 * Wraps GLib sockets and subprocesses for tests that need a server beside them. A typical order is
 * to pick a port with portLibre, start the server as a Processus, then call attendrePort before
 * the first request. Certificates come from a script run to its end, the authority first because
 * the server's certificate is signed by it. Failures to start a child or to find a port are
 * thrown; waits that run out return false.
 */
#include "support/processus_enfant.hpp"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>
#include <utility>

#include <gio/gio.h>

namespace sorvenia::test {
namespace fs = std::filesystem;

namespace {

// The caller owns the returned address and must release it. Port 0 lets the kernel choose when the
// address is bound.
GSocketAddress* boucle(unsigned port) {
    GInetAddress* hote = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
    GSocketAddress* adresse = g_inet_socket_address_new(hote, static_cast<guint16>(port));
    g_object_unref(hote);
    return adresse;
}

// Runs a command to its end and throws if it exits with a non-zero status or is killed by a
// signal. With no journal and no pipes, its output goes where the tests' own output goes.
void lancer(const std::vector<std::string>& argv) {
    Processus p(argv, {}, false);
    GError* erreur = nullptr;
    const bool ok = g_subprocess_wait_check(p.get(), nullptr, &erreur);
    if (!ok) {
        const std::string message = erreur ? erreur->message : "?";
        g_clear_error(&erreur);
        throw std::runtime_error(argv.front() + ": " + message);
    }
}

}  // namespace

unsigned portLibre() {
    GSocket* socket = g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, nullptr);
    GSocketAddress* adresse = boucle(0);
    unsigned port = 0;
    if (socket && g_socket_bind(socket, adresse, FALSE, nullptr)) {
        GSocketAddress* local = g_socket_get_local_address(socket, nullptr);
        // After a bind to port 0, the local address holds the port that the kernel picked.
        port = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(local));
        g_object_unref(local);
    }
    g_object_unref(adresse);
    if (socket) g_object_unref(socket);
    if (port == 0) throw std::runtime_error("no free loopback port");
    return port;
}

bool attendrePort(unsigned port, std::chrono::milliseconds delai) {
    const auto fin = std::chrono::steady_clock::now() + delai;
    while (std::chrono::steady_clock::now() < fin) {
        // Each try takes a new socket rather than reusing one whose connection failed.
        GSocket* socket = g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, nullptr);
        GSocketAddress* adresse = boucle(port);
        const bool ok = g_socket_connect(socket, adresse, nullptr, nullptr);
        g_object_unref(adresse);
        g_object_unref(socket);
        if (ok) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

namespace {

// Does a living process of this group remain? From /proc/PID/stat: the state follows the
// command name (in parentheses, which may hold anything), then the parent and the group.
bool groupeVivant(pid_t groupe) {
    std::error_code e;
    for (fs::directory_iterator it("/proc", e), fin; !e && it != fin; it.increment(e)) {
        const std::string pid = it->path().filename().string();
        // Only the entries of /proc named by digits alone are processes.
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream f(it->path() / "stat");
        const std::string stat{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
        // The last parenthesis ends the name, even if the name holds one: "12 (a) b) S 1 40" gives
        // state S, parent 1 and group 40. A process that ended since the listing may give an empty
        // text, which is skipped.
        const auto nom = stat.rfind(')');
        if (nom == std::string::npos) continue;
        char etat = 0;
        long parent = 0, groupeLu = 0;
        if (std::sscanf(stat.c_str() + nom + 1, " %c %ld %ld", &etat, &parent, &groupeLu) != 3) continue;
        if (groupeLu == groupe && etat != 'Z' && etat != 'X') return true;
    }
    return false;
}

}  // namespace

bool attendreGroupeFini(pid_t groupe, std::chrono::milliseconds delai) {
    const auto fin = std::chrono::steady_clock::now() + delai;
    while (groupeVivant(groupe)) {
        if (std::chrono::steady_clock::now() > fin) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

fs::path autoriteTest(const fs::path& dossier) {
    // A variable that is set but empty counts as absent.
    if (const char* donnee = std::getenv("SORVENIA_TEST_CA"); donnee && *donnee) return donnee;
    const fs::path autorite = dossier / "autorite";
    lancer({SORVENIA_SOURCE_DIR "/scripts/certificats.sh", "autorite", autorite.string()});
    return autorite;
}

void certificatServeur(const fs::path& autorite, const fs::path& dossier) {
    lancer({SORVENIA_SOURCE_DIR "/scripts/certificats.sh", "serveur", autorite.string(), dossier.string()});
}

Processus::Processus(const std::vector<std::string>& argv, const fs::path& journal, bool tubes) {
    GSubprocessLauncher* lanceur = g_subprocess_launcher_new(
        tubes ? static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDIN_PIPE | G_SUBPROCESS_FLAGS_STDOUT_PIPE)
              : G_SUBPROCESS_FLAGS_NONE);
    if (!journal.empty()) {
        // With pipes, standard output must stay readable by the test, so only standard error goes
        // to the journal.
        if (!tubes) g_subprocess_launcher_set_stdout_file_path(lanceur, journal.c_str());
        g_subprocess_launcher_set_stderr_file_path(lanceur, journal.c_str());
    }
    std::vector<const char*> args;
    for (const std::string& a : argv) args.push_back(a.c_str());
    // The argument list must end with a null pointer. The others point into argv's strings, which
    // outlive the spawn.
    args.push_back(nullptr);
    GError* erreur = nullptr;
    processus_ = g_subprocess_launcher_spawnv(lanceur, args.data(), &erreur);
    g_object_unref(lanceur);
    if (!processus_) {
        const std::string message = erreur ? erreur->message : "?";
        g_clear_error(&erreur);
        throw std::runtime_error(argv.front() + ": " + message);
    }
}

Processus::~Processus() { arreter(); }

// The source is left with null, so its destructor stops nothing and the child has a single owner.
Processus::Processus(Processus&& autre) noexcept : processus_(std::exchange(autre.processus_, nullptr)) {}

Processus& Processus::operator=(Processus&& autre) noexcept {
    if (this != &autre) {
        // The child held until now is stopped and reaped before the other one takes its place.
        arreter();
        processus_ = std::exchange(autre.processus_, nullptr);
    }
    return *this;
}

void Processus::arreter() {
    if (!processus_) return;
    // GLib gives no identifier once it has seen the child end: there is nothing left to signal,
    // only the reference to release.
    if (!g_subprocess_get_identifier(processus_)) {
        g_clear_object(&processus_);
        return;
    }
    g_subprocess_send_signal(processus_, SIGTERM);
    // Waits without a time limit, so a child must end on SIGTERM. Afterwards the pointer is null
    // and a second call returns at once.
    g_subprocess_wait(processus_, nullptr, nullptr);
    g_clear_object(&processus_);
}

}  // namespace sorvenia::test

/*
 * Runs a small DNS server that answers "no such name" and records each name asked with the program
 * asking. The constructor puts the configured name servers' addresses on the loopback interface,
 * binds port 53 on each and starts a thread in `ecouter`. That thread appends to `questions_`
 * under `verrou_`; `questions` copies the list under the same lock and `demande` searches the
 * copy. If setup fails, `panne_` says why and no thread starts.
 */
#include "support/resolveur_temoin.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <glib.h>

namespace sorvenia::test {

namespace {

std::vector<std::string> serveursDeNoms() {
    std::vector<std::string> adresses;
    std::ifstream f("/etc/resolv.conf");
    std::string ligne;
    while (std::getline(f, ligne)) {
        std::istringstream l(ligne);
        std::string mot, adresse;
        in_addr a{};
        // `inet_pton` accepts IPv4 only here, so IPv6 name servers and other directives are passed
        // over.
        if (l >> mot >> adresse && mot == "nameserver" && inet_pton(AF_INET, adresse.c_str(), &a) == 1) {
            adresses.push_back(adresse);
        }
    }
    if (adresses.empty()) adresses.emplace_back("127.0.0.1");  // the C library's default
    return adresses;
}

bool ip(const std::string& verbe, const std::string& adresse) {
    const std::string avecMasque = adresse + "/32";
    gchar* argv[] = {const_cast<gchar*>("ip"), const_cast<gchar*>("addr"), const_cast<gchar*>(verbe.c_str()),
                     const_cast<gchar*>(avecMasque.c_str()), const_cast<gchar*>("dev"), const_cast<gchar*>("lo"),
                     nullptr};
    gint statut = -1;
    // Waits for the command to end. No shell is involved, so the arguments need no quoting;
    // success means it both started and exited with 0.
    const gboolean lance = g_spawn_sync(nullptr, argv, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr,
                                        nullptr, &statut, nullptr);
    return lance && g_spawn_check_wait_status(statut, nullptr);
}

// The question's name ("a.b.example"), or empty when the packet is not one.
std::string nomDemande(const unsigned char* p, std::size_t n) {
    std::string nom;
    // The name follows the 12-byte header as labels, each a length and its bytes, ended by a zero.
    // For 1 "a" 7 "example" 0, `i` goes 12, 14, 22 and the result is "a.example".
    std::size_t i = 12;
    while (i < n && p[i] != 0) {
        const std::size_t l = p[i];
        // A label holds at most 63 bytes; larger values are compression pointers or reserved. The
        // second test keeps the copy below inside the packet.
        if (l > 63 || i + 1 + l > n) return {};
        if (!nom.empty()) nom += '.';
        // DNS names ignore case, so they are stored in lower case and compared that way.
        for (std::size_t k = 0; k < l; ++k) nom += static_cast<char>(g_ascii_tolower(static_cast<char>(p[i + 1 + k])));
        i += 1 + l;
    }
    return nom;
}

// The process holding the UDP socket bound to `port` on this namespace, by its name. Asked
// while the question waits for its answer, so the socket is still there.
std::string programmeDuPort(unsigned port) {
    std::ifstream table("/proc/net/udp");
    std::string ligne;
    std::string inode;
    std::getline(table, ligne);  // the header
    while (std::getline(table, ligne)) {
        std::istringstream l(ligne);
        std::string numero, local, distant, etat, files, minuterie, retransmis, uid, delai, i;
        // The inode is the tenth field; the two queue sizes count as one, being joined by a colon,
        // and so do the timer's two values.
        if (!(l >> numero >> local >> distant >> etat >> files >> minuterie >> retransmis >> uid >> delai >> i)) continue;
        const auto deuxPoints = local.find(':');
        // The kernel writes the port in hexadecimal: "D431" is 54321.
        if (deuxPoints != std::string::npos && std::stoul(local.substr(deuxPoints + 1), nullptr, 16) == port) {
            inode = i;
            break;
        }
    }
    if (inode.empty()) return {};
    // Each descriptor under /proc is a link, and a socket's link reads exactly like this, so the
    // inode leads to its owner.
    const std::string cible = "socket:[" + inode + "]";
    GDir* proc = g_dir_open("/proc", 0, nullptr);
    if (!proc) return {};
    std::string trouve;
    while (const char* pid = g_dir_read_name(proc)) {
        if (!g_ascii_isdigit(pid[0])) continue;
        const std::string fds = std::string("/proc/") + pid + "/fd";
        GDir* d = g_dir_open(fds.c_str(), 0, nullptr);
        // A process may have ended since the listing, or its descriptors may not be readable by
        // us; it is skipped, and the name can then stay empty.
        if (!d) continue;
        while (const char* fd = g_dir_read_name(d)) {
            gchar* lien = g_file_read_link((fds + "/" + fd).c_str(), nullptr);
            const bool celui = lien && cible == lien;
            g_free(lien);
            if (!celui) continue;
            std::ifstream comm(std::string("/proc/") + pid + "/comm");
            // The kernel cuts this name to 15 characters.
            std::getline(comm, trouve);
            break;
        }
        g_dir_close(d);
        if (!trouve.empty()) break;
    }
    g_dir_close(proc);
    return trouve;
}

}  // namespace

ResolveurTemoin::ResolveurTemoin() {
    if (::pipe(reveil_) != 0) {
        panne_ = "pipe";
        return;
    }
    for (const std::string& adresse : serveursDeNoms()) {
        // Loopback addresses already answer on this machine; others must be added to `lo` before
        // `bind` can succeed.
        const bool bouclage = adresse.rfind("127.", 0) == 0;
        if (!bouclage) {
            if (!ip("add", adresse)) {
                panne_ = "cannot put " + adresse + " on lo (not inside scripts/isole.sh?)";
                return;
            }
            // Noted only once added, so the destructor removes just what this object put there,
            // even after a later failure.
            ajoutees_.push_back(adresse);
        }
        const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(53);
        inet_pton(AF_INET, adresse.c_str(), &a.sin_addr);
        if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            if (s >= 0) ::close(s);
            panne_ = "cannot listen on " + adresse + ":53 (not inside scripts/isole.sh?)";
            return;
        }
        sockets_.push_back(s);
    }
    // Started last: `sockets_` no longer changes, so the thread reads it without a lock.
    fil_ = std::thread([this] { ecouter(); });
}

ResolveurTemoin::~ResolveurTemoin() {
    // `ecouter` polls without a time-out, so this byte is what lets `join` return. The sockets are
    // closed only after that, when the thread no longer uses them.
    if (reveil_[1] >= 0 && ::write(reveil_[1], "x", 1) < 0) {
    }
    if (fil_.joinable()) fil_.join();
    for (int s : sockets_) ::close(s);
    for (int f : reveil_) {
        if (f >= 0) ::close(f);
    }
    for (const std::string& a : ajoutees_) ip("del", a);
}

void ResolveurTemoin::ecouter() {
    std::vector<pollfd> attente;
    for (int s : sockets_) attente.push_back({s, POLLIN, 0});
    // The pipe comes last: `back()` is the stop signal, and the loop over sockets ends one entry
    // early to leave it out.
    attente.push_back({reveil_[0], POLLIN, 0});
    while (::poll(attente.data(), attente.size(), -1) >= 0) {
        if (attente.back().revents) return;
        for (std::size_t i = 0; i + 1 < attente.size(); ++i) {
            if (!attente[i].revents) continue;
            unsigned char paquet[512];
            sockaddr_in de{};
            socklen_t l = sizeof de;
            const ssize_t n = ::recvfrom(attente[i].fd, paquet, sizeof paquet, 0, reinterpret_cast<sockaddr*>(&de), &l);
            // Drops packets too short for a DNS header, and failed reads, where `n` is -1.
            if (n < 12) continue;
            Question q{nomDemande(paquet, static_cast<std::size_t>(n)), programmeDuPort(ntohs(de.sin_port))};
            {
                // Stored before the reply is sent, so a client that has its answer is already in
                // the list. The lock covers only the insertion, not the slow search through /proc.
                std::lock_guard<std::mutex> garde(verrou_);
                questions_.push_back(std::move(q));
            }
            // The same packet back as an answer: "no such name", nothing else.
            paquet[2] = static_cast<unsigned char>(0x80 | (paquet[2] & 0x79));  // QR, same opcode and RD
            paquet[3] = 0x83;                                                   // RA, NXDOMAIN
            // Clears the answer, authority and additional counts; the question count in bytes 4
            // and 5 stays, as the question is echoed.
            paquet[6] = paquet[7] = paquet[8] = paquet[9] = paquet[10] = paquet[11] = 0;
            ::sendto(attente[i].fd, paquet, static_cast<std::size_t>(n), 0, reinterpret_cast<sockaddr*>(&de), l);
        }
    }
}

std::vector<ResolveurTemoin::Question> ResolveurTemoin::questions() const {
    // Returns a copy, so the caller can walk it while the thread adds more.
    std::lock_guard<std::mutex> garde(verrou_);
    return questions_;
}

bool ResolveurTemoin::demande(const std::string& nom) const {
    const auto q = questions();
    // Exact match: give the name in lower case without a final dot; a subdomain does not count.
    return std::any_of(q.begin(), q.end(), [&](const Question& x) { return x.nom == nom; });
}

}  // namespace sorvenia::test

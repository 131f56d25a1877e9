/*
 * Two helpers run real programs as child processes, with their files in a temporary directory.
 * ServiceLocal starts the service, gives it a token on standard input, learns its ports and
 * signing key from its output, then steers it through a plain HTTP control port, while appeler
 * uses the HTTPS port as a client would. RelaisLocal puts stunnel in front of tinyproxy to make a
 * proxy reached over TLS. Both constructors wait until the children answer and throw if they do
 * not; the HTTP calls block the caller.
 */
#include "support/service_local.hpp"

#include <fstream>
#include <stdexcept>

#include <libsoup/soup.h>

namespace sorvenia::test {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Turns 24 random bytes into 48 hexadecimal digits, high half first: the byte 0xa7 gives "a7". A
// short read throws rather than yielding a token made partly of zeros.
std::string jetonAleatoire() {
    std::ifstream alea("/dev/urandom", std::ios::binary);
    unsigned char octets[24] = {};
    alea.read(reinterpret_cast<char*>(octets), sizeof octets);
    if (!alea) throw std::runtime_error("no random source");
    static const char* chiffres = "0123456789abcdef";
    std::string jeton;
    for (unsigned char o : octets) {
        jeton += chiffres[o >> 4];
        jeton += chiffres[o & 15];
    }
    return jeton;
}

ReponseService envoyer(SoupSession* session, const std::string& methode, const std::string& adresse,
                       const std::optional<std::string>& jeton, const std::string& corps) {
    SoupMessage* message = soup_message_new(methode.c_str(), adresse.c_str());
    if (!message) throw std::runtime_error("bad address");
    // Without a value no Authorization header is sent, whereas an empty string still sends "Bearer
    // " with nothing after it. Tests can thus tell a missing token from an empty one.
    if (jeton)
        soup_message_headers_replace(soup_message_get_request_headers(message), "Authorization",
                                     ("Bearer " + *jeton).c_str());
    if (!corps.empty()) {
        GBytes* octets = g_bytes_new(corps.data(), corps.size());
        soup_message_set_request_body_from_bytes(message, "application/json", octets);
        g_bytes_unref(octets);
    }
    ReponseService reponse;
    GError* erreur = nullptr;
    // A network or TLS failure is not thrown: recu is null and reponse goes back as it was
    // constructed. HTTP error statuses come back like other answers, for the caller to judge.
    GBytes* recu = soup_session_send_and_read(session, message, nullptr, &erreur);
    if (recu) {
        reponse.statut = static_cast<int>(soup_message_get_status(message));
        gsize taille = 0;
        const auto* donnees = static_cast<const char*>(g_bytes_get_data(recu, &taille));
        // Copied by length, so zero bytes in the body survive. The pointer is null when the answer
        // is empty.
        if (donnees) reponse.corps.assign(donnees, taille);
        g_bytes_unref(recu);
    }
    g_clear_error(&erreur);
    g_object_unref(message);
    return reponse;
}

}  // namespace

ServiceLocal::ServiceLocal(fs::path archives, std::string relais) {
    const fs::path certificats = temp_ / "certificats";
    // Has to come before the process starts, since the command line names the certificate and key
    // files made here.
    certificatServeur(autoriteTest(temp_.chemin()), certificats);
    if (archives.empty()) archives = temp_ / "archives";
    fs::create_directories(archives);
    processus_ = Processus({SORVENIA_SERVICE_EXE, "--certificat", (certificats / "serveur.pem").string(), "--cle",
                            (certificats / "serveur.key").string(), "--archives", archives.string(), "--relais",
                            relais, "--jeton-entree"},
                           temp_ / "service.log", true);
    // The token goes through a pipe: it never shows in the process list.
    jeton_ = jetonAleatoire();
    // The newline ends the token as a line, and closing the pipe afterwards tells the service that
    // no more input follows.
    const std::string ligne = jeton_ + "\n";
    GOutputStream* entree = g_subprocess_get_stdin_pipe(processus_.get());
    g_output_stream_write_all(entree, ligne.data(), ligne.size(), nullptr, nullptr, nullptr);
    g_output_stream_close(entree, nullptr, nullptr);

    GDataInputStream* sortie = g_data_input_stream_new(g_subprocess_get_stdout_pipe(processus_.get()));
    // Reads up to three lines, recognised by their prefix, so their order does not matter. Each
    // read waits for the service; the end of its output stops the loop early and leaves values
    // unset for the check below.
    for (int i = 0; i < 3; ++i) {
        gchar* texte = g_data_input_stream_read_line_utf8(sortie, nullptr, nullptr, nullptr);
        if (!texte) break;
        const std::string l = texte;
        g_free(texte);
        // The offset is the length of the prefix, space included: "service 41234" gives "41234".
        // Text that does not begin with a number makes stoul throw.
        if (l.rfind("service ", 0) == 0) port_ = static_cast<unsigned>(std::stoul(l.substr(8)));
        if (l.rfind("controle ", 0) == 0) controle_ = static_cast<unsigned>(std::stoul(l.substr(9)));
        if (l.rfind("signature ", 0) == 0) {
            ligneCle_ = l.substr(10);
            const auto cles = MiseAJour::lireListeCles(ligneCle_);
            if (!cles.empty()) cle_ = cles.front();
        }
    }
    g_object_unref(sortie);
    // A port of 0 or an unnamed key means its line never came or was unusable. The service's log
    // goes into the message, because the temporary directory may be gone by the time someone
    // looks.
    if (port_ == 0 || controle_ == 0 || cle_.nom.empty())
        throw std::runtime_error("the service did not start: " + DossierTemp::lire(temp_ / "service.log"));
    session_ = soup_session_new_with_options("timeout", 15u, nullptr);
}

ServiceLocal::~ServiceLocal() {
    // A test may have stopped the service already, so this can be the second call.
    arreter();
    if (session_) g_object_unref(session_);
}

void ServiceLocal::arreter() { processus_.arreter(); }

std::string ServiceLocal::base() const { return "https://127.0.0.1:" + std::to_string(port_); }

std::string ServiceLocal::controler(const std::string& methode, const std::string& chemin, const std::string& corps) {
    SoupMessage* message = soup_message_new(methode.c_str(),
                                            ("http://127.0.0.1:" + std::to_string(controle_) + chemin).c_str());
    GBytes* octets = g_bytes_new(corps.data(), corps.size());
    soup_message_set_request_body_from_bytes(message, "text/plain", octets);
    g_bytes_unref(octets);
    GBytes* recu = soup_session_send_and_read(session_, message, nullptr, nullptr);
    // Without any answer the status is 0, so one test against 200 covers both a failed connection
    // and a refusal by the service. It is read before the message is released.
    const guint statut = soup_message_get_status(message);
    g_object_unref(message);
    std::string texte;
    if (recu) {
        gsize taille = 0;
        const auto* donnees = static_cast<const char*>(g_bytes_get_data(recu, &taille));
        if (donnees) texte.assign(donnees, taille);
        g_bytes_unref(recu);
    }
    if (statut != 200) throw std::runtime_error("service control " + chemin + ": " + std::to_string(statut));
    return texte;
}

// These short methods each send one control request and discard or return its text. Since
// controler throws on anything but 200, a test cannot go on with a setting the service refused.
void ServiceLocal::mode(const std::string& mode) { controler("POST", "/mode", mode); }
void ServiceLocal::relais(const std::string& adresse) { controler("POST", "/relais", adresse); }
std::string ServiceLocal::profil() { return controler("GET", "/profil", ""); }
void ServiceLocal::profil(const std::string& texte) { controler("PUT", "/profil", texte); }
void ServiceLocal::manifeste(const std::string& surcharge) { controler("POST", "/manifeste", surcharge); }
void ServiceLocal::signature(const std::string& facon) { controler("POST", "/signature", facon); }
void ServiceLocal::redirection(const std::string& chemin, const std::string& cible) {
    // Both values travel in one body, separated by a single space.
    controler("POST", "/redirection", chemin + " " + cible);
}
void ServiceLocal::revoquer() { controler("POST", "/revoquer", ""); }
std::string ServiceLocal::journal() { return controler("GET", "/journal", ""); }
std::string ServiceLocal::entetes() { return controler("GET", "/entetes", ""); }

ReponseService ServiceLocal::appeler(const std::string& methode, const std::string& chemin,
                                     const std::optional<std::string>& jeton, const std::string& corps,
                                     std::chrono::seconds delai) {
    // A new session for each call gives it its own timeout and keeps it from reusing a connection
    // left by an earlier call. The timeout limits a wait on the network, not the whole exchange.
    SoupSession* session =
        soup_session_new_with_options("timeout", static_cast<guint>(delai.count()), nullptr);
    ReponseService r = envoyer(session, methode, adresse(chemin), jeton, corps);
    g_object_unref(session);
    return r;
}

RelaisLocal::RelaisLocal() {
    const fs::path certificats = temp_ / "certificats";
    certificatServeur(autoriteTest(temp_.chemin()), certificats);
    const unsigned portProxy = portLibre();
    // The temporary stream is destroyed at the end of this statement, which writes out and closes
    // the file before tinyproxy is started to read it. The stunnel file below relies on the same
    // thing.
    std::ofstream(temp_ / "tinyproxy.conf") << "Port " << portProxy << "\n"
                                            << "Listen 127.0.0.1\n"
                                            << "Timeout 60\n"
                                            << "LogFile \"" << (temp_ / "tinyproxy.log").string() << "\"\n"
                                            << "LogLevel Info\n"
                                            << "MaxClients 50\n"
                                            << "Allow 127.0.0.1\n"
                                            << "DisableViaHeader Yes\n";
    // With -d tinyproxy stays in the foreground, so the process held here is the proxy itself and
    // stopping it works. It must accept connections before stunnel is set up to forward to it.
    proxy_ = Processus({"tinyproxy", "-d", "-c", (temp_ / "tinyproxy.conf").string()}, temp_ / "tinyproxy.sortie");
    if (!attendrePort(portProxy, 15s)) throw std::runtime_error("tinyproxy did not start");

    port_ = portLibre();
    // Running in the foreground keeps stunnel a direct child, and the empty pid setting means no
    // pid file. It takes TLS on port_ and passes the plain bytes to portProxy.
    std::ofstream(temp_ / "stunnel.conf") << "foreground = yes\n"
                                          << "pid =\n"
                                          << "output = " << (temp_ / "stunnel.log").string() << "\n"
                                          << "[relais]\n"
                                          << "accept = 127.0.0.1:" << port_ << "\n"
                                          << "connect = 127.0.0.1:" << portProxy << "\n"
                                          << "cert = " << (certificats / "serveur.pem").string() << "\n"
                                          << "key = " << (certificats / "serveur.key").string() << "\n";
    tls_ = Processus({"stunnel4", (temp_ / "stunnel.conf").string()}, temp_ / "stunnel.sortie");
    if (!attendrePort(port_, 15s)) throw std::runtime_error("stunnel did not start");
}

RelaisLocal::~RelaisLocal() { arreter(); }

void RelaisLocal::arreter() {
    // Stopped in the reverse order of starting, so the public side closes before the proxy it
    // forwards to.
    tls_.arreter();
    proxy_.arreter();
}

std::string RelaisLocal::adresse() const { return "https://127.0.0.1:" + std::to_string(port_); }

std::string RelaisLocal::journal() const { return DossierTemp::lire(temp_ / "tinyproxy.log"); }

std::size_t RelaisLocal::fois(const std::string& motif) const {
    const std::string texte = journal();
    std::size_t n = 0;
    // Moves on by one character after a match, so overlapping matches count: "aa" is found twice
    // in "aaa".
    for (auto p = texte.find(motif); p != std::string::npos; p = texte.find(motif, p + 1)) ++n;
    return n;
}

}  // namespace sorvenia::test

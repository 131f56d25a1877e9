#include <gtest/gtest.h>
#include <webkit/webkit.h>

#include "interfaces/gobjet.hpp"
#include "platform/erreur_webkit.hpp"

namespace sorvenia {
namespace {

TEST(ErreurWebkit, LesErreursDuMoteurDonnentLeurPage) {
    struct Cas {
        GQuark domaine;
        int code;
        int redirections;
        std::optional<GenreErreur> genre;
        bool fichier = false;  // the failed address is a local file's
    };
    // The codes as the engine reported them on loopback failures.
    const Cas cas[] = {
        {G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED, 0, GenreErreur::refusee},
        {G_IO_ERROR, G_IO_ERROR_CONNECTION_CLOSED, 0, GenreErreur::interrompue},  // a reset
        {G_IO_ERROR, G_IO_ERROR_TIMED_OUT, 0, GenreErreur::expiree},
        {G_IO_ERROR, G_IO_ERROR_CANCELLED, 0, std::nullopt},
        {G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND, 0, GenreErreur::introuvable},
        {G_TLS_ERROR, G_TLS_ERROR_MISC, 0, GenreErreur::securite},     // a plain HTTP server
        {G_TLS_ERROR, G_TLS_ERROR_NOT_TLS, 0, GenreErreur::securite},  // reset in the handshake
        {G_TLS_ERROR, G_TLS_ERROR_HANDSHAKE, 0, GenreErreur::securite},
        {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED, 0, std::nullopt},
        {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_FAILED, 0, GenreErreur::autre},
        {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST, 0, GenreErreur::fichierAbsent},
        {G_IO_ERROR, G_IO_ERROR_NOT_FOUND, 0, GenreErreur::fichierAbsent, true},  // how 2.50 says it
        {G_IO_ERROR, G_IO_ERROR_NOT_FOUND, 0, GenreErreur::introuvable},
        {WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE, 0, std::nullopt},
        {WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_USE_RESTRICTED_PORT, 0, GenreErreur::portInterdit},
        {WEBKIT_POLICY_ERROR, 104, 0, GenreErreur::bloquee},
        // The engine's own "cannot follow more than 20 redirections" has no domain.
        {g_quark_from_static_string(""), 0, 20, GenreErreur::redirections},
        {g_quark_from_static_string(""), 0, 0, GenreErreur::autre},
    };
    for (const auto& c : cas) {
        ErreurG erreur(g_error_new_literal(c.domaine, c.code, "x"));
        EXPECT_EQ(genreErreur(erreur.get(), c.redirections, c.fichier), c.genre)
            << (c.domaine ? g_quark_to_string(c.domaine) : "-") << " " << c.code;
    }
}

// With the relay as the proxy: which failures are the relay's own (our VPN page) and which the
// site's, which a relay that answers reports as its refusal to tunnel. The codes as the engine
// reported them through a loopback relay (no route and time-out as GIO names them).
TEST(ErreurWebkit, LesEchecsDuRelaisSeulement) {
    struct Cas {
        const char* quoi;
        GQuark domaine;
        int code;
        bool relais;
    };
    const Cas cas[] = {
        {"relay down", G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED, true},
        {"relay dropping packets, given up after 10 s", G_IO_ERROR, G_IO_ERROR_CANCELLED, true},
        {"relay silent", G_IO_ERROR, G_IO_ERROR_TIMED_OUT, true},
        {"no route to the relay", G_IO_ERROR, G_IO_ERROR_HOST_UNREACHABLE, true},
        {"relay's name unknown", G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND, true},
        {"relay's certificate refused", G_TLS_ERROR, G_TLS_ERROR_BAD_CERTIFICATE, true},
        {"site down or unknown, through the relay", G_IO_ERROR, G_IO_ERROR_PROXY_FAILED, false},
        {"site's TLS failing inside the tunnel", G_TLS_ERROR, G_TLS_ERROR_HANDSHAKE, false},
        {"connection cut", G_IO_ERROR, G_IO_ERROR_CONNECTION_CLOSED, false},
        {"stopped or replaced by the user", WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED, false},
        {"blocked by the content blocker", WEBKIT_POLICY_ERROR, 104, false},
    };
    for (const auto& c : cas) {
        ErreurG erreur(g_error_new_literal(c.domaine, c.code, "x"));
        EXPECT_EQ(relaisEnCause(erreur.get()), c.relais) << c.quoi;
    }
    EXPECT_FALSE(relaisEnCause(nullptr));
}

TEST(ErreurWebkit, DrapeauxDuCertificat) {
    const auto p = problemesCertificat(static_cast<GTlsCertificateFlags>(G_TLS_CERTIFICATE_UNKNOWN_CA |
                                                                         G_TLS_CERTIFICATE_EXPIRED));
    EXPECT_TRUE(p.autoriteInconnue);
    EXPECT_TRUE(p.expire);
    EXPECT_FALSE(p.mauvaisNom || p.pasEncoreValide || p.revoque || p.algorithmeFaible || p.autre);
    const auto q = problemesCertificat(static_cast<GTlsCertificateFlags>(
        G_TLS_CERTIFICATE_BAD_IDENTITY | G_TLS_CERTIFICATE_NOT_ACTIVATED | G_TLS_CERTIFICATE_REVOKED |
        G_TLS_CERTIFICATE_INSECURE | G_TLS_CERTIFICATE_GENERIC_ERROR));
    EXPECT_TRUE(q.mauvaisNom && q.pasEncoreValide && q.revoque && q.algorithmeFaible && q.autre);
    EXPECT_FALSE(q.autoriteInconnue || q.expire);
}

}  // namespace
}  // namespace sorvenia

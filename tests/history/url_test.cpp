// User names and passwords taken out of addresses before they reach the disk; the site of an
// address.

#include <gtest/gtest.h>

#include "history/url.hpp"

namespace sorvenia {
namespace {

TEST(SansIdentifiants, SeuleLAutoriteePerdSesIdentifiants) {
    struct Cas {
        const char* adresse;
        const char* attendu;
    };
    const Cas cas[] = {
        {"http://alice:secret@host/", "http://host/"},
        {"https://alice@host:8443/a/b?q=1&r=x@y#frag@z", "https://host:8443/a/b?q=1&r=x@y#frag@z"},
        {"http://alice:p@ss@host/", "http://host/"},              // unescaped '@' in the password
        {"http://alice:secret@host", "http://host"},              // nothing after the host
        {"http://:@host/", "http://host/"},
        {"http://alice:secret@[::1]:80/", "http://[::1]:80/"},
        {"http://alice:se cret@ho st/%zz", "http://ho st/%zz"},  // GUri refuses it
        {"http://alice:secret@host\\x@y", "http://host\\x@y"},
        // Left as they are: no authority, or '@' only after it.
        {"http://host/path@x?u=a@b", "http://host/path@x?u=a@b"},
        {"http://host?u=a@b", "http://host?u=a@b"},
        {"http://host#a@b", "http://host#a@b"},
        {"mailto:alice@host", "mailto:alice@host"},
        {"about:blank", "about:blank"},
        {"x?u=http://a:b@c/", "x?u=http://a:b@c/"},
        {"", ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.adresse);
        EXPECT_EQ(Url::sansIdentifiants(c.adresse), c.attendu);
    }
}

// What the history groups and forgets by: one host whatever its case or "www.", its sub-domains
// and look-alikes apart.
TEST(SiteDUneAdresse, LHoteSansWwwAvecSonPort) {
    struct Cas {
        const char* adresse;
        const char* attendu;
    };
    const Cas cas[] = {
        {"https://example.com/a/b?x=1", "example.com"},
        {"https://WWW.Example.COM/", "example.com"},
        {"http://example.com:8080/x", "example.com:8080"},
        {"https://example.com:443/", "example.com"},    // the scheme's own port
        {"http://example.com:443/", "example.com:443"},
        {"https://mail.example.com/", "mail.example.com"},
        {"https://notexample.com/", "notexample.com"},
        {"https://example.com.evil.test/", "example.com.evil.test"},
        {"https://www./", "www."},
        {"HTTP://Example.com:80", "example.com"},
        {"https://example.com:65000/", "example.com:65000"},
        {"http://example.com:/x", "example.com"},
        {"http://alice@example.com/", "example.com"},
        {"https://www.example.com?q=1", "example.com"},
        {"http://[::1]:8000/", "[::1]:8000"},
        {"https://example.com/recherche?q=%FF%FE", "example.com"},  // escaped bytes that are not text
        {"https://example.com/caf%C3%A9", "example.com"},
        {"http://alice@example.com/?q=%FF", "example.com"},  // the long way, the same answer
        {"javascript:alert(1)", ""},
        {"pas une adresse", ""},
        {"", ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.adresse);
        EXPECT_EQ(Url::site(c.adresse), c.attendu);
    }
}

}  // namespace
}  // namespace sorvenia

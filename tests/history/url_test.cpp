// User names and passwords taken out of addresses before they reach the disk.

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

}  // namespace
}  // namespace sorvenia

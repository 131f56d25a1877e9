/*
 * Checks how the service's address, domain and default relay follow from two environment
 * variables, and what an unusable address gives. The tests change the variables between calls and
 * expect the next call to Service to reflect them, with no reset step. Bad values must yield empty
 * strings and a single line on stderr.
 */
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "account/service.hpp"

namespace sorvenia {
namespace {

class ServiceTest : public ::testing::Test {
protected:
    // The environment belongs to the whole process, so values left set would reach later tests.
    // This runs even when an assertion has ended the test early.
    void TearDown() override {
        ::unsetenv("SORVENIA_SERVICE");
        ::unsetenv("SORVENIA_DOMAINE");
    }
};

TEST_F(ServiceTest, DefaultsAndEnvironment) {
    ::unsetenv("SORVENIA_SERVICE");
    ::unsetenv("SORVENIA_DOMAINE");
    EXPECT_EQ(Service::base(), "https://sorvenia.app");
    EXPECT_EQ(Service::domaine(), "sorvenia.app");
    EXPECT_EQ(Service::relaisParDefaut(), "https://sorvenia.app:3129");

    ::setenv("SORVENIA_SERVICE", "http://service.localhost:8123", 1);
    EXPECT_EQ(Service::base(), "http://service.localhost:8123");
    EXPECT_EQ(Service::domaine(), "service.localhost");
    // The relay takes only the host from the service: http becomes https and port 8123 gives way
    // to 3129.
    EXPECT_EQ(Service::relaisParDefaut(), "https://service.localhost:3129");

    ::setenv("SORVENIA_DOMAINE", "web.localhost", 1);
    EXPECT_EQ(Service::domaine(), "web.localhost");

    ::setenv("SORVENIA_SERVICE", "http://[::1]:8123", 1);
    // The brackets must stay around an IPv6 host, or its colons would run into the port's.
    EXPECT_EQ(Service::relaisParDefaut(), "https://[::1]:3129");
}

TEST_F(ServiceTest, AdresseSansDoubleBarreEtServiceIndisponible) {
    struct Cas {
        const char* variable;  // null: unset
        bool disponible;
        const char* base;
        const char* vpn;       // adresse("/api/vpn")
        const char* relais;
    };
    const Cas cas[] = {
        {nullptr, true, "https://sorvenia.app", "https://sorvenia.app/api/vpn", "https://sorvenia.app:3129"},
        {"", true, "https://sorvenia.app", "https://sorvenia.app/api/vpn", "https://sorvenia.app:3129"},
        {"https://a.localhost/", true, "https://a.localhost", "https://a.localhost/api/vpn", "https://a.localhost:3129"},
        {"https://a.localhost:8443//", true, "https://a.localhost:8443", "https://a.localhost:8443/api/vpn",
         "https://a.localhost:3129"},
        {"HTTP://a.localhost/racine/", true, "HTTP://a.localhost/racine", "HTTP://a.localhost/racine/api/vpn",
         "https://a.localhost:3129"},
        {"https://:3129", false, "", "", ""},
        {"https://", false, "", "", ""},
        {"a.localhost", false, "", "", ""},
        {"ftp://a.localhost", false, "", "", ""},
        {"file:///etc/passwd", false, "", "", ""},
        {"https://a.localhost:99999", false, "", "", ""},
        {"https://a.localhost:x", false, "", "", ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.variable ? c.variable : "(unset)");
        if (c.variable) {
            ::setenv("SORVENIA_SERVICE", c.variable, 1);
        } else {
            ::unsetenv("SORVENIA_SERVICE");
        }
        ::setenv("SORVENIA_DOMAINE", "web.localhost", 1);
        // Capture starts before the first call to Service, since that call may already write the
        // message.
        testing::internal::CaptureStderr();
        EXPECT_EQ(Service::disponible(), c.disponible);
        EXPECT_EQ(Service::base(), c.base);
        EXPECT_EQ(Service::adresse("/api/vpn"), c.vpn);
        EXPECT_EQ(Service::relaisParDefaut(), c.relais);
        // An unusable service address empties the domain even though SORVENIA_DOMAINE is set.
        EXPECT_EQ(Service::domaine(), c.disponible ? "web.localhost" : "");
        const std::string erreurs = testing::internal::GetCapturedStderr();
        if (c.disponible) {
            EXPECT_EQ(erreurs, "");
        } else {
            // One line naming the variable, however often the address was asked for.
            EXPECT_NE(erreurs.find("SORVENIA_SERVICE"), std::string::npos) << erreurs;
            // The first newline being the last character means exactly one line, although five
            // calls met the bad value.
            EXPECT_EQ(erreurs.find('\n'), erreurs.size() - 1) << erreurs;
        }
    }
}

// The value holds a newline itself, yet the message must stay on one line. It also differs from
// the bad values in the table above, so it counts as new even in the same process.
TEST_F(ServiceTest, UneValeurFautiveEstSignaleeUneSeuleFois) {
    ::setenv("SORVENIA_SERVICE", "https://:3129\nfaux", 1);
    testing::internal::CaptureStderr();
    Service::disponible();
    const std::string premiere = testing::internal::GetCapturedStderr();
    EXPECT_EQ(premiere.find('\n'), premiere.size() - 1) << premiere;
    // A second capture separates the repeat calls from the first report: the unchanged value must
    // now stay silent while still being refused.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Service::disponible());
    EXPECT_EQ(Service::base(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace sorvenia

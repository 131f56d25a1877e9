#include <cstdlib>

#include <gtest/gtest.h>

#include "account/service.hpp"

namespace sorvenia {
namespace {

class ServiceTest : public ::testing::Test {
protected:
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
    EXPECT_EQ(Service::relaisParDefaut(), "https://service.localhost:3129");

    ::setenv("SORVENIA_DOMAINE", "web.localhost", 1);
    EXPECT_EQ(Service::domaine(), "web.localhost");

    ::setenv("SORVENIA_SERVICE", "http://[::1]:8123", 1);
    EXPECT_EQ(Service::relaisParDefaut(), "https://[::1]:3129");
}

}  // namespace
}  // namespace sorvenia

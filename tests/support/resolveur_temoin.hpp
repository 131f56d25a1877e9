#pragma once
// A stand-in for the name server, inside the test's own network namespace: it listens on UDP
// port 53 at every IPv4 address /etc/resolv.conf names (127.0.0.1 when none), adding to the
// loopback device those not already there, and answers every question "no such name" while it
// records the names asked and which program asked (the relay looks up the hosts it is asked to
// reach; the engine must not). What the engine's processes look up outside the relay comes here.
// Only inside scripts/isole.sh: it needs that namespace's root to bind port 53 and add
// addresses, and takes them away when it goes.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sorvenia::test {

class ResolveurTemoin {
public:
    ResolveurTemoin();
    ~ResolveurTemoin();
    ResolveurTemoin(const ResolveurTemoin&) = delete;
    ResolveurTemoin& operator=(const ResolveurTemoin&) = delete;

    // Empty when it listens; otherwise what kept it from listening.
    const std::string& panne() const { return panne_; }
    struct Question {
        std::string nom;        // lower case
        std::string programme;  // the asking process's name ("tinyproxy"), empty when not found
    };
    // Every question so far, in order (a name asked for both A and AAAA comes twice).
    std::vector<Question> questions() const;
    bool demande(const std::string& nom) const;

private:
    void ecouter();

    std::vector<int> sockets_;
    std::vector<std::string> ajoutees_;  // addresses put on the loopback device for the test
    std::string panne_;
    int reveil_[2] = {-1, -1};
    mutable std::mutex verrou_;
    std::vector<Question> questions_;
    std::thread fil_;
};

}  // namespace sorvenia::test

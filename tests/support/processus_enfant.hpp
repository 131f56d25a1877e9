#pragma once
// Small helpers for tests that run real servers beside the engine: free loopback ports,
// waiting for a port to accept, test certificates, a child process stopped with its owner, and
// waiting for a whole process group to end.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

typedef struct _GSubprocess GSubprocess;

namespace sorvenia::test {

// A loopback port that was free a moment ago (the system's pick, then released).
unsigned portLibre();
// Does 127.0.0.1:port accept TCP connections within `delai`?
bool attendrePort(unsigned port, std::chrono::milliseconds delai);

// The test CA: the one named by $SORVENIA_TEST_CA (made by scripts/isole.sh and trusted inside
// its namespace only), else a fresh one in `dossier`, trusted nowhere.
std::filesystem::path autoriteTest(const std::filesystem::path& dossier);
// A certificate for 127.0.0.1 and localhost signed by that CA: `dossier`/serveur.pem, .key.
void certificatServeur(const std::filesystem::path& autorite, const std::filesystem::path& dossier);

// Waits until no process of the group `groupe` runs any more (one that has ended but is not
// reaped yet counts as gone): whatever they would still do is done. False when `delai` ran out.
bool attendreGroupeFini(pid_t groupe, std::chrono::milliseconds delai);

// A child process, sent SIGTERM and reaped when the object goes.
class Processus {
public:
    Processus() = default;
    // Standard output and error go to `journal` unless `tubes` asks for pipes (standard input and output).
    Processus(const std::vector<std::string>& argv, const std::filesystem::path& journal, bool tubes = false);
    ~Processus();
    Processus(Processus&& autre) noexcept;
    Processus& operator=(Processus&& autre) noexcept;
    Processus(const Processus&) = delete;
    Processus& operator=(const Processus&) = delete;

    GSubprocess* get() const { return processus_; }
    void arreter();

private:
    GSubprocess* processus_ = nullptr;
};

}  // namespace sorvenia::test

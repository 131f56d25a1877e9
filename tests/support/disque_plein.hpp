#pragma once
// A full disk under one folder, for as long as the object lives: a small file system mounted
// over the folder and filled to its last byte. Only inside a mount namespace of the test's
// own (scripts/isole.sh makes one), so that nothing outside the test ever sees it.

#include <filesystem>
#include <string>

namespace sorvenia::test {

class DisquePlein {
public:
    // Why it cannot be made here (no mount namespace of our own, no right to mount), or
    // empty when it can.
    static std::string impossible();

    // `dossier` must exist; what it held is hidden until the end.
    explicit DisquePlein(std::filesystem::path dossier);
    ~DisquePlein();
    DisquePlein(const DisquePlein&) = delete;
    DisquePlein& operator=(const DisquePlein&) = delete;

    bool monte() const { return monte_; }
    // Gives the room back (the file that filled it goes).
    void liberer();

private:
    std::filesystem::path dossier_;
    bool monte_ = false;
};

}  // namespace sorvenia::test

#pragma once
// The applications running on the desktop, by the names a user knows them under. Free of GTK
// so that the window logic can ask for them; tests give their own list.

#include <functional>
#include <string>
#include <vector>

namespace sorvenia {

class Applications {
public:
    virtual ~Applications() = default;
    // Hands each display name to `suite`, in the order the system lists the processes
    // (unnamed ones left out), until `suite` returns false: a search that stops early does
    // not name the processes after its match.
    virtual void parcourir(const std::function<bool(const std::string&)>& suite) const = 0;

    // Every name at once.
    std::vector<std::string> enCours() const {
        std::vector<std::string> noms;
        parcourir([&](const std::string& nom) {
            noms.push_back(nom);
            return true;
        });
        return noms;
    }
};

}  // namespace sorvenia

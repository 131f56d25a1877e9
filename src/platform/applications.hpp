#pragma once
// The applications running on the desktop, by the names a user knows them under. Free of GTK
// so that the window logic can ask for them; tests give their own list.

#include <string>
#include <vector>

namespace sorvenia {

class Applications {
public:
    virtual ~Applications() = default;
    // Display names, in the order the system lists the processes; unnamed ones left out.
    virtual std::vector<std::string> enCours() const = 0;
};

// The user's processes: each executable is named by the desktop entry that starts it (its
// localised name), else by the process name.
class ApplicationsBureau : public Applications {
public:
    std::vector<std::string> enCours() const override;
};

Applications& applicationsBureau();

}  // namespace sorvenia

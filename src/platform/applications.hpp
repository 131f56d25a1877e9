#pragma once
// The desktop's running applications, read from the system's process list.

#include "interfaces/applications.hpp"

namespace sorvenia {

// The user's processes: each executable is named by the desktop entry that starts it (its
// localised name), else by the process name.
class ApplicationsBureau : public Applications {
public:
    void parcourir(const std::function<bool(const std::string&)>& suite) const override;
};

Applications& applicationsBureau();

}  // namespace sorvenia

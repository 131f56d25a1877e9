#pragma once
// Music production applications, recognised by the names they run under.

#include <optional>
#include <string>
#include <vector>

#include "interfaces/applications.hpp"
#include "interfaces/horloge.hpp"

namespace sorvenia {

// In the order they are tried.
const std::vector<std::string>& daws();

// The music application an application name stands for: the first of `daws()` the name
// starts with; "Live" must be the whole name and is reported as "Ableton Live".
std::optional<std::string> dawDe(const std::string& nom);

// The first running application (in the given order) that is a music application.
std::optional<std::string> trouverDaw(const std::vector<std::string>& applications);
std::optional<std::string> trouverDaw(const Applications& applications);

// The running music application, for every window of the run: windows whose checks fall
// within the same second share one scan of the system's list.
class DetecteurDaw {
public:
    DetecteurDaw(const Applications& applications, Horloge& horloge)
        : applications_(applications), horloge_(horloge) {}
    std::optional<std::string> trouver();

private:
    const Applications& applications_;
    Horloge& horloge_;
    std::optional<Horloge::Instant> scan_;
    std::optional<std::string> trouve_;
};

std::string noticeStudio(const std::string& daw);

}  // namespace sorvenia

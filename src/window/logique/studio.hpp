#pragma once
// Music production applications, recognised by the names they run under.

#include <optional>
#include <string>
#include <vector>

namespace sorvenia {

// In the order they are tried.
const std::vector<std::string>& daws();

// The first running application (in the given order) whose name starts with one of `daws()`;
// "Live" must be the whole name and is reported as "Ableton Live".
std::optional<std::string> trouverDaw(const std::vector<std::string>& applications);

std::string noticeStudio(const std::string& daw);

}  // namespace sorvenia

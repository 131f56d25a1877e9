#include "engine/logique/donnees_site.hpp"

#include <algorithm>
#include <cctype>

namespace sorvenia {

namespace {
std::string bas(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}
}  // namespace

bool donneesDuSite(const std::string& nom, const std::string& hote) {
    const std::string n = bas(nom), h = bas(hote);
    if (n.empty() || h.empty()) return false;
    if (n == h) return true;
    // Under it at a dot, and never a bare top-level name such as "fr".
    return n.find('.') != std::string::npos && h.size() > n.size() && h.ends_with("." + n);
}

}  // namespace sorvenia

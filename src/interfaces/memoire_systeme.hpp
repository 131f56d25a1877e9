#pragma once
// How much memory the machine has left, behind a seam so that tests give their own figures:
// the kernel's estimate of what can be had without swapping, and the desktop's low-memory
// warnings.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "interfaces/horloge.hpp"

namespace sorvenia {

struct FiguresMemoire {
    std::uint64_t disponible = 0;  // bytes the kernel counts as available (MemAvailable)
    std::uint64_t totale = 0;      // MemTotal
};

class MemoireSysteme {
public:
    virtual ~MemoireSysteme() = default;
    // Read now; none when the machine does not tell.
    virtual std::optional<FiguresMemoire> figures() const = 0;
    // When the desktop last warned that memory runs low; none if it has not in this run.
    virtual std::optional<Horloge::Instant> derniereAlerte() const = 0;
};

// The figures of a /proc/meminfo text; none without both lines.
std::optional<FiguresMemoire> lireMeminfo(std::string_view texte);

// The machine's: /proc/meminfo, and GLib's memory monitor heard for as long as it lives.
std::unique_ptr<MemoireSysteme> memoireDuSysteme(Horloge& horloge);

}  // namespace sorvenia

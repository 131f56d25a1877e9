#pragma once
// What the engine's web content costs this process, read from /proc: how many web processes
// it started, and this process's own memory.

#include <cstdint>
#include <string>
#include <vector>

namespace sorvenia::test {

// The web content processes started on our behalf (the engine starts them through its
// sandbox, so they are descendants rather than children).
int processusWeb();
// Our descendants whose name, cut to 15 characters as the kernel keeps it, is `nom`.
std::vector<int> descendants(const std::string& nom);

struct Memoire {
    std::uint64_t rssKo = 0;
    std::uint64_t pssKo = 0;
};
// This process's resident and proportional set sizes.
Memoire memoireProcessus();

}  // namespace sorvenia::test

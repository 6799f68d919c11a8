#pragma once
// Helpers of the hot-fix host's tests: assembly text from module sources.

#include <string>
#include <utility>
#include <vector>

namespace HotfixTest {

// "--hotfix-assembly 1" and one section per (name, source).
inline std::string assembly(const std::vector<std::pair<std::string, std::string>>& modules)
{
    std::string text = "--hotfix-assembly 1\n";
    for (const auto& [name, source] : modules)
        text += "--@module " + name + "\n" + source + "\n";
    return text;
}

} // namespace HotfixTest

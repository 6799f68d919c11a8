#pragma once
// The text format of the hot-fix assembly (HotFixAssembly.h), shared by the
// reader and the pack step that writes it (tools/pack): the first line, the
// line that opens a module's section and the rule of module names. Standard
// headers only, so that the pack tool includes it without the Lua host.

#include <string_view>

namespace HotFixAssemblyFormat {

inline constexpr std::string_view kFirstLine = "--hotfix-assembly 1";
inline constexpr std::string_view kModuleMarker = "--@module ";

// A dotted name of identifiers ([A-Za-z_][A-Za-z0-9_]*), none of them empty.
[[nodiscard]] constexpr bool isModuleName(std::string_view name) noexcept
{
    const auto identifierStart = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    bool atStart = true;
    for (char c : name) {
        if (c == '.') {
            if (atStart)
                return false;
            atStart = true;
            continue;
        }
        if (!identifierStart(c) && (atStart || c < '0' || c > '9'))
            return false;
        atStart = false;
    }
    return !name.empty() && !atStart;
}

} // namespace HotFixAssemblyFormat

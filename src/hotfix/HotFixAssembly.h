#pragma once
// The hot-fix assembly file "hotfix/HotFix_Common.dll": UTF-8 text holding
// the Lua modules of the hot-fix side, one section per module.
//
//     --hotfix-assembly 1
//     --@module HotFix_View.StartAppFacade
//     local StartAppFacade = hotfix.class("HotFix_View.StartAppFacade", "Facade")
//     ...
//     --@module HotFix_View.SDKManagerFacade
//     ...
//
// The first line names the format and its version. A section runs from its
// "--@module <full name>" line to the next one; the lines before the first
// section are blank. Module names are dotted identifiers, each once. The
// format's lines and name rule are in HotFixAssemblyFormat.h, which the pack
// step (tools/pack) that writes the file from data/hotfix includes too.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class HotFixAssembly {
public:
    static constexpr std::size_t kMaxBytes = 16u << 20;

    struct Module {
        std::string name;
        std::string source;
        int firstLine = 0; // line of the file where the source starts (1-based)
    };

    // Raises ScriptError naming the line for a file that is not an assembly
    // of this format: another first line, byte code (a file starting with
    // the Lua signature), a NUL byte, a bad or repeated module name, text
    // outside a section, no module at all, more than kMaxBytes.
    [[nodiscard]] static std::vector<Module> parse(std::string_view bytes);
};

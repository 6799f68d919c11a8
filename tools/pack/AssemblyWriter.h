#pragma once
// Writes the hot-fix assembly "hotfix/HotFix_Common.dll" from the Lua
// sources of data/hotfix: every "<Full.Module.Name>.lua" file, in name order,
// as one section of the assembly's text format (src/hotfix/HotFixAssembly.h):
//
//     --hotfix-assembly 1
//     --@module <Full.Module.Name>
//     <the file's lines>

#include <string>

namespace BundlePack {

// False with `error` naming the file for a source that is not UTF-8 text
// (a NUL byte, byte code), holds a section line of its own, or has a name
// that is no module name; also when the folder holds no source.
[[nodiscard]] bool writeAssembly(const std::string& sourceDir, const std::string& outPath, std::string& error);

} // namespace BundlePack

/*
 * Splits the text of a hot-fix assembly into its Lua modules in one pass over the lines.
 * Whole-file checks come first, then the first line, then each line either opens a section or is
 * added to the section opened last. Every failure raises ScriptError, so a caller gets the
 * complete list or none.
 */
#include "hotfix/HotFixAssembly.h"
#include "hotfix/HotFixAssemblyFormat.h"

#include "services/update/InterpreterDomain.h"

#include <set>

namespace {

using HotFixAssemblyFormat::kFirstLine;
using HotFixAssemblyFormat::kModuleMarker;

bool blank(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

[[noreturn]] void fail(int line, const std::string& what)
{
    throw ScriptError("hot-fix assembly, line " + std::to_string(line) + ": " + what);
}

} // namespace

std::vector<HotFixAssembly::Module> HotFixAssembly::parse(std::string_view bytes)
{
    if (bytes.size() > kMaxBytes)
        throw ScriptError("hot-fix assembly: " + std::to_string(bytes.size()) + " bytes, more than the " +
                          std::to_string(kMaxBytes) + " an assembly may have");
    // The escape character is the first byte of precompiled Lua chunks.
    if (!bytes.empty() && bytes.front() == '\x1b')
        throw ScriptError("hot-fix assembly: byte code is refused; the assembly is loaded as text only");
    if (bytes.find('\0') != std::string_view::npos)
        throw ScriptError("hot-fix assembly: a NUL byte; the assembly is UTF-8 text");
    std::vector<Module> modules;
    std::set<std::string, std::less<>> names;
    std::size_t pos = 0;
    int lineNo = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = bytes.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        ++lineNo;
        // For a last line without a newline this lands past the end, which ends the loop.
        pos = end + 1;
        if (lineNo == 1) {
            if (line != kFirstLine)
                fail(1, "the first line is not \"" + std::string(kFirstLine) + "\"");
            continue;
        }
        // The marker counts only at the very start of a line; an indented one is ordinary source
        // text.
        if (line.substr(0, kModuleMarker.size()) == kModuleMarker) {
            std::string_view name = line.substr(kModuleMarker.size());
            while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
                name.remove_suffix(1);
            if (!HotFixAssemblyFormat::isModuleName(name))
                fail(lineNo, "\"" + std::string(name) + "\" is not a module name");
            if (!names.insert(std::string(name)).second)
                fail(lineNo, "module " + std::string(name) + " appears twice");
            modules.push_back({std::string(name), {}, lineNo + 1});
            continue;
        }
        if (modules.empty()) {
            if (!blank(line))
                fail(lineNo, "text before the first module");
            continue;
        }
        // Each line is kept, even a blank one, and ends in a single newline, so line n of a source
        // is line firstLine + n - 1 of the file.
        modules.back().source.append(line);
        modules.back().source.push_back('\n');
    }
    if (lineNo == 0)
        throw ScriptError("hot-fix assembly: the file is empty");
    if (modules.empty())
        throw ScriptError("hot-fix assembly: no module");
    return modules;
}

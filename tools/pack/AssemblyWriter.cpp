/*
 * Joins the Lua files of one folder into a single text of marked sections. writeAssembly gathers
 * and sorts the files, checks each name and body, and builds the whole text in memory. The output
 * is opened only after every source has passed, so a refused source leaves an existing assembly as
 * it was.
 */
#include "AssemblyWriter.h"

#include "hotfix/HotFixAssemblyFormat.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace BundlePack {

namespace {

namespace fs = std::filesystem;
namespace Format = HotFixAssemblyFormat;

} // namespace

bool writeAssembly(const std::string& sourceDir, const std::string& outPath, std::string& error)
{
    std::vector<fs::path> sources;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(sourceDir, ec))
        if (e.is_regular_file() && !e.is_symlink() && e.path().extension() == ".lua")
            sources.push_back(e.path());
    // A folder that cannot be opened gives an empty loop, so this test must come before the one
    // for no sources to report the real cause.
    if (ec) {
        error = sourceDir + ": " + ec.message();
        return false;
    }
    if (sources.empty()) {
        error = sourceDir + ": no .lua source";
        return false;
    }
    // Directory order varies between systems; sorting makes the result depend on the sources
    // alone.
    std::sort(sources.begin(), sources.end());
    std::string text = std::string(Format::kFirstLine) + "\n";
    for (const fs::path& source : sources) {
        // Drops only the last extension: "A.B.lua" becomes "A.B".
        const std::string name = source.stem().string();
        if (!Format::isModuleName(name)) {
            error = source.string() + ": \"" + name + "\" is no module name";
            return false;
        }
        std::ifstream in(source, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const std::string body = bytes.str();
        // Compiled Lua starts with an escape byte.
        if (!in || body.find('\0') != std::string::npos || (!body.empty() && body.front() == '\x1b')) {
            error = source.string() + ": not a text source";
            return false;
        }
        std::istringstream lines(body);
        // Such a line would read as the start of another section and cut the module short.
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with(Format::kModuleMarker) || line == Format::kFirstLine) {
                error = source.string() + ": a line of the assembly format inside a source: " + line;
                return false;
            }
        text += std::string(Format::kModuleMarker) + name + "\n" + body;
        // The next marker must begin a line of its own, so a missing final newline is added.
        if (!body.empty() && body.back() != '\n')
            text += "\n";
    }
    fs::create_directories(fs::path(outPath).parent_path(), ec);
    std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        error = outPath + ": cannot write";
        return false;
    }
    return true;
}

} // namespace BundlePack

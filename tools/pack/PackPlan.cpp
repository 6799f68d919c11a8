/*
 * Builds the bundle tree described by pack.json from the data folder, with an optional generated
 * tree laid over it. pack first checks paths, names, folders and dependencies, and only then
 * empties the output. After that it writes the listed bundles, the bundles of single files, the
 * hot-fix assembly and last the manifest, whose digest goes into the result. packedFolder and
 * mergedFiles decide which files are taken and refuse symbolic links, and sorted file lists keep
 * the archives reproducible.
 */
#include "PackPlan.h"

#include "AssemblyWriter.h"
#include "BundleWriter.h"

#include "lockstep/Hex.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace BundlePack {

namespace {

namespace fs = std::filesystem;

bool readFile(const fs::path& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    // An empty file counts as read: the failed insertion marks s, not in.
    return static_cast<bool>(in) || in.eof();
}

std::string lower(std::string s)
{
    // The parameter is unsigned because tolower is undefined for negative values, which a plain
    // char can hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool safeName(const std::string& name)
{
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos)
        return false;
    std::stringstream parts(name);
    std::string part;
    while (std::getline(parts, part, '/'))
        if (part.empty() || part == "." || part == "..")
            return false;
    // getline yields no empty part after a final slash, so "a/" passes the loop and has to be
    // caught here.
    return name.back() != '/';
}

// True when the real path `inner` is `outer` or below it.
bool isWithin(const fs::path& inner, const fs::path& outer)
{
    // Compares whole path parts, not characters, so /work/data2 is not within /work/data. Both
    // paths must be resolved beforehand, as ".." and links are not interpreted here.
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i)
        if (i == inner.end() || *i != *o)
            return false;
    return true;
}

// The folder `relative` (a folder setting) below `data`: a safe relative
// name, no link on the way, an existing folder inside `realData`. False
// with `error` naming `what` otherwise.
bool packedFolder(const fs::path& data, const fs::path& realData, const std::string& relative, const std::string& what,
                  fs::path& folder, std::string& error)
{
    if (!safeName(relative)) {
        error = what + ": folder \"" + relative + "\" is not a plain path below " + data.string();
        return false;
    }
    fs::path step = data;
    std::error_code ec;
    // Tests each step, since a link in the middle of the path would not show on the last folder.
    for (const fs::path& part : fs::path(relative)) {
        step /= part;
        if (fs::is_symlink(step, ec)) {
            error = what + ": " + step.string() + " is a symbolic link; links in data are refused";
            return false;
        }
    }
    if (!fs::is_directory(step, ec)) {
        error = step.string() + ": folder of " + what + " is missing";
        return false;
    }
    // Compares resolved paths, as a final check that the folder really lies in data.
    const fs::path real = fs::canonical(step, ec);
    if (ec || !isWithin(real, realData)) {
        error = what + ": folder " + step.string() + " lies outside " + data.string();
        return false;
    }
    folder = step;
    return true;
}

// Every regular file below `folder`, as paths relative to it with "/",
// sorted; false with `error` at the first symbolic link (file or folder),
// which is never followed.
bool filesBelow(const fs::path& folder, std::vector<std::string>& files, std::string& error)
{
    std::error_code ec;
    // A failed open or increment sets ec and ends the loop, so the test after it tells an error
    // from the normal end.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_symlink(ec)) {
            error = it->path().string() + ": symbolic link; links in data are refused";
            return false;
        }
        if (it->is_regular_file(ec))
            files.push_back(fs::relative(it->path(), folder).generic_string());
    }
    if (ec) {
        error = folder.string() + ": " + ec.message();
        return false;
    }
    std::sort(files.begin(), files.end());
    return true;
}

// The files a packed folder holds: those below `folder` in data/, and those
// below the same folder in the generated tree when it has one, which replace
// data/'s file of the same path. Sorted by relative path, each with its source.
bool mergedFiles(const fs::path& folder, const fs::path& generated, const std::string& relative,
                 std::map<std::string, fs::path>& files, std::string& error)
{
    std::vector<std::string> own;
    if (!filesBelow(folder, own, error))
        return false;
    // The keys are relative paths, which is what lets a generated file take the place of one with
    // the same path.
    for (const std::string& file : own)
        files[file] = folder / file;
    if (generated.empty())
        return true;
    std::error_code ec;
    fs::path step = generated;
    for (const fs::path& part : fs::path(relative)) {
        step /= part;
        if (fs::is_symlink(step, ec)) {
            error = step.string() + ": symbolic link; links in the generated content are refused";
            return false;
        }
    }
    // The generated tree need not cover each packed folder; without a counterpart, the files of
    // data stand alone.
    if (!fs::is_directory(step, ec))
        return true;
    std::vector<std::string> made;
    if (!filesBelow(step, made, error))
        return false;
    // Assigning to an existing key swaps its source: with a.png in both trees, the generated one
    // is packed, and files found in only one tree stay.
    for (const std::string& file : made)
        files[file] = step / file;
    return true;
}

// Searches depth first, with path holding the bundles now being visited. Every dependency must
// itself be a key, or deps.at throws; pack makes sure of that before calling.
bool findCycle(const std::map<std::string, std::vector<std::string>>& deps, std::string& cycle)
{
    std::map<std::string, int> state; // 1 visiting, 2 done
    std::vector<std::string> path;
    auto visit = [&](auto&& self, const std::string& name) -> bool {
        // Already searched without finding a cycle, so a bundle shared by many others is walked
        // once.
        if (state[name] == 2)
            return false;
        // Meeting a bundle still on the path closes a loop. With a needing b, b needing c and c
        // needing b, the path is a, b, c; walking back from c stops at b and gives "b -> c -> b",
        // without a.
        if (state[name] == 1) {
            cycle = name;
            for (auto it = path.rbegin(); it != path.rend() && *it != name; ++it)
                cycle = *it + " -> " + cycle;
            cycle = name + " -> " + cycle;
            return true;
        }
        state[name] = 1;
        path.push_back(name);
        for (const std::string& d : deps.at(name))
            if (self(self, d))
                return true;
        path.pop_back();
        state[name] = 2;
        return false;
    };
    for (const auto& [name, list] : deps)
        if (visit(visit, name))
            return true;
    return false;
}

} // namespace

// Gives the digest as hex text, or an empty string when the file cannot be read or hashed.
std::string md5OfFile(const std::string& path)
{
    std::string bytes;
    if (!readFile(path, bytes))
        return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1)
        return {};
    return LockStep::ToHex(std::span<const std::uint8_t>(digest, length));
}

bool pack(const std::string& dataDir, const std::string& outDir, PackResult& result, std::string& error,
          const std::string& generatedDir)
{
    const fs::path data(dataDir);
    const fs::path planPath = data / "pack.json";
    std::error_code ec;
    // canonical fails on a missing path, so this also checks that the data folder exists.
    const fs::path realData = fs::canonical(data, ec);
    if (ec) {
        error = data.string() + ": " + ec.message();
        return false;
    }
    // The output folder is emptied first: it may neither hold data/ nor lie in it.
    const fs::path realOut = fs::weakly_canonical(outDir, ec);
    if (ec || isWithin(realOut, realData) || isWithin(realData, realOut)) {
        error = outDir + ": output folder overlaps " + data.string();
        return false;
    }
    // Stays empty when no generated folder is given, which tells mergedFiles to use data alone.
    fs::path generated;
    if (!generatedDir.empty()) {
        if (fs::is_symlink(generatedDir, ec)) {
            error = generatedDir + ": symbolic link; links in the generated content are refused";
            return false;
        }
        const fs::path realGenerated = fs::weakly_canonical(generatedDir, ec);
        // The generated tree is read after the output has been emptied, so neither may contain the
        // other.
        if (ec || isWithin(realOut, realGenerated) || isWithin(realGenerated, realOut)) {
            error = outDir + ": output folder overlaps " + generatedDir;
            return false;
        }
        generated = generatedDir;
    }
    if (fs::is_symlink(planPath, ec)) {
        error = planPath.string() + ": symbolic link; links in data are refused";
        return false;
    }
    std::string planText;
    if (!readFile(planPath, planText)) {
        error = planPath.string() + ": cannot read";
        return false;
    }
    // With exceptions off, broken JSON comes back as a discarded value. is_object is tested before
    // value(), which throws on anything else; a missing key yields null and fails the type test.
    nlohmann::json plan = nlohmann::json::parse(planText, nullptr, false);
    if (plan.is_discarded() || !plan.is_object() || !plan.value("manifestBundle", nlohmann::json()).is_string() ||
        !plan.value("bundles", nlohmann::json()).is_array()) {
        error = planPath.string() + ": needs \"manifestBundle\" (text) and \"bundles\" (array)";
        return false;
    }

    struct Named {
        std::string name;
        // Kept beside the resolved folder to find the same place in the generated tree.
        std::string relative; // its folder setting
        fs::path folder;
    };
    std::vector<Named> named;
    std::map<std::string, std::vector<std::string>> deps;
    for (const nlohmann::json& b : plan["bundles"]) {
        if (!b.is_object() || !b.value("name", nlohmann::json()).is_string() ||
            !b.value("folder", nlohmann::json()).is_string()) {
            error = planPath.string() + ": every bundle needs \"name\" and \"folder\"";
            return false;
        }
        const std::string name = b["name"].get<std::string>();
        // deps doubles as the set of names seen so far. The name becomes a path below the output
        // folder, so it must not climb out of it.
        if (!safeName(name) || deps.count(name) != 0) {
            error = planPath.string() + ": bundle name unsafe or repeated: " + name;
            return false;
        }
        std::vector<std::string> list;
        for (const nlohmann::json& d : b.value("dependencies", nlohmann::json::array())) {
            if (!d.is_string()) {
                error = planPath.string() + ": a dependency of " + name + " is not a text";
                return false;
            }
            list.push_back(d.get<std::string>());
        }
        deps[name] = list;
        fs::path folder;
        if (!packedFolder(data, realData, b["folder"].get<std::string>(), "bundle " + name, folder, error))
            return false;
        named.push_back({name, b["folder"].get<std::string>(), folder});
    }
    // Runs once all names are known, so a bundle may depend on one listed later.
    for (const auto& [name, list] : deps)
        for (const std::string& d : list)
            if (deps.count(d) == 0) {
                error = planPath.string() + ": " + name + " depends on unknown bundle " + d;
                return false;
            }
    if (std::string cycle; findCycle(deps, cycle)) {
        error = planPath.string() + ": dependency cycle " + cycle;
        return false;
    }

    // From here on the earlier output is gone, and a failure leaves a partly filled folder. All
    // checks that need only the plan belong above this line.
    fs::remove_all(outDir, ec);
    fs::create_directories(outDir, ec);
    if (ec) {
        error = outDir + ": " + ec.message();
        return false;
    }

    nlohmann::json manifest = {{"bundles", nlohmann::json::array()}};
    for (const Named& bundle : named) {
        std::vector<Entry> entries;
        // Starts empty for each bundle, so no files carry over from the one before.
        std::map<std::string, fs::path> files;
        if (!mergedFiles(bundle.folder, generated, bundle.relative, files, error))
            return false;
        // The map iterates in path order, which fixes the order of entries in the archive.
        for (const auto& [file, source] : files) {
            Entry entry{file, {}};
            if (!readFile(source, entry.bytes)) {
                error = source.string() + ": cannot read";
                return false;
            }
            entries.push_back(std::move(entry));
        }
        if (!writeBundle((fs::path(outDir) / bundle.name).string(), entries, error))
            return false;
        // Follows the order of pack.json. Only these bundles are listed; those from "oneFile" and
        // the assembly are not.
        manifest["bundles"].push_back({{"name", bundle.name}, {"dependencies", deps[bundle.name]}});
        ++result.bundles;
    }

    for (const nlohmann::json& root : plan.value("oneFile", nlohmann::json::array())) {
        if (!root.is_string()) {
            error = planPath.string() + ": \"oneFile\" entry is not a folder below data: " + root.dump();
            return false;
        }
        const std::string top = root.get<std::string>();
        fs::path folder;
        std::map<std::string, fs::path> files;
        if (!packedFolder(data, realData, top, "\"oneFile\" entry", folder, error) ||
            !mergedFiles(folder, generated, top, files, error))
            return false;
        for (const auto& [file, source] : files) {
            const std::string resourcePath = top + "/" + file;
            // The entry keeps only the file name in its own case, while the bundle's path is the
            // full one in lower case: "ui/Click.ogg" below "Audio" becomes the bundle
            // audio/ui/click.ogg holding "Click.ogg".
            Entry entry{fs::path(file).filename().string(), {}};
            if (!readFile(source, entry.bytes)) {
                error = source.string() + ": cannot read";
                return false;
            }
            if (!writeBundle((fs::path(outDir) / lower(resourcePath)).string(), {entry}, error))
                return false;
            ++result.bundles;
        }
    }

    // The hot-fix assembly, when data/ has its sources.
    if (fs::is_directory(data / "hotfix") && !fs::is_symlink(data / "hotfix")) {
        // A plain text file rather than an archive, and not counted in result.bundles.
        if (!writeAssembly((data / "hotfix").string(), (fs::path(outDir) / "hotfix" / "HotFix_Common.dll").string(),
                           error))
            return false;
    }

    const std::string manifestName = plan["manifestBundle"].get<std::string>();
    const std::string manifestPath = (fs::path(outDir) / manifestName).string();
    // Written after all the bundles, so a manifest is not produced when one of them fails.
    if (!writeBundle(manifestPath, {{"BundleManifest.json", manifest.dump(2)}}, error))
        return false;
    // The manifest counts as a bundle too. The count is added to what the caller passed in, not
    // reset.
    ++result.bundles;
    // Taken from the archive as written to disk, not from the JSON inside it.
    result.manifestMd5 = md5OfFile(manifestPath);
    return true;
}

} // namespace BundlePack

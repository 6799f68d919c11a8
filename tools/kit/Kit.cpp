/*
 * Turns the text sources below data/kit into the files of an output folder. Generate drives it: it
 * checks and empties the output folder, then lists the sources one extension at a time, hands each
 * text to a parser from the other headers and writes the results. Order matters in two places:
 * icon names are gathered before the canvases that refer to them, and figures before skins.txt
 * gives them names and folders. The helpers report failures by throwing KitError, which Generate
 * turns into its false result and message.
 */
#include "Kit.h"

#include "KitCanvas.h"
#include "KitFigures.h"
#include "KitIcons.h"
#include "KitMaps.h"
#include "KitObjects.h"
#include "KitSounds.h"
#include "KitText.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace Kit {

namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes, without newline translation. An empty file gives an empty string:
// streaming an empty buffer sets the fail bit of the string stream, which is not looked at.
std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw KitError(path.string() + ": cannot read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const fs::path& path, const std::string& bytes, Made& made)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out)
        throw KitError(path.string() + ": cannot write");
    ++made.files;
}

// Parses without exceptions, so that bad JSON comes back as a discarded value and the error can
// name the file.
nlohmann::json ReadJson(const fs::path& path)
{
    nlohmann::json json = nlohmann::json::parse(Read(path), nullptr, false);
    if (json.is_discarded())
        throw KitError(path.string() + ": not JSON");
    return json;
}

// Compares path element by element, so "data2" is not within "data" as it would be by string
// prefix. Equal paths count as within. Both must be resolved beforehand, as Generate does, since
// ".." or a link would be compared literally.
bool IsWithin(const fs::path& inner, const fs::path& outer)
{
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i)
        if (i == inner.end() || *i != *o)
            return false;
    return true;
}

// The source files below data/kit with `extension`, sorted, relative to it.
std::vector<fs::path> Sources(const fs::path& kit, const std::string& extension)
{
    std::vector<fs::path> files;
    std::error_code ec;
    // An error ends the loop through ec and is thrown after it, so a half-read folder does not
    // pass for a complete list.
    for (auto it = fs::recursive_directory_iterator(kit, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // Tested before the file type, because is_regular_file follows links. A link stops the run
        // whatever its extension.
        if (it->is_symlink(ec))
            throw KitError(it->path().string() + ": symbolic link; links in data are refused");
        if (it->is_regular_file(ec) && it->path().extension() == extension)
            files.push_back(fs::relative(it->path(), kit));
    }
    if (ec)
        throw KitError(kit.string() + ": " + ec.message());
    // Directory order is unspecified; sorting fixes the order of processing, and with it which of
    // two duplicates is reported.
    std::sort(files.begin(), files.end());
    return files;
}

// Where the kit writes the files of `folder`: the one-file folders
// ("Res/...") as they are, every other folder below bundles/.
bool OneFile(const std::string& folder) { return folder == "Res" || folder.rfind("Res/", 0) == 0; }

// For example, "Res/Hero" goes to out/Res/Hero and "ui/icons" to out/bundles/ui/icons.
fs::path Into(const fs::path& out, const std::string& folder)
{
    return OneFile(folder) ? out / folder : out / "bundles" / folder;
}

} // namespace

// The output is emptied before the sources are parsed, so a run that fails on a source leaves a
// partial folder behind. The count in made is added to, not reset, and then holds the files
// written up to the failure.
bool Generate(const std::string& dataDir, const std::string& outDir, Made& made, std::string& error)
{
    try {
        const fs::path data(dataDir);
        const fs::path kit = data / "kit";
        const fs::path out(outDir);
        std::error_code ec;
        const fs::path realData = fs::canonical(data, ec);
        if (ec)
            throw KitError(dataDir + ": " + ec.message());
        // The output need not exist yet, hence the weak form. Overlap is refused in both
        // directions, and before remove_all below, which would otherwise delete sources.
        const fs::path realOut = fs::weakly_canonical(out, ec);
        if (ec || IsWithin(realOut, realData) || IsWithin(realData, realOut))
            throw KitError(outDir + ": output folder overlaps " + dataDir);
        // Sources looks for links only among the entries below kit, so kit itself is tested here.
        if (fs::is_symlink(kit, ec) || !fs::is_directory(kit, ec))
            throw KitError(kit.string() + ": missing, or a link");
        fs::remove_all(out, ec);
        fs::create_directories(out, ec);
        if (ec)
            throw KitError(outDir + ": " + ec.message());

        std::set<std::string> icons;
        for (const fs::path& file : Sources(kit, ".icons")) {
            std::vector<std::string> into;
            // The call runs once, before the first pass of the loop, so into already holds the
            // file's folders when the body reads it. Names must be unique over all icons files,
            // whatever their folders, because buttons refer to an icon by name alone.
            for (const Icon& icon : IconsFromText(Read(kit / file), "data/kit/" + file.generic_string(), into)) {
                if (!icons.insert(icon.name).second)
                    throw KitError("data/kit/" + file.generic_string() + ": icon \"" + icon.name +
                                   "\" is made by another icons file too");
                if (into.empty())
                    into.push_back(file.parent_path().generic_string());
                const std::string png = EncodePng(icon);
                for (const std::string& folder : into)
                    Write(Into(out, folder) / (icon.name + ".png"), png, made);
            }
        }
        for (const fs::path& file : Sources(kit, ".outline")) {
            const std::string name = file.stem().string();
            const nlohmann::json canvas =
                CanvasFromOutline(Read(kit / file), "data/kit/" + file.generic_string(), name, icons);
            Write(out / "bundles" / file.parent_path() / (name + ".template"), canvas.dump(2) + "\n", made);
        }
        for (const fs::path& file : Sources(kit, ".objects"))
            for (const nlohmann::json& object :
                 ObjectsFromOutline(Read(kit / file), "data/kit/" + file.generic_string()))
                Write(out / "bundles" / file.parent_path() / (object["name"].get<std::string>() + ".template"),
                      object.dump(2) + "\n", made);
        // All figures are collected before any is written: a line of skins.txt may name a figure
        // of any file.
        std::map<std::string, Figure> figures;
        for (const fs::path& file : Sources(kit, ".figures"))
            for (Figure& figure : FiguresFromText(Read(kit / file), "data/kit/" + file.generic_string())) {
                // Copied first, because the figure is moved from in the call that also takes its
                // name.
                const std::string name = figure.name;
                if (!figures.emplace(name, std::move(figure)).second)
                    throw KitError("data/kit/" + file.generic_string() + ": figure \"" + name +
                                   "\" is made by another figures file too");
            }
        if (fs::exists(kit / "units" / "skins.txt", ec)) {
            std::set<std::string> used;
            std::set<std::string> written;
            for (const SkinEntry& skin : SkinsFromText(Read(kit / "units" / "skins.txt"), "data/kit/units/skins.txt")) {
                const auto it = figures.find(skin.figure);
                if (it == figures.end())
                    throw KitError(skin.where + ": no figure \"" + skin.figure + "\"");
                if (!written.insert(skin.folder + "/" + skin.name).second)
                    throw KitError(skin.where + ": \"" + skin.name + "\" of " + skin.folder + " is made twice");
                used.insert(skin.figure);
                const Figure copy = Renamed(it->second, skin.name);
                const fs::path folder = Into(out, skin.folder);
                // A one-file folder holds the skeleton file and its atlas
                // under the names the synchronous loader reads.
                const bool oneFile = OneFile(skin.folder);
                Write(folder / (skin.name + (oneFile ? ".skel.bytes" : "_SkeletonData.json")),
                      copy.skeleton.dump(1) + "\n", made);
                Write(folder / (skin.name + (oneFile ? "_Atlas.asset" : ".png")), copy.png, made);
            }
            for (const auto& [name, figure] : figures)
                if (used.count(name) == 0)
                    throw KitError("data/kit/units/skins.txt: figure \"" + name + "\" is given no name");
        } else if (!figures.empty()) {
            throw KitError("data/kit/units/skins.txt: missing; it names the skeletons made of the figures");
        }
        std::set<std::string> sounds;
        for (const fs::path& file : Sources(kit, ".sounds")) {
            const std::string where = "data/kit/" + file.generic_string();
            const SoundSet set = SoundsFromText(Read(kit / file), where);
            const std::vector<std::string> folders =
                set.folders.empty() ? std::vector<std::string>{file.parent_path().generic_string()} : set.folders;
            for (const std::string& folder : folders)
                for (const Sound& sound : set.sounds) {
                    // The key includes the folder, so the same sound name may be used in two
                    // folders, unlike an icon's.
                    if (!sounds.insert(folder + "/" + sound.name).second)
                        throw KitError(where + ": sound \"" + sound.name + "\" of " + folder +
                                       " is made by another sounds file too");
                    Write(out / "bundles" / folder / (sound.name + ".wav"), EncodeWav(sound), made);
                }
        }
        if (fs::exists(kit / "maps.txt", ec)) {
            for (const MapEntry& map : MapsFromText(Read(kit / "maps.txt"), "data/kit/maps.txt")) {
                // The level and grid templates are read from data's own bundles, not from kit;
                // only the completed level is written, under the same relative path.
                const fs::path folder = data / "bundles" / map.folder;
                const nlohmann::json level = CompleteLevel(map, ReadJson(folder / (map.level + ".template")),
                                                           ReadJson(folder / (map.grid + ".template")));
                Write(out / "bundles" / map.folder / (map.level + ".template"), level.dump(2) + "\n", made);
                if (!map.flags.empty())
                    for (const auto& [name, mesh] : FlagMeshes())
                        Write(out / "bundles" / map.folder / (name + ".mesh"), mesh.dump() + "\n", made);
            }
        }
        return true;
    } catch (const KitError& e) {
        error = e.what();
    } catch (const std::exception& e) {
        error = std::string("kit: ") + e.what();
    }
    return false;
}

} // namespace Kit

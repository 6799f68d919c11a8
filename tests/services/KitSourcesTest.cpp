// The kit generator's sources: what a canvas outline, an icons file and the
// map list make, and the faults each reports with its file and line.

#include "Kit.h"
#include "KitCanvas.h"
#include "KitFigures.h"
#include "KitIcons.h"
#include "KitMaps.h"
#include "KitObjects.h"
#include "KitSounds.h"
#include "KitText.h"

#include "engine/audio/AudioClip.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/SkeletonData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>

namespace {

// Runs make and returns the text of the KitError it throws, copied because the exception ends with
// the handler. Other exception types pass through and fail the test. Without an error the result
// is "(none)", which holds none of the expected fragments, so a missing error fails the comparison
// and shows up in its output.
std::string ErrorOf(const std::function<void()>& make)
{
    try {
        make();
    } catch (const Kit::KitError& e) {
        return e.what();
    }
    return "(none)";
}

TEST(KitCanvas, AnOutlineBecomesATemplateWithButtonIconSlots)
{
    // Two spaces of indentation make one level, so btn belongs to pnl while label and slot are
    // children of Top. The last two arguments are the name the top object must have and the icons
    // a button may ask for.
    const nlohmann::json canvas = Kit::CanvasFromOutline("# a comment\n"
                                                         "Top canvas stretch\n"
                                                         "  pnl panel anchor=1,1 at=-16,-16 size=100,50\n"
                                                         "    btn button icon=go\n"
                                                         "  label text text=\"a b\" align=4 hidden\n"
                                                         "  slot image layer=13\n",
                                                         "c.outline", "Top", {"go"});
    EXPECT_EQ(canvas["name"], "Top");
    EXPECT_EQ(canvas["layer"], 5);
    ASSERT_EQ(canvas["children"].size(), 3U);
    EXPECT_EQ(canvas["children"][2]["layer"], 13) << "a layer of its own instead of the UI layer";
    const nlohmann::json& pnl = canvas["children"][0];
    // The layout settings go into the first component: anchor=1,1 becomes anchorMin and
    // size=100,50 becomes sizeDelta, both stored as pairs of floating-point numbers.
    EXPECT_EQ(pnl["components"][0]["fields"]["anchorMin"], nlohmann::json::array({1.0, 1.0}));
    EXPECT_EQ(pnl["components"][0]["fields"]["sizeDelta"], nlohmann::json::array({100.0, 50.0}));
    const nlohmann::json& btn = pnl["children"][0];
    EXPECT_EQ(btn["components"][2]["type"], "Engine.Button");
    // The outline gives btn no child; icon=go adds one named Image to hold the picture.
    EXPECT_EQ(btn["children"][0]["name"], "Image");
    const nlohmann::json& label = canvas["children"][1];
    EXPECT_EQ(label["active"], false);
    // The quotation marks keep the space inside one setting and are themselves dropped from the
    // value.
    EXPECT_EQ(label["components"][1]["fields"]["text"], "a b");
    EXPECT_EQ(label["components"][1]["fields"]["alignment"], 4);
}

TEST(KitCanvas, FaultsNameTheirLine)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"Top canvas\n\tpnl panel\n", "c.outline:2: a tab"},
        {"Top canvas\n   pnl panel\n", "c.outline:2: indented by 3 spaces"},
        {"Top canvas\n    pnl panel\n", "c.outline:2: indented deeper"},
        {"Top canvas\n  pnl box\n", "c.outline:2: \"box\" is no kind"},
        {"Top canvas\n  pnl panel at=1\n", "c.outline:2: \"1\" is not a pair"},
        {"Top canvas\n  pnl panel fontSize=3\n", "c.outline:2: \"fontSize=3\" is no setting of a panel"},
        {"Top canvas\n  b button\n", "c.outline:2: button \"b\" names no icon="},
        {"Top canvas\n  b button icon=stop\n", "c.outline:2: icon \"stop\" is not among"},
        {"Top canvas\n  p panel\n  p panel\n", "c.outline:3: a second child \"p\" of \"Top\""},
        {"Top canvas\nOther canvas\n", "c.outline:2: a second top object"},
        {"Other canvas\n", "c.outline:1: the top object must be \"Top\""},
        {"Top canvas\n  t text text=\"open\n", "c.outline:2: a quotation is not closed"},
        {"Top canvas\n  t text align=9\n", "c.outline:2: align=9 is not 0 to 8"},
        {"Top canvas\n  p panel layer=32\n", "c.outline:2: layer=32 is not 0 to 31"},
        {"# nothing\n", "c.outline: no objects"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string error = ErrorOf([&] { (void)Kit::CanvasFromOutline(c.text, "c.outline", "Top", {"go"}); });
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(KitIcons, ShapesPaintInOrderWithSmoothedEdgesAndDecodeAsPainted)
{
    // A rect takes x, y, width, height and a colour, with optional alpha digits at the end. Later
    // shapes are painted over earlier ones, so the blue and the green both mix with the red that
    // fills the icon.
    const std::vector<Kit::Icon> icons = Kit::IconsFromText("icon sign 8 4\n"
                                                            "  rect 0 0 8 4 #ff0000\n"
                                                            "  rect 2 0 2 4 #0000ff80\n"
                                                            "  rect 6.5 0 1 4 #00ff00\n",
                                                            "i.icons");
    ASSERT_EQ(icons.size(), 1U);
    const Kit::Icon& icon = icons[0];
    // Pixels are stored row by row, eight to a row and four bytes each: pixel (2, 1) starts at
    // byte (1 * 8 + 2) * 4 = 40. The bytes are returned as ints so that a failed comparison prints
    // numbers instead of characters.
    const auto pixel = [&](int x, int y) {
        const std::uint8_t* p = &icon.rgba[(static_cast<std::size_t>(y) * 8 + x) * 4];
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(pixel(0, 0), (std::array<int, 4>{255, 0, 0, 255}));
    // Half-clear blue over red.
    EXPECT_EQ(pixel(2, 1), (std::array<int, 4>{127, 0, 128, 255}));
    // Green covers half of pixels 6 and 7.
    EXPECT_EQ(pixel(6, 3), (std::array<int, 4>{128, 128, 0, 255}));
    // The green rect runs from x 6.5 to 7.5, the right half of pixel 6 and the left half of pixel
    // 7. Half of 255 is 127.5, which rounds to 128 in both channels of both pixels.
    EXPECT_EQ(pixel(7, 3), (std::array<int, 4>{128, 128, 0, 255}));

    const std::string png = Kit::EncodePng(icon);
    EXPECT_EQ(png, Kit::EncodePng(icon)) << "the same bytes every time";
    const std::shared_ptr<Engine::Texture> texture = Engine::Texture::FromEncoded("sign", png);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 8);
    EXPECT_EQ(texture->height(), 4);
    // The texture's rows run bottom to top.
    const Engine::Color32 c = texture->getPixel(2, 3 - 1);
    EXPECT_EQ(c.r, 127);
    EXPECT_EQ(c.b, 128);
}

TEST(KitIcons, FaultsNameTheirLine)
{
    struct Case {
        const char* text;
        const char* error;
    };
    // An indented line is a shape and needs an icon above it, exactly one step out; that is why
    // both the first and the last case fail with the same message. A line that isn't indented has
    // to start an icon. Names become file names, so one with a path in it is refused, and a
    // repeated name is refused because both icons would go to the same file.
    const Case cases[] = {
        {"  rect 0 0 1 1 #ffffff\n", "i.icons:1: a shape belongs one step below its icon"},
        {"circle 1 2 3 #ffffff\n", "i.icons:1: expected \"icon <name> <width> <height>\""},
        {"icon a 0 8\n", "i.icons:1: an icon is 1 to 512 pixels"},
        {"icon a 8 8\nicon a 8 8\n", "i.icons:2: a second icon \"a\""},
        {"icon ../a 8 8\n", "i.icons:1: \"../a\" is no plain file name"},
        {"icon a 8 8\n  star 1 2 3 #ffffff\n", "i.icons:2: \"star\" is no shape"},
        {"icon a 8 8\n  circle 1 2 #ffffff\n", "i.icons:2: circle takes 3 numbers and a colour"},
        {"icon a 8 8\n  circle 1 2 x #ffffff\n", "i.icons:2: \"x\" is not a number"},
        {"icon a 8 8\n  circle 1 2 3 ffffff\n", "i.icons:2: \"ffffff\" is not a colour"},
        {"icon a 8 8\n    circle 1 2 3 #ffffff\n", "i.icons:2: a shape belongs one step below its icon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string error = ErrorOf([&] { (void)Kit::IconsFromText(c.text, "i.icons"); });
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// An "into" first line sends a file's icons to other folders, a one-file
// folder below Res/ among them; elsewhere, or where it is not read, it is a fault.
TEST(KitIcons, IntoNamesTheFoldersOfTheIcons)
{
    std::vector<std::string> into;
    const std::vector<Kit::Icon> icons =
        Kit::IconsFromText("into images/card Res/image/card\nicon 1001 8 8\n  rect 0 0 8 8 #ffffff\n", "i.icons", into);
    ASSERT_EQ(icons.size(), 1U);
    EXPECT_EQ(into, (std::vector<std::string>{"images/card", "Res/image/card"}));
    (void)Kit::IconsFromText("icon a 8 8\n", "i.icons", into);
    // The call above reused the vector that still held two folders. It has to come back empty, so
    // the list is replaced on every call and a file without the line doesn't inherit the folders
    // of the one before.
    EXPECT_TRUE(into.empty());
    const std::pair<const char*, const char*> faults[] = {
        {"icon a 8 8\ninto images/card\n", "i.icons:2: \"into\" belongs on the first line"},
        {"into\n", "i.icons:1: \"into\" names at least one folder"},
        {"into ../up\n", "i.icons:1: \"../up\" is no folder of the kit's output"},
        {"into /abs\n", "is no folder of the kit's output"},
    };
    for (const auto& [source, expected] : faults) {
        SCOPED_TRACE(source);
        const char* text = source; // a plain local: lambdas capture no structured binding before clang 16
        const std::string error = ErrorOf([&] { (void)Kit::IconsFromText(text, "i.icons", into); });
        EXPECT_NE(error.find(expected), std::string::npos) << error;
    }
    // The form without a folder list can't hand the folders back, so it refuses the line instead
    // of dropping it without a word.
    EXPECT_NE(ErrorOf([] { (void)Kit::IconsFromText("into images/card\n", "i.icons"); }).find("\"into\" is not read"),
              std::string::npos);
}

// The generator writes a skeleton of a one-file folder (Res/...) as the
// synchronous loader reads it, and the icons of an "into" line into every
// folder named; the same sources make the same bytes.
TEST(KitGenerate, OneFileFoldersAndTheSameBytesFromTheSameSources)
{
    namespace fs = std::filesystem;
    // The random number gives each run of the test its own folder, so that two runs at the same
    // time don't read or delete each other's files.
    const fs::path root = fs::temp_directory_path() / ("kit-generate-" + std::to_string(std::random_device{}()));
    // Writes one source file below data/ and creates the folders it needs. The stream is a
    // temporary that closes at the end of the statement, so the text is on disk before Generate
    // reads it.
    const auto write = [&](const fs::path& file, const std::string& text) {
        fs::create_directories((root / "data" / file).parent_path());
        std::ofstream(root / "data" / file) << text;
    };
    write("kit/units/keep.figures",
          "figure keep 20 20 still\n  bone body root 0 0\n  part p body 0 5 10 10\n"
          "    rect 0 0 10 10 team\n  part h body 0 5 4 4 hidden\n    rect 0 0 4 4 #ffffff\n"
          "  state 0 #808080 h\n");
    // Each line holds an output name, a figure and a folder, so one figure serves two outputs
    // here. The folder decides the form: Res/spine gets Keep.skel.bytes and Keep_Atlas.asset,
    // while ani/soldiers/ gets a JSON file and a PNG below bundles/.
    write("kit/units/skins.txt", "Keep keep Res/spine\nkeep_unit keep ani/soldiers\n");
    write("kit/images/card/cards.icons", "into images/card Res/image/card\nicon 7 4 4\n  rect 0 0 4 4 #ff0000\n");
    // Reads a whole output folder into a map from relative path to content, so two runs can be
    // compared with one ==. Files are opened as binary to keep their bytes unchanged, and the
    // paths use forward slashes on every platform to match the names expected below.
    const auto files = [](const fs::path& folder) {
        std::map<std::string, std::string> all;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file()) {
                std::ifstream in(entry.path(), std::ios::binary);
                std::ostringstream bytes;
                bytes << in.rdbuf();
                all[fs::relative(entry.path(), folder).generic_string()] = bytes.str();
            }
        return all;
    };
    std::map<std::string, std::string> made[2];
    // Each run writes to an empty folder of its own; in a shared one, files left by the first run
    // could stand in for files the second failed to write.
    for (int run = 0; run < 2; ++run) {
        Kit::Made count;
        std::string error;
        const fs::path out = root / ("out" + std::to_string(run));
        ASSERT_TRUE(Kit::Generate((root / "data").string(), out.string(), count, error)) << error;
        made[run] = files(out);
    }
    // The outputs are in memory by now, so the folder can go before the checks, and a failed check
    // leaves nothing behind. With the error_code form a failed removal is ignored instead of
    // throwing.
    std::error_code ignored;
    fs::remove_all(root, ignored);
    for (const char* file :
         {"Res/spine/Keep.skel.bytes", "Res/spine/Keep_Atlas.asset", "bundles/ani/soldiers/keep_unit_SkeletonData.json",
          "bundles/ani/soldiers/keep_unit.png", "bundles/images/card/7.png", "Res/image/card/7.png"})
        EXPECT_EQ(made[0].count(file), 1U) << file;
    // Two skin lines with two files each and one icon in two folders make six; the count also
    // catches extra files that the list above wouldn't notice.
    EXPECT_EQ(made[0].size(), 6U);
    EXPECT_EQ(made[0], made[1]);
    EXPECT_EQ(made[0]["Res/image/card/7.png"], made[0]["bundles/images/card/7.png"]);
    const auto data = Engine::SkeletonData::parse(made[0]["Res/spine/Keep.skel.bytes"], "Keep", 0.01F);
    ASSERT_NE(data, nullptr);
    // The state line of the figure adds this animation, so finding it shows that states survive
    // the way through the generated file.
    EXPECT_TRUE(data->hasAnimation("0"));
    EXPECT_NE(Engine::Texture::FromEncoded("Keep", made[0]["Res/spine/Keep_Atlas.asset"]), nullptr);
}

// The grid both map tests use: centred on (3, 0, -2), 20 wide and 12 deep. The sizes expected
// below derive from these numbers.
const char* kGrid = R"({"name": "AStar", "position": [3, 0, -2],
    "components": [{"type": "Terrain", "fields": {"gridWorldSize": [20, 12], "nodeRadius": 0.5}}]})";

TEST(KitMaps, ALevelGetsItsGroundAndBoxesSizedToItsGrid)
{
    // A line names the data path, the level template, the grid template and the follow area as
    // width x depth. The templates themselves are passed to CompleteLevel separately, as parsed
    // JSON.
    const std::vector<Kit::MapEntry> maps = Kit::MapsFromText("battle/map MapLevel3 AStarMap3 follow=10x6\n", "m.txt");
    ASSERT_EQ(maps.size(), 1U);
    const nlohmann::json level = Kit::CompleteLevel(
        maps[0],
        nlohmann::json::parse(
            R"({"name": "MapLevel3", "children": [{"name": "River"}, {"name": "Ground", "active": true}]})"),
        nlohmann::json::parse(kGrid));
    // The level starts with River and Ground. Ground is completed where it stands and keeps index
    // 1, and CameraView, CameraFollowRect and FogOfWar are appended behind it, which makes five.
    ASSERT_EQ(level["children"].size(), 5U);
    const nlohmann::json& ground = level["children"][1];
    EXPECT_EQ(ground["name"], "Ground");
    EXPECT_EQ(ground["active"], true) << "the level's own settings stay";
    EXPECT_EQ(ground["layer"], 9);
    EXPECT_EQ(ground["position"], nlohmann::json::array({3.0, 0, -2.0}));
    EXPECT_EQ(ground["scale"], nlohmann::json::array({20.0, 1, 12.0}));
    EXPECT_EQ(ground["components"][0]["fields"]["mesh"], "Plane");
    EXPECT_EQ(ground["components"][1]["type"], "Engine.BoxCollider");
    const nlohmann::json& view = level["children"][2];
    EXPECT_EQ(view["name"], "CameraView");
    EXPECT_EQ(view["scale"], nlohmann::json::array({20.0, 1, 12.0}));
    EXPECT_EQ(view["components"][1]["type"], "HotFix_Common.MiniMapCameraSize");
    // FogX and FogY are four times the grid's size: 20 * 4 = 80 and 12 * 4 = 48. The whole fields
    // object is compared, so a field too many fails as well.
    EXPECT_EQ(view["components"][1]["fields"], (nlohmann::json{{"CameraSize", 6.0}, {"FogX", 80}, {"FogY", 48}}));
    const nlohmann::json& follow = level["children"][3];
    EXPECT_EQ(follow["name"], "CameraFollowRect");
    EXPECT_EQ(follow["position"], nlohmann::json::array({3.0, 0, -2.0}));
    // The follow box shares the grid's position but takes its size from follow=10x6, not from the
    // grid.
    EXPECT_EQ(follow["scale"], nlohmann::json::array({10.0, 1, 6.0}));
    const nlohmann::json& fog = level["children"][4];
    EXPECT_EQ(fog["name"], "FogOfWar");
    EXPECT_EQ(fog["components"][0]["type"], "HotFix_Common.FogWar");
    EXPECT_EQ(fog["components"][1]["type"], "HotFix_Common.OnGraphicQualityChanged_FogWar");
}

TEST(KitMaps, FaultsNameTheirMap)
{
    // Parses a single line and returns a copy of its entry, since the vector it comes from ends
    // with the call.
    const auto entry = [](const char* line) { return Kit::MapsFromText(line, "m.txt").at(0); };
    const nlohmann::json level = nlohmann::json::parse(R"({"name": "L"})");
    const nlohmann::json grid = nlohmann::json::parse(kGrid);
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* error;
    };
    // The first four cases fail while the list is read; the rest pass that stage and fail in
    // CompleteLevel, where the message names the map or the grid template instead of a line. A
    // follow width of 30 exceeds the grid's 20. A level that already has a CameraView is refused,
    // because the generated box would be a second child of that name.
    const Case cases[] = {
        {"no follow area", [&] { (void)entry("battle/map L G\n"); }, "m.txt:1: expected"},
        {"no follow setting", [&] { (void)entry("battle/map L G ground=#ffffff\n"); }, "m.txt:1: a map needs follow="},
        {"a bad follow area", [&] { (void)entry("battle/map L G follow=10\n"); }, "is not follow=<width>x<depth>"},
        {"a path out of data", [&] { (void)entry("../x L G follow=1x1\n"); }, "is no plain name below data/bundles"},
        {"a follow area beyond the grid",
         [&] { (void)Kit::CompleteLevel(entry("battle/map L G follow=30x6\n"), level, grid); },
         "map L: the follow area is larger than the grid"},
        {"a grid without a Terrain",
         [&] {
             (void)Kit::CompleteLevel(entry("battle/map L G follow=1x1\n"), level,
                                      nlohmann::json::parse(R"({"name": "G"})"));
         },
         "grid template G has no Terrain"},
        {"a level with its own box",
         [&] {
             (void)Kit::CompleteLevel(entry("battle/map L G follow=1x1\n"),
                                      nlohmann::json::parse(R"({"name": "L", "children": [{"name": "CameraView"}]})"),
                                      grid);
         },
         "the level has its own \"CameraView\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = ErrorOf(c.make);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(KitFigures, AFigureBecomesASkeletonWithSideSkinsEveryAnimationAndItsLight)
{
    // A bone names its parent, which has to be declared above it, and its offset. A part names its
    // bone, centre and size, and its shapes count y downwards from its top edge, so the side
    // colour fills the upper 15 of 30 rows and white the lower.
    const std::vector<Kit::Figure> figures = Kit::FiguresFromText("figure man 40 60 walk\n"
                                                                  "  bone body root 0 20\n"
                                                                  "  bone hand body 10 10\n"
                                                                  "  bone guang-1 hand 0 -5\n"
                                                                  "  part torso body 0 0 200 30\n"
                                                                  "    rect 0 0 200 15 team\n"
                                                                  "    rect 0 15 200 15 #ffffff\n"
                                                                  "  light\n",
                                                                  "f.figures");
    // The light line makes a second figure, named after the first with "-light", and so one figure
    // block returns two results.
    ASSERT_EQ(figures.size(), 2U);
    const nlohmann::json& man = figures[0].skeleton;
    EXPECT_EQ(man["atlas"]["texture"], "man.png");
    for (const char* skin : {"default", "blue", "red", "purple"})
        EXPECT_TRUE(man["skins"].contains(skin)) << skin;
    // A skin leads from slot to attachment to atlas region. Parts painted with the team colour get
    // one region for each side, with the side's name as the ending.
    EXPECT_EQ(man["skins"]["red"]["torso"]["torso"]["region"], "torso-red");
    for (const std::string& animation : Kit::kAnimations)
        EXPECT_TRUE(man["animations"].contains(animation)) << animation;
    EXPECT_EQ(figures[1].name, "man-light");
    EXPECT_TRUE(figures[1].skeleton["animations"].contains("guang-1"));
    // The side colour is painted into each side's region, the part's top half
    // in the region's upper rows (texture rows run bottom to top).
    const auto atlas = Engine::Texture::FromEncoded("man", figures[0].png);
    ASSERT_NE(atlas, nullptr);
    const nlohmann::json& blue = man["atlas"]["regions"]["torso-blue"];
    const nlohmann::json& red = man["atlas"]["regions"]["torso-red"];
    // A region is stored as x, y and size, with y counted from the bottom. Row 25 of 30 from the
    // bottom is therefore in the upper half, where the side colour is, and ten pixels in keeps
    // clear of the left edge.
    const Engine::Color32 b = atlas->getPixel(blue[0].get<int>() + 10, blue[1].get<int>() + 25);
    const Engine::Color32 r = atlas->getPixel(red[0].get<int>() + 10, red[1].get<int>() + 25);
    EXPECT_EQ((std::array<int, 3>{b.r, b.g, b.b}), (std::array<int, 3>{0x2f, 0x6f, 0xe0}));
    EXPECT_EQ((std::array<int, 3>{r.r, r.g, r.b}), (std::array<int, 3>{0xe0, 0x39, 0x2f}));
    // The picture's file name is written inside the skeleton, so renaming a figure has to change
    // it there too, or the skeleton would still ask for man.png.
    EXPECT_EQ(Kit::Renamed(figures[0], "other").skeleton["atlas"]["texture"], "other.png");
}

// A figure may lengthen an animation (its keys stretched with it) and name
// events the skill views listen for.
TEST(KitFigures, AnimationsTakeTheirLengthAndEvents)
{
    // An event line holds the animation, the time in seconds, the event's name and an optional
    // number. The length of skill0 doubles from its default of 0.8 s to 1.6 s, while attack1 keeps
    // its default.
    const std::vector<Kit::Figure> figures = Kit::FiguresFromText("figure beast 40 60 walk\n"
                                                                  "  bone body root 0 20\n"
                                                                  "  bone arm body 10 10\n"
                                                                  "  part torso body 0 0 20 30\n"
                                                                  "    rect 0 0 20 30 team\n"
                                                                  "  length skill0 1.6\n"
                                                                  "  event skill0 0.957 loop\n"
                                                                  "  event attack1 0.12 loop 1\n"
                                                                  "  event attack1 0.2 loop 2\n",
                                                                  "f.figures");
    ASSERT_EQ(figures.size(), 1U);
    const nlohmann::json& a = figures[0].skeleton["animations"];
    EXPECT_DOUBLE_EQ(a["skill0"]["duration"].get<double>(), 1.6);
    // The arm's keys at 0.3 and 0.8 of the 0.8 s animation, twice as late.
    EXPECT_DOUBLE_EQ(a["skill0"]["bones"]["arm"]["rotate"][1][0].get<double>(), 0.6);
    EXPECT_DOUBLE_EQ(a["skill0"]["bones"]["arm"]["rotate"].back()[0].get<double>(), 1.6);
    // The event time 0.957 is kept as written and not stretched with the keys; the number left out
    // becomes 0.
    EXPECT_EQ(a["skill0"]["events"], nlohmann::json::parse(R"([[0.957, "loop", 0]])"));
    EXPECT_EQ(a["attack1"]["events"], nlohmann::json::parse(R"([[0.12, "loop", 1], [0.2, "loop", 2]])"));
    EXPECT_DOUBLE_EQ(a["attack1"]["duration"].get<double>(), 0.8);
    // An animation without events has no events entry at all, not an empty list.
    EXPECT_FALSE(a["stand"].contains("events"));
    // Besides its place in an animation, an event's name is declared once in a table for the whole
    // skeleton.
    EXPECT_TRUE(figures[0].skeleton["events"].contains("loop"));
    // The engine reads it back with its events.
    const auto data = Engine::SkeletonData::parse(figures[0].skeleton.dump(), "beast", 0.01F);
    ASSERT_NE(data, nullptr);
    const Engine::Animation* skill0 = data->findAnimation("skill0");
    ASSERT_NE(skill0, nullptr);
    EXPECT_FLOAT_EQ(skill0->duration, 1.6F);
    ASSERT_EQ(skill0->events.size(), 1U);
}

// A figure's states: further animations that stand tinted and show only
// the hidden parts they name (the others emptied), which the setup pose
// does not draw; the engine reads them back.
TEST(KitFigures, StatesTintTheFigureAndShowTheirHiddenParts)
{
    // A state line gives the animation's name, a tint and the hidden parts it shows. The two
    // states show one hidden part each, so every check on one has its opposite in the other.
    const std::vector<Kit::Figure> figures = Kit::FiguresFromText("figure keep 40 60 still\n"
                                                                  "  bone body root 0 0\n"
                                                                  "  bone flag body 0 40\n"
                                                                  "  part wall body 0 20 20 40\n"
                                                                  "    rect 0 0 20 40 #a0a0a0\n"
                                                                  "  part lock body 0 5 6 6 hidden\n"
                                                                  "    rect 0 0 6 6 #c8a040\n"
                                                                  "  part banner flag 0 5 6 10 hidden\n"
                                                                  "    rect 0 0 6 10 team\n"
                                                                  "  state 0 #808080 lock\n"
                                                                  "  state 1 #ffffff banner\n",
                                                                  "f.figures");
    ASSERT_EQ(figures.size(), 1U);
    const nlohmann::json& keep = figures[0].skeleton;
    // The setup pose draws wall only. A hidden part keeps its slot, with an empty attachment, so
    // that a state has a slot to fill.
    EXPECT_EQ(keep["slots"][0]["attachment"], "wall");
    EXPECT_EQ(keep["slots"][1]["attachment"], "");
    EXPECT_EQ(keep["slots"][2]["attachment"], "");
    // Being hidden doesn't change how a part is painted: the banner still gets its region for each
    // side.
    EXPECT_EQ(keep["skins"]["red"]["banner"]["banner"]["region"], "banner-red");
    const nlohmann::json& locked = keep["animations"]["0"];
    EXPECT_DOUBLE_EQ(locked["duration"].get<double>(), 1.0);
    // A state sets each hidden part at time 0, to its own name to show it or to null to empty it.
    EXPECT_EQ(locked["slots"]["lock"]["attachment"], nlohmann::json::parse(R"([[0, "lock"]])"));
    EXPECT_EQ(locked["slots"]["banner"]["attachment"], nlohmann::json::parse("[[0, null]]"));
    // The first element of a colour key is its time, so index 1 is the first channel of the tint:
    // 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(locked["slots"]["wall"]["color"][0][1].get<double>(), 128.0 / 255.0, 1e-9);
    EXPECT_FALSE(locked["slots"]["wall"].contains("attachment"));
    const nlohmann::json& open = keep["animations"]["1"];
    EXPECT_EQ(open["slots"]["lock"]["attachment"], nlohmann::json::parse("[[0, null]]"));
    EXPECT_EQ(open["slots"]["banner"]["attachment"], nlohmann::json::parse(R"([[0, "banner"]])"));
    EXPECT_TRUE(open["bones"].contains("flag")); // the banner waves
    // States are added to the standard animations and don't replace them, even for a figure that
    // stands still.
    for (const std::string& animation : Kit::kAnimations)
        EXPECT_TRUE(keep["animations"].contains(animation)) << animation;
    const auto data = Engine::SkeletonData::parse(keep.dump(), "keep", 0.01F);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasAnimation("0"));
    EXPECT_TRUE(data->hasAnimation("1"));

    struct Case {
        const char* text;
        const char* error;
    };
    const char* figure = "figure a 40 60 still\n  bone body root 0 0\n  part p body 0 0 4 4\n"
                         "  part h body 0 0 4 4 hidden\n";
    // Both an unknown part and a part that is drawn already, such as p, get the same message,
    // since a state may name hidden parts only. A state's name must be new among the standard
    // animations and the states above it alike.
    const Case cases[] = {
        {"  state stand #ffffff\n", "f.figures:5: \"stand\" is an animation of the figure already"},
        {"  state 0 #ffffff\n  state 0 #808080\n", "f.figures:6: \"0\" is an animation of the figure already"},
        {"  state 0 #ffffff p\n", "f.figures:5: \"p\" is no hidden part above"},
        {"  state 0 #ffffff x\n", "f.figures:5: \"x\" is no hidden part above"},
        {"  state 0 white\n", "f.figures:5: \"white\" is not a colour"},
        {"  state 0\n", "f.figures:5: expected \"state <animation> <tint>"},
        {"  part q body 0 0 4 4 shown\n", "f.figures:5: expected \"part <name> <bone> <cx> <cy> <w> <h> [hidden]\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string error =
            ErrorOf([&] { (void)Kit::FiguresFromText(figure + std::string(c.text), "f.figures"); });
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(KitFigures, FaultsNameTheirLine)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"figure a 40 60 swim\n", "f.figures:1: \"swim\" is not walk"},
        {"figure a 40 60 walk\n  bone arm body 0 0\n", "f.figures:2: parent \"body\" is no earlier bone"},
        {"figure a 40 60 walk\n  bone body root 0 0\n  part p arm 0 0 4 4\n",
         "f.figures:3: bone \"arm\" is not declared"},
        {"figure a 40 60 walk\n  bone body root 0 0\n  light\n", "f.figures:3: a figure with a light needs"},
        {"figure a 40 60 walk\n  bone body root 0 0\n", "f.figures:1: figure \"a\" has no parts"},
        {"figure a 40 60 walk\n  bone body root 0 0\n  part p body 0 0 4 4\n    blob 1 #ffffff\n",
         "\"blob\" is no shape"},
        {"figure a 40 60 walk\n  length dance 1\n", "f.figures:2: \"dance\" is no animation"},
        {"figure a 40 60 walk\n  length skill0 0\n", "f.figures:2: an animation lasts more than 0.05"},
        {"figure a 40 60 walk\n  event skill0 0.5\n", "f.figures:2: expected \"event"},
        {"figure a 40 60 walk\n  event skill0 -1 loop\n", "f.figures:2: an event lies 0 to 10"},
        // An animation's events come in time order and within its length,
        // the length given before or after them (the default one otherwise).
        {"figure a 40 60 walk\n  bone body root 0 0\n  part p body 0 0 4 4\n  event attack1 0.4 loop 1\n"
         "  event attack1 0.2 loop 2\n",
         "f.figures:5: the event at 0.2 s of \"attack1\" comes before the one above it"},
        {"figure a 40 60 walk\n  bone body root 0 0\n  part p body 0 0 4 4\n  event hit 0.5 loop\n",
         "f.figures:4: the event at 0.5 s lies beyond the 0.3 s of \"hit\""},
        {"figure a 40 60 walk\n  bone body root 0 0\n  part p body 0 0 4 4\n  event skill0 1.2 loop\n"
         "  length skill0 1\n",
         "f.figures:4: the event at 1.2 s lies beyond the 1 s of \"skill0\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string error = ErrorOf([&] { (void)Kit::FiguresFromText(c.text, "f.figures"); });
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // Events at one time, and an event moved inside a length given after it, are fine.
    EXPECT_NO_THROW((void)Kit::FiguresFromText("figure a 40 60 walk\n  bone body root 0 0\n  part p body 0 0 4 4\n"
                                               "  event skill0 1.2 loop\n  event skill0 1.2 hit\n"
                                               "  length skill0 1.6\n",
                                               "f.figures"));
    // A skin line needs all three of its fields, and its folder may not lead out of the output.
    EXPECT_NE(ErrorOf([] { (void)Kit::SkinsFromText("a b\n", "s.txt"); }).find("s.txt:1: expected"), std::string::npos);
    EXPECT_NE(ErrorOf([] { (void)Kit::SkinsFromText("a b ../up\n", "s.txt"); }).find("no folder below"),
              std::string::npos);
}

TEST(KitObjects, AnOutlineBecomesTemplatesWithMeshesUiAndSceneScripts)
{
    // Lines that aren't indented each start a template of their own, here unit, Other and Range.
    // Settings add components to the object on their line, in the order the checks below expect.
    const std::vector<nlohmann::json> made =
        Kit::ObjectsFromOutline("unit script=UnitView\n"
                                "  Canvas canvas size=1,0.2 at=0,1.5,0\n"
                                "    sliderHp slider value=1 color=#ff0000\n"
                                "  MiniMapBox mesh=Quad color=#ffffff scale=2,2,2 hidden\n"
                                "Other\n"
                                "Range decal=2,3 color=#ff000080\n"
                                "  Line line=0.1 color=#00ff00 script=PlaceCardLineView\n",
                                "o.objects");
    ASSERT_EQ(made.size(), 3U);
    const nlohmann::json& unit = made[0];
    // A script= name is given without its namespace, and the generator puts HotFix_Common. in
    // front of it.
    EXPECT_EQ(unit["components"][0]["type"], "HotFix_Common.UnitView");
    const nlohmann::json& canvas = unit["children"][0];
    EXPECT_EQ(canvas["position"], nlohmann::json::array({0.0, 1.5, 0.0}));
    EXPECT_EQ(canvas["components"][1]["fields"]["renderMode"], 2);
    const nlohmann::json& slider = canvas["children"][0];
    EXPECT_EQ(slider["components"][1]["type"], "Engine.Slider");
    // The outline names no child here; a slider brings its own Fill.
    EXPECT_EQ(slider["children"][0]["name"], "Fill");
    const nlohmann::json& box = unit["children"][1];
    EXPECT_EQ(box["active"], false);
    EXPECT_EQ(box["components"][0]["fields"]["mesh"], "Quad");
    EXPECT_EQ(made[1]["name"], "Other");
    // A ground decal and a world-space line, in the object's colour.
    const nlohmann::json& decal = made[2]["components"][0];
    EXPECT_EQ(decal["type"], "Engine.DecalProjector");
    EXPECT_EQ(decal["fields"]["size"], nlohmann::json::array({2.0, 3.0}));
    // The alpha digits 80 are 128 of 255; the tolerance leaves room for a rounded value.
    EXPECT_NEAR(decal["fields"]["color"][3].get<double>(), 128.0 / 255.0, 1e-3);
    const nlohmann::json& line = made[2]["children"][0]["components"];
    EXPECT_EQ(line[0]["type"], "Engine.LineRenderer");
    EXPECT_EQ(line[0]["fields"]["startWidth"], 0.1);
    EXPECT_EQ(line[0]["fields"]["useWorldSpace"], true);
    // A gradient key is a time followed by red, green, blue and alpha. The colour has no alpha
    // digits, so it is opaque.
    EXPECT_EQ(line[0]["fields"]["colorGradient"][0], nlohmann::json::array({0.0, 0.0, 1.0, 0.0, 1.0}));
    EXPECT_EQ(line[1]["type"], "HotFix_Common.PlaceCardLineView");
}

TEST(KitObjects, ALineTakesItsSortingOrder)
{
    const std::vector<nlohmann::json> made =
        Kit::ObjectsFromOutline("Beam line=0.14 color=#ff5a30 order=4100 script=LaserBeamEffect\n", "o.objects");
    ASSERT_EQ(made.size(), 1U);
    const nlohmann::json& components = made[0]["components"];
    EXPECT_EQ(components[0]["type"], "Engine.LineRenderer");
    EXPECT_EQ(components[0]["fields"]["sortingOrder"], 4100);
    EXPECT_EQ(components[1]["type"], "HotFix_Common.LaserBeamEffect");
}

// A burst of particles that fades out, and the AnimationPlay that starts it.
TEST(KitObjects, BurstsAndTheirPlayer)
{
    // The burst numbers are count, lifetime, speed, size and radius, in that order. The value of
    // plays= is a list split at commas, and the checks expect its two paths, Sparks and ".", to be
    // stored just as written.
    const std::vector<nlohmann::json> made = Kit::ObjectsFromOutline(
        "Strike plays=Sparks,.\n"
        "  Sparks burst=40,0.7,4.5,0.1,0.3 color=#ff5030e0 script=ParticleSystemAutoSortingOrder\n",
        "o.objects");
    ASSERT_EQ(made.size(), 1U);
    const nlohmann::json& play = made[0]["components"][0];
    EXPECT_EQ(play["type"], "HotFix_Common.AnimationPlay");
    EXPECT_EQ(play["fields"]["particleSystems"], nlohmann::json::parse(R"(["Sparks", "."])"));
    const nlohmann::json& sparks = made[0]["children"][0]["components"];
    ASSERT_EQ(sparks.size(), 2U) << "no mesh: the colour is the particles'";
    EXPECT_EQ(sparks[0]["type"], "Engine.ParticleSystem");
    const nlohmann::json& f = sparks[0]["fields"];
    // One burst of 40 particles at time 0.
    EXPECT_EQ(f["emission"]["bursts"], nlohmann::json::parse("[[0, 40]]"));
    EXPECT_DOUBLE_EQ(f["main"]["startLifetime"].get<double>(), 0.7);
    EXPECT_DOUBLE_EQ(f["main"]["startSpeed"].get<double>(), 4.5);
    EXPECT_DOUBLE_EQ(f["shape"]["radius"].get<double>(), 0.3);
    // The particles don't start by themselves when the object appears, as the AnimationPlay on the
    // parent is there to start them.
    EXPECT_EQ(f["main"]["playOnAwake"], false);
    EXPECT_EQ(f["main"]["startColor"].size(), 4U);
    EXPECT_EQ(f["colorOverLifetime"]["color"]["gradient"].back()[4], 0) << "fades out";
    EXPECT_EQ(sparks[1]["type"], "HotFix_Common.ParticleSystemAutoSortingOrder");
    // The engine's particle system takes the fields.
    Engine::ParticleSystem reader;
    // The JSON checks only show what was written; this shows that the engine accepts those field
    // names and types.
    EXPECT_NO_THROW(reader.deserialize(f));
    EXPECT_EQ(reader.emission.bursts.size(), 1U);
}

// A component by its registered name as it stands, its fields set on the line.
TEST(KitObjects, AComponentTakesItsNameAsItStandsAndItsFields)
{
    // Unlike script=, component= adds no namespace, so the name may contain a dot, as
    // Engine.Camera does. A setting written as component, dot, field goes to the component of that
    // name on the same line, and its value is stored as text.
    const std::vector<nlohmann::json> made = Kit::ObjectsFromOutline(
        "Shot component=StartMovie1Script component=Engine.Camera StartMovie1Script.unit=../Cast/Knight\n",
        "o.objects");
    ASSERT_EQ(made.size(), 1U);
    const nlohmann::json& components = made[0]["components"];
    ASSERT_EQ(components.size(), 2U);
    EXPECT_EQ(components[0]["type"], "StartMovie1Script");
    EXPECT_EQ(components[0]["fields"]["unit"], "../Cast/Knight");
    EXPECT_EQ(components[1]["type"], "Engine.Camera");
}

TEST(KitObjects, FaultsNameTheirLine)
{
    struct Case {
        const char* text;
        const char* error;
    };
    // A dot is refused in script=, which adds the namespace itself, while component= takes dots
    // and refuses a slash. A field setting has to name something on its own line, and Other isn't
    // there. Names must be unique among the children of one object and among the templates at the
    // top. A burst needs its first four numbers and at least one particle.
    const Case cases[] = {
        {"a\n    b\n", "o.objects:2: indented deeper"},
        {"a mesh=Sphere\n", "o.objects:1: mesh=Sphere is not"},
        {"a color=#ffffff\n", "o.objects:1: color= on an object needs mesh="},
        {"a at=1,2\n", "o.objects:1: \"1,2\" is not x,y,z"},
        {"a\na\n", "o.objects:2: a second template"},
        {"a script=x.y\n", "o.objects:1: script=x.y is no component name"},
        {"a component=x/y\n", "o.objects:1: component=x/y is no component name"},
        {"a component=Shot Other.field=1\n", "o.objects:1: Other.field= names no body or script"},
        {"a decal=1,1 mesh=Quad\n", "o.objects:1: decal= and line= go without mesh="},
        {"a\n  b\n  b\n", "o.objects:3: a second child \"b\""},
        {"a burst=1,2\n", "o.objects:1: burst=1,2 is not count,lifetime,speed,size"},
        {"a burst=0,1,1,1\n", "o.objects:1: burst=0,1,1,1: 1 to 200 particles"},
        {"a plays=b,,c\n", "o.objects:1: plays=b,,c has an empty path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string error = ErrorOf([&] { (void)Kit::ObjectsFromOutline(c.text, "o.objects"); });
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// Root mean square of the samples in the fraction [from, to) of the sound.
double Loudness(const Kit::Sound& sound, double from, double to)
{
    const std::size_t n = sound.samples.size();
    // Both ends are cut down to whole samples: for 0.4 to 0.6 of 6615 samples the range is 2646 up
    // to but not including 3969. A range that comes out empty counts as silence and so avoids a
    // division by zero.
    const auto begin = static_cast<std::size_t>(from * static_cast<double>(n));
    const auto end = static_cast<std::size_t>(to * static_cast<double>(n));
    double sum = 0;
    for (std::size_t i = begin; i < end; ++i)
        sum += static_cast<double>(sound.samples[i]) * sound.samples[i];
    return end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) : 0.0;
}

// Sign changes a second in the fraction [from, to), halved: the pitch of a tone.
double Crossings(const Kit::Sound& sound, double from, double to)
{
    const std::size_t n = sound.samples.size();
    const auto begin = static_cast<std::size_t>(from * static_cast<double>(n));
    const auto end = static_cast<std::size_t>(to * static_cast<double>(n));
    int count = 0;
    // Starts one sample in, because each sample is compared with the one before it and that one
    // has to lie in the range too.
    for (std::size_t i = begin + 1; i < end; ++i)
        count += (sound.samples[i - 1] < 0) != (sound.samples[i] < 0) ? 1 : 0;
    // A tone changes sign twice in each period: 200 changes in 0.1 s are 100 periods, or 1000 Hz.
    // The range must hold samples, as its length is the divisor.
    return count / 2.0 / (static_cast<double>(end - begin) / Kit::kSoundRate);
}

// The strength of `hz` in the sound (Goertzel's single-bin transform).
double Strength(const Kit::Sound& sound, double hz)
{
    // The angle the tone advances from one sample to the next. The result at the end grows with
    // the number of samples, so strengths are only comparable within one sound.
    const double w = 2 * 3.14159265358979323846 * hz / Kit::kSoundRate;
    double a = 0;
    double b = 0;
    for (const std::int16_t s : sound.samples) {
        const double c = s + 2 * std::cos(w) * a - b;
        b = a;
        a = c;
    }
    return std::sqrt(a * a + b * b - 2 * std::cos(w) * a * b);
}

TEST(KitSounds, ASoundBecomesAShortMonoWavThatTheEngineReads)
{
    const Kit::SoundSet set = Kit::SoundsFromText("# a comment\nsound hit thud 250 200 60\n", "s.sounds");
    EXPECT_TRUE(set.folders.empty());
    ASSERT_EQ(set.sounds.size(), 1U);
    const Kit::Sound& sound = set.sounds[0];
    EXPECT_EQ(sound.name, "hit");
    // Whole-number division: 5512500 / 1000 gives 5512 samples, with the half sample dropped.
    ASSERT_EQ(sound.samples.size(), 250U * 22050 / 1000);
    int peak = 0;
    for (const std::int16_t s : sound.samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    // The loudest sample is brought to 70 percent of the 16-bit range, about 22937.
    EXPECT_NEAR(peak, 0.7 * 32767, 2);
    // It fades in and out: no click at either end.
    EXPECT_EQ(sound.samples.front(), 0);
    EXPECT_LT(std::abs(sound.samples.back()), 300);

    const std::string wav = Kit::EncodeWav(sound);
    // The header takes 44 bytes and each sample two, as there is one channel of 16 bits.
    EXPECT_EQ(wav.size(), 44 + 2 * sound.samples.size());
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    const std::shared_ptr<Engine::AudioClip> clip = Engine::AudioClip::FromEncoded("hit", wav);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_NEAR(clip->length(), 0.25f, 0.001f);
    // The same text makes the same bytes.
    EXPECT_EQ(Kit::EncodeWav(Kit::SoundsFromText("sound hit thud 250 200 60\n", "t.sounds").sounds[0]), wav);
}

// Compares parts of a sound with each other instead of with fixed levels, so the checks describe
// the shape over time and still hold if the overall volume changes. The windows are fractions of
// the length.
TEST(KitSounds, EachShapeHasItsOwnCharacter)
{
    struct Case {
        const char* line;
        std::function<void(const Kit::Sound&)> check;
    };
    const Case cases[] = {
        // A hit: loud at once, gone soon.
        {"sound s thud 300 150 50",
         [](const Kit::Sound& s) { EXPECT_GT(Loudness(s, 0, 0.25), 5 * Loudness(s, 0.5, 1)); }},
        // A wind-up: it swells and its pitch climbs.
        {"sound s chirp 400 300 1200",
         [](const Kit::Sound& s) {
             EXPECT_GT(Loudness(s, 0.6, 0.85), 1.5 * Loudness(s, 0.05, 0.3));
             EXPECT_GT(Crossings(s, 0.7, 0.85), 2 * Crossings(s, 0.05, 0.2));
         }},
        // A heal: a bell at its pitch that rings out.
        {"sound s ding 400 1000",
         [](const Kit::Sound& s) {
             EXPECT_NEAR(Crossings(s, 0.02, 0.3), 1000, 150);
             // Its partials and nothing between: no harmonics of the pitch.
             EXPECT_GT(Strength(s, 2760), 0.2 * Strength(s, 1000));
             for (const double hz : {2000.0, 3000.0, 4000.0})
                 EXPECT_LT(Strength(s, hz), 0.02 * Strength(s, 1000)) << hz;
             EXPECT_GT(Loudness(s, 0, 0.2), 3 * Loudness(s, 0.6, 1));
         }},
        // A flight: noise that comes and goes, loudest in its middle.
        {"sound s whoosh 300 500 3000",
         [](const Kit::Sound& s) {
             EXPECT_GT(Loudness(s, 0.4, 0.6), 4 * Loudness(s, 0, 0.1));
             EXPECT_GT(Loudness(s, 0.4, 0.6), 4 * Loudness(s, 0.9, 1));
         }},
        // A refusal: two pulses with a silence between them.
        {"sound s buzz 300 140",
         [](const Kit::Sound& s) {
             // The window runs from 139.5 to 148.5 ms of the 300 ms, just before the middle, and
             // has to fall inside the gap. The second check makes sure that a pulse of about the
             // same strength follows.
             EXPECT_LT(Loudness(s, 0.465, 0.495), 0.05 * Loudness(s, 0.1, 0.35));
             EXPECT_GT(Loudness(s, 0.6, 0.85), 0.8 * Loudness(s, 0.1, 0.35));
         }},
        // A bolt: bright, and dying away.
        {"sound s zap 300 1500 500",
         [](const Kit::Sound& s) {
             EXPECT_GT(Crossings(s, 0.05, 0.3), 1000);
             EXPECT_GT(Loudness(s, 0, 0.3), 2 * Loudness(s, 0.7, 1));
         }},
        // A shout: held, then let go.
        {"sound s voice 300 200",
         [](const Kit::Sound& s) {
             EXPECT_GT(Loudness(s, 0.3, 0.6), 0.8 * Loudness(s, 0.15, 0.3));
             // The last three percent are only 9 ms, so the shout has to stay loud almost to its
             // end and then fall away quickly.
             EXPECT_GT(Loudness(s, 0.3, 0.6), 3 * Loudness(s, 0.97, 1));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Kit::SoundSet set = Kit::SoundsFromText(std::string(c.line) + "\n", "s.sounds");
        ASSERT_EQ(set.sounds.size(), 1U);
        c.check(set.sounds[0]);
    }
}

TEST(KitSounds, IntoNamesTheFoldersAndFaultsNameTheirLine)
{
    // A folder may have a dot inside its name, as voice.a does; only a path that climbs out or
    // starts at the root is refused below.
    const Kit::SoundSet set = Kit::SoundsFromText("into locale/voice.a locale/voice.b\nsound v voice 100 200\n", "v");
    EXPECT_EQ(set.folders, (std::vector<std::string>{"locale/voice.a", "locale/voice.b"}));
    struct Case {
        const char* text;
        const char* error;
    };
    // The end pitch is held to the same limits as the first, so 50 falling to 10 Hz is refused.
    // The upper limit of 8000 Hz is below half of the 22050 samples a second, the highest pitch
    // such a sound can carry. The path a/../../b starts inside and still climbs out, so looking at
    // the start of a path alone wouldn't be enough.
    const Case cases[] = {
        {"sound a thud 100\n", "s.sounds:1: expected \"sound <name> <shape> <ms> <Hz> [<end Hz>]\""},
        {"noise a thud 100 50\n", "s.sounds:1: expected \"sound"},
        {"sound a roar 100 50\n", "s.sounds:1: \"roar\" is no shape"},
        {"sound a thud 10 50\n", "s.sounds:1: a sound is 20 to 2000 ms long"},
        {"sound a thud 100 9000\n", "s.sounds:1: a pitch is 20 to 8000 Hz"},
        {"sound a thud 100 50 10\n", "s.sounds:1: a pitch is 20 to 8000 Hz"},
        {"sound a thud 100 x\n", "s.sounds:1: \"x\" is not a number"},
        {"sound a thud 100 50\nsound a ding 100 50\n", "s.sounds:2: a second sound \"a\""},
        {"sound ../a thud 100 50\n", "s.sounds:1: \"../a\" is no plain file name"},
        {"  sound a thud 100 50\n", "s.sounds:1: a sound line is not indented"},
        {"sound a thud 100 50\ninto x\n", "s.sounds:2: \"into\" belongs on the first line"},
        {"into\n", "s.sounds:1: \"into\" names at least one folder"},
        {"into a/../../b\n", "s.sounds:1: \"a/../../b\" is no folder below the bundles"},
        {"into /etc\n", "s.sounds:1: \"/etc\" is no folder below the bundles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string error = ErrorOf([&] { (void)Kit::SoundsFromText(c.text, "s.sounds"); });
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

} // namespace

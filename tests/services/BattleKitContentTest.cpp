// The placeholder kit as the pack step built it: the battle canvas holds every
// object the battle scene finds by path, each button's icon loads as a sprite
// from "images/battle", and every battle map's level carries its ground on
// layer 9, the measuring boxes "CameraView" and "CameraFollowRect" with
// the values the scene reads from them, and its fog of war "FogOfWar"; the
// one-against-one and three-against-three maps their ground rectangle, the
// latter its team flags; the tutorial's pointers are there. Everything is
// loaded through the engine's loaders from the built streaming assets.

#include "ShippedBundlesTest.h"

#include "engine/Log.h"
#include "engine/physics/RayCaster.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "lockstep/Fix64.h"
#include "services/assets/ABManager.h"
#include "services/assets/AssetbundleLoader.h"
#include "services/assets/MeshAsset.h"
#include "services/assets/SimpleLoader.h"
#include "services/ui/UiRequestLoader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>

namespace {

using LockStep::Fix64;

class BattleKitContent : public ShippedBundlesTest {
protected:
    BattleKitContent()
        : ShippedBundlesTest({"ui/battle", "images/battle", "battle/map", "battle/map-3v3", "ui/mainscenes",
                              "templates/battle", "images/ui"})
    {}
};

// The captured lines, for a failure's message.
std::string Lines(const Engine::LogCapture& log)
{
    std::string text;
    for (const Engine::LogCapture::Line& line : log.lines())
        text += line.text + "\n";
    return text;
}

enum class Kind { Panel, Button, Image, Text, Slider, RawImage };

// The objects the battle scene finds below its canvas, by path.
struct CanvasPath {
    const char* path;
    Kind kind;
};
const CanvasPath kCanvasPaths[] = {
    {"pnlPlayController/btnClose", Kind::Button},
    {"pnlPlayController/btnPause", Kind::Button},
    {"pnlPlayController/btnPause/Image", Kind::Image},
    {"pnlPlayController/btnFastForward", Kind::Button},
    {"pnlPlayController/btnFastForward/Image", Kind::Image},
    {"pnlPlayController/btnInfo", Kind::Button},
    {"pnlSetup/btnHelp", Kind::Button},
    {"pnlSetup/btnSurrender", Kind::Button},
    {"pnlSetup/btnShowDetail", Kind::Button},
    {"pnlSetup/btnClose", Kind::Button},
    {"pnlSetup/btnSetup", Kind::Button},
    {"pnlHelp", Kind::Image},
    {"pnlHelpTop", Kind::Image},
    {"pnlTroopInfo", Kind::Panel},
    {"pnlDetail", Kind::Image},
    {"gameTime", Kind::Panel},
    {"gameTime/Text", Kind::Text},
    {"Panel", Kind::Image},
    {"LocalPlayerInfo/forbidDrag", Kind::Panel},
    {"miniMap", Kind::RawImage},
    {"miniMap/frame", Kind::Image},
    {"die_lines", Kind::Panel},
    {"UDPDelay", Kind::Text},
    {"UDPDelayBackground", Kind::Image},
    {"BattleUI", Kind::Panel},
    {"pnlLoading", Kind::Image},
    {"pnlLoading/sliderProgress", Kind::Slider},
    {"pnlLoading/txtProgress", Kind::Text},
    // The hand's slots, by the names the tutorial's finger finds them by.
    {"LocalPlayerInfo/cardList/card (1)", Kind::Image},
    {"LocalPlayerInfo/cardList/card (2)", Kind::Image},
    {"LocalPlayerInfo/cardList/card (3)", Kind::Image},
    {"LocalPlayerInfo/cardList/card (4)", Kind::Image},
    {"LocalPlayerInfo/cardList/energy", Kind::Panel},
    {"LocalPlayerInfo/status/btnDrawCard", Kind::Button},
    {"LocalPlayerInfo/status/btnChangeCards", Kind::Button},
    {"LocalPlayerInfo/status/btnChangeCards/Text", Kind::Text},
    // The small indicators: the hero's skill cooldown (a filled image, empty
    // until a skill runs), the tower-defence stage counter and the help line.
    {"LocalPlayerInfo/status/skillCoolDownBg", Kind::Image},
    {"LocalPlayerInfo/status/skillCoolDown", Kind::Image},
    {"gameTime/stageText", Kind::Text},
    {"pnlHelp/helpLine", Kind::Image},
};

bool HasKind(const Engine::GameObject& object, Kind kind)
{
    switch (kind) {
    case Kind::Panel:
        return true;
    case Kind::Button:
        return object.getComponent<Engine::Button>() && object.getComponent<Engine::Image>();
    case Kind::Image:
        return object.getComponent<Engine::Image>() != nullptr;
    case Kind::Text:
        return object.getComponent<Engine::Text>() != nullptr;
    case Kind::Slider:
        return object.getComponent<Engine::Slider>() != nullptr;
    case Kind::RawImage:
        return object.getComponent<Engine::RawImage>() != nullptr;
    }
    return false;
}

TEST_F(BattleKitContent, TheBattleCanvasHoldsEveryObjectTheSceneFindsByPath)
{
    Engine::LogCapture log;
    Engine::GameObject* canvas = Instantiate("ui/battle", "BattleCanvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(log.count(Engine::LogLevel::Error), 0) << Lines(log);
    EXPECT_EQ(log.count(Engine::LogLevel::Warning), 0);
    EXPECT_NE(canvas->getComponent<Engine::Canvas>(), nullptr);
    for (const CanvasPath& p : kCanvasPaths) {
        SCOPED_TRACE(p.path);
        const Engine::Transform* found = canvas->transform().find(p.path);
        ASSERT_NE(found, nullptr);
        EXPECT_TRUE(HasKind(found->gameObject(), p.kind));
        EXPECT_NE(found->gameObject().getComponent<Engine::RectTransform>(), nullptr);
        // The hand's slots draw on the card list's layer.
        EXPECT_EQ(found->gameObject().layer(), std::string(p.path).find("/card (") != std::string::npos ? 13 : 5);
    }
    // Panels that open on demand start hidden; the buttons start shown.
    for (const char* hidden : {"pnlHelp", "pnlHelpTop", "pnlDetail", "die_lines", "UDPDelayBackground", "pnlLoading"})
        EXPECT_FALSE(canvas->transform().find(hidden)->gameObject().activeSelf()) << hidden;
    EXPECT_TRUE(canvas->transform().find("pnlSetup/btnSurrender")->gameObject().activeSelf());
    const auto* cooldown =
        canvas->transform().find("LocalPlayerInfo/status/skillCoolDown")->gameObject().getComponent<Engine::Image>();
    EXPECT_EQ(cooldown->fillAmount(), 0.0F) << "no skill runs before the battle";
    EXPECT_NE(canvas->transform().find("gameTime/stageText")->gameObject().getComponent<Engine::MeshText>(), nullptr);
    // The area where no camera drag begins lies at the screen's right edge:
    // its local rectangle starts left of its pivot.
    const auto* forbid =
        canvas->transform().find("LocalPlayerInfo/forbidDrag")->gameObject().getComponent<Engine::RectTransform>();
    EXPECT_LT(forbid->rect().x, 0.0F);
    EXPECT_GT(forbid->rect().width, 0.0F);
    EXPECT_FLOAT_EQ(forbid->rect().x + forbid->rect().width, 0.0F);
}

// The texts of the battle's two alerts (table "system", catalog "Battle") in
// every shipped locale.
TEST_F(BattleKitContent, TheAlertTextsAreInEveryLocale)
{
    for (const char* locale : {"en-us", "es-es", "zh-cn", "zh-tw"}) {
        SCOPED_TRACE(locale);
        const std::shared_ptr<const AssetBundle> bundle =
            AssetbundleLoader::LoadAssetBundle(std::string("res/json/locale/") + locale + ".json");
        ASSERT_NE(bundle, nullptr);
        const AssetBundle::Asset* table = bundle->Find(locale);
        ASSERT_NE(table, nullptr);
        const nlohmann::json rows = nlohmann::json::parse(table->bytes);
        for (const char* id : {"SurrenderTips", "Teaching_Quit"}) {
            int found = 0;
            for (const nlohmann::json& row : rows["system"])
                if (row[0] == "Battle" && row[1] == id && !row[2].get<std::string>().empty())
                    ++found;
            EXPECT_EQ(found, 1) << id;
        }
    }
}

// Every button's icon, and the icons the pause and speed buttons switch to
// (the speed icons end in the time scale 1, 2 or 3).
const char* const kIcons[] = {"battle_pause",        "battle_play",   "battle_fastforward1", "battle_fastforward2",
                              "battle_fastforward3", "battle_close",  "battle_info",         "battle_help",
                              "battle_surrender",    "battle_detail", "battle_quit",         "battle_setup"};

TEST_F(BattleKitContent, EveryButtonIconLoadsAsASpriteFromTheBattleImages)
{
    Engine::LogCapture log;
    Engine::GameObject* requester = engine.runtime.createObject("Icons");
    std::map<std::string, std::shared_ptr<Engine::Sprite>> sprites;
    for (const char* icon : kIcons)
        SimpleLoader::LoadSpriteAsync(
            ABManager::ImagesBattle, icon, requester,
            [&sprites, name = std::string(icon)](std::shared_ptr<Engine::Sprite> s) { sprites[name] = std::move(s); },
            ".png");
    ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return sprites.size() == std::size(kIcons); }));
    EXPECT_EQ(log.count(Engine::LogLevel::Error), 0) << Lines(log);
    std::set<std::vector<std::uint8_t>> looks;
    for (const auto& [name, sprite] : sprites) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(sprite && sprite->texture);
        const Engine::Texture& t = *sprite->texture;
        EXPECT_EQ(t.width(), 64);
        EXPECT_EQ(t.height(), 64);
        // A round plate: opaque in the middle, clear in the corners.
        EXPECT_EQ(t.getPixel(32, 32).a, 255);
        EXPECT_EQ(t.getPixel(0, 0).a, 0);
        EXPECT_EQ(t.getPixel(63, 63).a, 0);
        std::vector<std::uint8_t> bytes;
        for (const Engine::Color32& c : t.pixels())
            bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
        looks.insert(std::move(bytes));
    }
    EXPECT_EQ(looks.size(), std::size(kIcons)) << "each icon looks different";
}

// The level templates of the shipped maps and the grid each lies on (24 x 16
// around the origin for all of them so far).
struct Level {
    const char* bundle;
    const char* name;
    bool border = false; // the ground rectangle round the grid
    bool flags = false;  // the two team flags
};
const Level kLevels[] = {{"battle/map", "MapLevel1", true},    {"battle/map", "MapLevel4"},
                         {"battle/map", "MapLevel5"},          {"battle/map", "MapNavHelp"},
                         {"battle/map", "CardInfoBattleView"}, {"battle/map-3v3", "Map3V3", true, true},
                         {"battle/map-3v3", "MapLevel10"}};
// Templates of the map bundles that are no level.
const char* const kMapBundleParts[] = {"TaskTips"};

// Stand-in for the battle scene's components: keeps the fields it was given.
struct SceneFields : Engine::Component {
    void deserialize(const nlohmann::json& f) override { fields = f; }
    nlohmann::json fields = nlohmann::json::object();
};

TEST_F(BattleKitContent, EveryMapLevelCarriesItsGroundAndMeasuringBoxes)
{
    for (const char* type :
         {"MiniMapCameraSize", "FogWar", "OnGraphicQualityChanged_FogWar", "BattleRangeBox", "BattleMapFlag"})
        engine.runtime.componentRegistry().add<SceneFields>(std::string("HotFix_Common.") + type);
    for (const Level& level : kLevels) {
        SCOPED_TRACE(level.name);
        Engine::LogCapture log;
        Engine::GameObject* map = Instantiate(level.bundle, level.name);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(log.count(Engine::LogLevel::Error), 0) << Lines(log);

        // The map's centre and size as the scene's bootstrap reads them: the
        // bounds of the "CameraView" mesh, in Fix64 (value x 4096, truncated).
        const Engine::Transform* view = map->transform().findChild("CameraView");
        ASSERT_NE(view, nullptr);
        const auto* viewMesh = view->gameObject().getComponent<Engine::MeshRenderer>();
        ASSERT_TRUE(viewMesh && viewMesh->mesh());
        const Engine::Bounds b = viewMesh->worldBounds();
        EXPECT_EQ(Fix64(static_cast<double>(b.center.x)).RawValue(), 0);
        EXPECT_EQ(Fix64(static_cast<double>(b.center.z)).RawValue(), 0);
        EXPECT_EQ(Fix64(static_cast<double>(2 * b.extents.x)).RawValue(), 24 * 4096);
        EXPECT_EQ(Fix64(static_cast<double>(2 * b.extents.z)).RawValue(), 16 * 4096);

        // The mini map shows the grid's depth and the fog has four cells a
        // unit over the whole grid, under the fog shader over the battle views.
        const auto* size = view->gameObject().getComponent<SceneFields>();
        ASSERT_NE(size, nullptr);
        EXPECT_EQ(size->fields, (nlohmann::json{{"CameraSize", 8.0}, {"FogX", 96}, {"FogY", 64}}));
        const Engine::Transform* fog = map->transform().findChild("FogOfWar");
        ASSERT_NE(fog, nullptr);
        const std::vector<SceneFields*> fogParts = fog->gameObject().getComponents<SceneFields>();
        ASSERT_EQ(fogParts.size(), 2U) << "the fog and its quality listener";
        EXPECT_EQ(fogParts[0]->fields["unitScale"], 0.25);
        EXPECT_EQ(fogParts[0]->fields["fogPlaneMaterial"]["shader"], "Effects/Fog");

        // The camera rig's rectangle: x from -5 to 5, z from -3 to 3, so that a
        // requested move to (20, 0, 20) ends at (5, 0, 3).
        const Engine::Transform* follow = map->transform().findChild("CameraFollowRect");
        ASSERT_NE(follow, nullptr);
        const auto* followMesh = follow->gameObject().getComponent<Engine::MeshRenderer>();
        ASSERT_TRUE(followMesh && followMesh->mesh());
        const Engine::Bounds f = followMesh->worldBounds();
        EXPECT_FLOAT_EQ(f.center.x - f.extents.x, -5.0F);
        EXPECT_FLOAT_EQ(f.center.z - f.extents.z, -3.0F);
        EXPECT_FLOAT_EQ(2 * f.extents.x, 10.0F);
        EXPECT_FLOAT_EQ(2 * f.extents.z, 6.0F);

        // The ground: on layer 9, drawn over the whole grid, and hit at height
        // 0 by the views' ground ray (from 10 above, 20 long, mask 512)
        // anywhere on the map and nowhere off it.
        const Engine::Transform* ground = map->transform().findChild("Ground");
        ASSERT_NE(ground, nullptr);
        EXPECT_EQ(ground->gameObject().layer(), 9);
        const auto* groundMesh = ground->gameObject().getComponent<Engine::MeshRenderer>();
        ASSERT_TRUE(groundMesh && groundMesh->mesh());
        EXPECT_FLOAT_EQ(groundMesh->worldBounds().extents.x, 12.0F);
        EXPECT_FLOAT_EQ(groundMesh->worldBounds().extents.z, 8.0F);
        const std::uint32_t mask = Engine::RayCaster::LayerBit(9);
        EXPECT_EQ(mask, 512U);
        for (const Engine::Vector3 at : {Engine::Vector3{0, 0, 0}, Engine::Vector3{-11.5F, 0, 7.5F},
                                         Engine::Vector3{11.5F, 0, -7.5F}, Engine::Vector3{3, 0, -2}}) {
            const auto hit = engine.runtime.physics().Raycast(at + Engine::Vector3{0, 10, 0}, {0, -1, 0}, 20, mask);
            ASSERT_TRUE(hit.has_value()) << at.x << ", " << at.z;
            EXPECT_NEAR(hit->point.y, 0.0F, 1e-5);
            EXPECT_EQ(hit->layer, 9);
        }
        EXPECT_FALSE(engine.runtime.physics().Raycast({12.5F, 10, 0}, {0, -1, 0}, 20, mask).has_value());
        EXPECT_FALSE(engine.runtime.physics().Raycast({0, 10, 8.5F}, {0, -1, 0}, 20, mask).has_value());

        // The ground rectangle round the grid (the one-against-one and the
        // three-against-three maps): the box's rectangle and four thin lines.
        const Engine::Transform* box = map->transform().findChild("RangeBox");
        EXPECT_EQ(box != nullptr, level.border);
        if (box) {
            const auto* fields = box->gameObject().getComponent<SceneFields>();
            ASSERT_NE(fields, nullptr);
            EXPECT_EQ(fields->fields["rect"], (nlohmann::json{0.0, 0.0, 24.0, 16.0}));
            EXPECT_EQ(fields->fields["ProjectorHeight"], 0.0) << "the lines lie on the ground";
            for (const char* line : {"Line_Left", "Line_Right", "Line_Top", "Line_Down"})
                EXPECT_NE(box->findChild(line), nullptr) << line;
        }
        // The team flags of the three-against-three map, one a side.
        for (int direction = 1; direction <= 2; ++direction) {
            const Engine::Transform* flag = map->transform().findChild("Flag" + std::to_string(direction));
            EXPECT_EQ(flag != nullptr, level.flags) << direction;
            if (!flag)
                continue;
            const auto* fields = flag->gameObject().getComponent<SceneFields>();
            ASSERT_NE(fields, nullptr);
            EXPECT_EQ(fields->fields["direction"], direction);
            EXPECT_NE(flag->gameObject().getComponent<Engine::MeshRenderer>(), nullptr);
        }
        map->destroy();
        engine.steps(1);
    }
}

// No level of the map bundles goes without the kit: every template there
// that is no marker or grid template is one of the levels above.
TEST_F(BattleKitContent, EveryLevelTemplateOfTheMapBundlesIsInTheKit)
{
    std::set<std::string> known;
    for (const Level& level : kLevels)
        known.insert(std::string(level.bundle) + "/" + level.name);
    for (const char* bundleName : {"battle/map", "battle/map-3v3"}) {
        const std::shared_ptr<const AssetBundle> bundle = AssetbundleLoader::LoadAssetBundle(bundleName);
        ASSERT_NE(bundle, nullptr) << bundleName;
        for (const AssetBundle::Asset& asset : bundle->assets()) {
            if (asset.kind != AssetKind::ObjectTemplate || asset.name.rfind("Positions", 0) == 0 ||
                asset.name.rfind("AStar", 0) == 0 ||
                std::find(std::begin(kMapBundleParts), std::end(kMapBundleParts), asset.name) !=
                    std::end(kMapBundleParts))
                continue;
            EXPECT_EQ(known.count(std::string(bundleName) + "/" + asset.name), 1U)
                << asset.name << " of " << bundleName << " is a level the kit does not complete";
        }
    }
}

// The three-against-three map's flag meshes: a banner and a pennant, each
// on its pole, both loading as meshes of "battle/map-3v3".
TEST_F(BattleKitContent, TheTeamFlagMeshesLoadFromTheThreeAgainstThreeMaps)
{
    std::set<std::size_t> shapes;
    Engine::GameObject* owner = engine.runtime.createObject("owner");
    for (const char* name : {"Flag Blue", "Flag Red"}) {
        SCOPED_TRACE(name);
        std::shared_ptr<Engine::Mesh> mesh;
        bool arrived = false;
        SimpleLoader::LoadAsync<Engine::Mesh>(ABManager::BattleMap3V3, name, Engine::Handle<Engine::Object>(owner),
                                              [&](std::shared_ptr<Engine::Mesh> m) {
                                                  mesh = std::move(m);
                                                  arrived = true;
                                              });
        ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return arrived; }));
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->indices.size() % 3, 0U);
        const Engine::Bounds b = mesh->bounds();
        EXPECT_NEAR(b.center.y - b.extents.y, 0.0F, 1e-5) << "standing on the ground";
        EXPECT_NEAR(2 * b.extents.y, 1.6F, 1e-5);
        shapes.insert(mesh->vertices.size());
    }
    EXPECT_EQ(shapes.size(), 2U) << "the two flags differ in shape";
}

// The tutorial's pointers: the finger with its frame and the joystick
// highlight with its own finger, the route arrow's parts, the ground marks and
// the task line, and the sprites of the finger and its frames.
TEST_F(BattleKitContent, TheTutorialsPointersAreInTheKit)
{
    engine.runtime.componentRegistry().add<SceneFields>("HotFix_Common.BattleIndicatorLine");
    struct Part {
        const char* bundle;
        const char* name;
        std::vector<const char*> children;
    };
    const Part parts[] = {{"ui/mainscenes", "FingerUI", {"Finger", "Frame"}},
                          {"ui/mainscenes", "Circle", {"Finger"}},
                          {"ui/mainscenes", "ArrowRenderer3", {}},
                          {"ui/mainscenes", "Segment", {}},
                          {"ui/mainscenes", "Arrow", {}},
                          {"templates/battle", "LocationIndicator", {}},
                          {"templates/battle", "IndicatorLine", {}},
                          {"battle/map", "TaskTips", {"Text"}}};
    for (const Part& part : parts) {
        SCOPED_TRACE(part.name);
        Engine::LogCapture log;
        Engine::GameObject* made = Instantiate(part.bundle, part.name);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(log.count(Engine::LogLevel::Error), 0) << Lines(log);
        for (const char* child : part.children)
            EXPECT_NE(made->transform().findChild(child), nullptr) << child;
        made->destroy();
    }
    Engine::GameObject* line = Instantiate("templates/battle", "IndicatorLine");
    ASSERT_NE(line, nullptr);
    EXPECT_NE(line->getComponent<SceneFields>(), nullptr) << "the line's BattleIndicatorLine";
    Engine::GameObject* owner = engine.runtime.createObject("owner");
    for (const char* sprite : {"nh_finger", "nh_frame_3", "nh_frame_big"}) {
        std::shared_ptr<Engine::Sprite> loaded;
        bool arrived = false;
        SimpleLoader::LoadSpriteAsync(
            ABManager::ImagesUi, sprite, Engine::Handle<Engine::Object>(owner),
            [&](std::shared_ptr<Engine::Sprite> s) {
                loaded = std::move(s);
                arrived = true;
            },
            ".png");
        ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return arrived; })) << sprite;
        EXPECT_NE(loaded, nullptr) << sprite;
    }
}

} // namespace

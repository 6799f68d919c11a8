// The unit views of the placeholder kit as the pack step built them: every
// unit skin of the unit table loads as a skeleton with the side skins, the
// animations and the bones the unit views play and look up; the skeletons of
// different figures look different, and blue differs from red; the view
// objects the battle's pool builds on and the battle objects the scene
// instantiates by name carry the children and components it finds in them.
// Everything is loaded through the engine's loaders from the built streaming
// assets.

#include "ShippedBundlesTest.h"

#include "engine/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "services/assets/ABManager.h"
#include "services/assets/AssetbundleLoader.h"
#include "services/assets/SimpleLoader.h"
#include "services/media/SkeletonAnimUtils.h"
#include "services/ui/UiRequestLoader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <set>

namespace {

class BattleKitUnits : public ShippedBundlesTest {
protected:
    BattleKitUnits() : ShippedBundlesTest({"ani/soldiers", "ani/bullets", "templates/battle", "prefab/battle"}) {}

    std::shared_ptr<SkeletonDataAsset> Skeleton(const std::string& bundle, const std::string& name)
    {
        std::shared_ptr<SkeletonDataAsset> got;
        bool arrived = false;
        Engine::GameObject* owner = engine.runtime.createObject("requester");
        SkeletonAnimUtils::GetSkeletonDataAssetAsync(bundle, name, owner, [&](std::shared_ptr<SkeletonDataAsset> d) {
            got = std::move(d);
            arrived = true;
        });
        EXPECT_TRUE(ServicesTest::stepUntil(engine, [&] { return arrived; })) << bundle << " " << name;
        owner->destroy();
        return got;
    }
};

// A unit row of the shipped table: id, skin and card type.
struct UnitRow {
    int id;
    std::string skin;
    int type;
};
std::vector<UnitRow> UnitRows()
{
    std::ifstream in(std::string(CLIENT_SOURCE_DIR) + "/data/Res/Json/basic_cards_unit.json");
    const nlohmann::json rows = nlohmann::json::parse(in);
    std::vector<UnitRow> out;
    for (const nlohmann::json& row : rows)
        out.push_back({row[0].get<int>(), row[2].get<std::string>(), row[3].get<int>()});
    return out;
}

// What the unit views play on every unit skeleton: standing, running,
// stunned, dying (the soldier's and the die view's), a skill's default
// animation and the choreographed skills', the hero's card hold and throw.
const char* const kUnitAnimations[] = {"stand",  "run",    "yun",       "die",       "die1",     "attack1",
                                       "skill0", "skill2", "attack3-1", "attack3-2", "attack3-3"};

TEST_F(BattleKitUnits, EveryUnitSkinIsASkeletonWithSideSkinsAndTheViewsAnimations)
{
    Engine::LogCapture log;
    std::set<std::string> seen;
    for (const UnitRow& row : UnitRows()) {
        if (!seen.insert(row.skin).second)
            continue;
        SCOPED_TRACE(row.skin);
        const std::shared_ptr<SkeletonDataAsset> asset =
            Skeleton(row.type == 5 ? ABManager::AniBullets : ABManager::AniSoldiers, row.skin);
        ASSERT_TRUE(asset && asset->skeletonData && asset->atlas);
        const Engine::SkeletonData& data = *asset->skeletonData;
        for (const char* skin : {"blue", "red"})
            EXPECT_NE(data.findSkin(skin), nullptr) << skin;
        for (const char* animation : kUnitAnimations)
            EXPECT_TRUE(data.hasAnimation(animation)) << animation;
        // The hero's light follows the bone "guang-1", and its glow is the
        // skeleton skin + "-light" playing "guang-1".
        if (row.type == 4) {
            EXPECT_GE(data.findBone("guang-1"), 0);
            const std::shared_ptr<SkeletonDataAsset> light = Skeleton(ABManager::AniSoldiers, row.skin + "-light");
            ASSERT_TRUE(light && light->skeletonData);
            EXPECT_TRUE(light->skeletonData->hasAnimation("guang-1"));
        }
    }
    EXPECT_EQ(log.count(Engine::LogLevel::Error), 0);
}

TEST_F(BattleKitUnits, TheArsenalTowersWaitingSignPlaysInEveryLocale)
{
    for (const char* suffix : {"en_US", "es_ES", "zh_TW", "zh_CN"}) {
        SCOPED_TRACE(suffix);
        const std::shared_ptr<SkeletonDataAsset> asset =
            Skeleton(ABManager::AniSoldiers, std::string("ArsenalTower-") + suffix);
        ASSERT_TRUE(asset && asset->skeletonData);
        EXPECT_NE(asset->skeletonData->findSkin("purple"), nullptr);
        EXPECT_TRUE(asset->skeletonData->hasAnimation("huadong"));
        EXPECT_TRUE(asset->skeletonData->hasAnimation("stand"));
    }
}

TEST_F(BattleKitUnits, EveryTreasureBoxOpens)
{
    for (const UnitRow& row : UnitRows()) {
        if (row.type != 5)
            continue;
        SCOPED_TRACE(row.skin);
        const std::shared_ptr<SkeletonDataAsset> asset = Skeleton(ABManager::AniBullets, row.skin);
        ASSERT_TRUE(asset && asset->skeletonData);
        EXPECT_TRUE(asset->skeletonData->hasAnimation("open"));
        EXPECT_TRUE(asset->skeletonData->hasAnimation("stand"));
    }
}

// The pixels a skin draws: its attachments' regions of the atlas.
std::vector<std::uint8_t> SkinPixels(const SkeletonDataAsset& asset, const std::string& skinName)
{
    const Engine::SkeletonData& data = *asset.skeletonData;
    const Engine::Skin* skin = data.findSkin(skinName);
    std::vector<std::uint8_t> bytes;
    if (!skin)
        return bytes;
    for (const auto& [key, attachment] : skin->attachments) {
        const Engine::AtlasRegion* r = data.findRegion(attachment.region);
        if (!r)
            continue;
        for (int y = r->y; y < r->y + r->height; ++y)
            for (int x = r->x; x < r->x + r->width; ++x) {
                const Engine::Color32 c = asset.atlas->getPixel(x, y);
                bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
            }
    }
    return bytes;
}

TEST_F(BattleKitUnits, EachSkinLooksItsOwnAndBlueDiffersFromRed)
{
    std::map<std::vector<std::uint8_t>, std::string> looks;
    std::set<std::string> seen;
    for (const UnitRow& row : UnitRows()) {
        if (!seen.insert(row.skin).second)
            continue;
        SCOPED_TRACE(row.skin);
        const std::shared_ptr<SkeletonDataAsset> asset =
            Skeleton(row.type == 5 ? ABManager::AniBullets : ABManager::AniSoldiers, row.skin);
        ASSERT_TRUE(asset && asset->skeletonData && asset->atlas);
        const std::vector<std::uint8_t> blue = SkinPixels(*asset, "blue");
        const std::vector<std::uint8_t> red = SkinPixels(*asset, "red");
        ASSERT_FALSE(blue.empty());
        // Treasures stand for no side: their skins may look alike.
        if (row.type != 5) {
            EXPECT_NE(blue, red);
        }
        const auto [it, fresh] = looks.emplace(blue, row.skin);
        EXPECT_TRUE(fresh) << row.skin << " looks like " << it->second;
    }
}

// Stand-ins for the battle scene's components, so that the view objects
// instantiate as they will in the scene.
struct SceneScript : Engine::Component {};

TEST_F(BattleKitUnits, EveryUnitViewObjectCarriesWhatTheViewsFindInIt)
{
    for (const char* script : {"UnitView", "DieView", "SpawnView"})
        engine.runtime.componentRegistry().add<SceneScript>(std::string("HotFix_Common.") + script);
    struct View {
        const char* name;
        bool bars;
        bool spawn;
    };
    for (const View view :
         {View{"unit", true, true}, View{"unit-building", true, true}, View{"unit-crystal", true, true},
          View{"unit-magic", false, false}, View{"unit-treasure", false, false}}) {
        SCOPED_TRACE(view.name);
        Engine::LogCapture log;
        Engine::GameObject* made = Instantiate(ABManager::TemplateBattle, view.name);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(log.count(Engine::LogLevel::Error), 0);
        const Engine::Transform& t = made->transform();
        EXPECT_NE(t.find("MiniMapBox") ? t.find("MiniMapBox")->gameObject().getComponent<Engine::MeshRenderer>()
                                       : nullptr,
                  nullptr);
        if (view.bars) {
            ASSERT_NE(t.find("Canvas"), nullptr);
            EXPECT_NE(t.find("Canvas")->gameObject().getComponent<Engine::Canvas>(), nullptr);
            for (const char* slider : {"Canvas/pnlSliderList/sliderHp", "Canvas/pnlSliderList/sliderDuration"}) {
                ASSERT_NE(t.find(slider), nullptr) << slider;
                EXPECT_NE(t.find(slider)->gameObject().getComponent<Engine::Slider>(), nullptr) << slider;
            }
            EXPECT_NE(t.find("HitPoint"), nullptr);
            EXPECT_NE(t.find("BulletFlashPoint"), nullptr);
        }
        if (view.spawn) {
            ASSERT_NE(t.find("SpawnEffect"), nullptr);
            EXPECT_FALSE(t.find("SpawnEffect")->gameObject().activeSelf());
        }
        made->destroy();
        engine.steps(1);
    }
}

TEST_F(BattleKitUnits, TheBattleObjectsTheSceneInstantiatesByName)
{
    for (const char* script : {"PlaceAnimation", "CurveShot", "PlaceCardAnimationRaceLight", "FloatText",
                               "BattleHeroStrengthProgressBar", "PlaceCardLineView"})
        engine.runtime.componentRegistry().add<SceneScript>(std::string("HotFix_Common.") + script);
    struct Named {
        const char* name;
        const char* path; // a child the scene reads, or empty
    };
    const Named named[] = {{"AttackDistance", "Line"},
                           {"Projection", ""},
                           {"Joystick", ""},
                           {"ProjectorHeroShadowBlue", "Canvas/sliderStrength"},
                           {"ProjectorHeroShadowRed", "Canvas/sliderStrength"},
                           {"FloatTextTMP", "Canvas/Text (TMP)"},
                           {"FloatImageText1", "Canvas/Image"},
                           {"NormalAnimation", "Muzzle"}};
    for (const Named& n : named) {
        SCOPED_TRACE(n.name);
        Engine::LogCapture log;
        Engine::GameObject* made = Instantiate(ABManager::TemplateBattle, n.name);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(log.count(Engine::LogLevel::Error), 0);
        if (*n.path != '\0') {
            EXPECT_NE(made->transform().find(n.path), nullptr) << n.path;
        }
        made->destroy();
        engine.steps(1);
    }
    Engine::GameObject* joystick = Instantiate(ABManager::TemplateBattle, "Joystick");
    ASSERT_NE(joystick, nullptr);
    EXPECT_NE(joystick->getComponent<Engine::Joystick>(), nullptr);
    Engine::GameObject* flight = Instantiate(ABManager::TemplateBattle, "NormalAnimation");
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->getComponents<SceneScript>().size(), 3u);
    ASSERT_NE(flight->transform().find("Lights"), nullptr);
    EXPECT_EQ(flight->transform().find("Lights")->gameObject().childCount(), 3u);
    // The floating numbers, with the body their jump releases.
    for (const char* name : {"FloatText", "FloatText1", "FloatTextDamage"}) {
        SCOPED_TRACE(name);
        Engine::LogCapture log;
        Engine::GameObject* text = Instantiate("prefab/battle", name);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(log.count(Engine::LogLevel::Error), 0);
        EXPECT_NE(text->transform().find("Canvas/Text")->gameObject().getComponent<Engine::Text>(), nullptr);
        const auto* body = text->getComponent<Engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isKinematic);
        EXPECT_EQ(text->getComponents<SceneScript>().size(), std::string(name) == "FloatText" ? 0u : 1u);
    }
}

} // namespace

// The battle canvas of the placeholder kit, as the pack step built it, under
// the battle scene of a caller without the hot-fix start-up: once the load
// screen is done every button's child "Image" carries the sign of its icon
// from "images/battle", the same picture the kit made (a dark round plate
// with a white sign), not the plain colour of an image without a sprite.

#include "SceneFixtures.h"

#include "NetPacket.pb.h"
#include "battle/core/GameData.h"
#include "battle/loop/BattleSession.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/modes/maps/MapObject.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/testing/SteppedRuntime.h"
#include "engine/ui/Image.h"
#include "scene/flow/BattleScene.h"
#include "scene/hud/BattleDetailView.h"
#include "scene/hud/HeroDieDialogue.h"
#include "scene/hud/RespawnTime.h"
#include "scene/hud/TextVictory.h"
#include "services/assets/ABManager.h"
#include "services/assets/AssetbundleLoader.h"
#include "services/assets/SimpleLoader.h"
#include "services/util/FrameRateCounter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace HotFix_Common;

// Each button of the canvas and the icon the kit's table gives it (the
// speed icon ends in the time scale, 1 at the start).
struct ButtonIcon {
    const char* path;
    const char* icon;
};
const ButtonIcon kButtons[] = {
    {"pnlPlayController/btnPause", "battle_pause"}, {"pnlPlayController/btnFastForward", "battle_fastforward1"},
    {"pnlPlayController/btnClose", "battle_close"}, {"pnlPlayController/btnInfo", "battle_info"},
    {"pnlSetup/btnSetup", "battle_setup"},          {"pnlSetup/btnHelp", "battle_help"},
    {"pnlSetup/btnSurrender", "battle_surrender"},  {"pnlSetup/btnShowDetail", "battle_detail"},
    {"pnlSetup/btnClose", "battle_quit"},
};

class BattleButtonIconsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ModelScenario::LoadScenarioTables());
        m_savedRoot = AssetbundleLoader::ROOT_PATH;
        AssetbundleLoader::ROOT_PATH = CLIENT_STREAMING_ASSETS_DIR;
        DropBundles();
    }
    void TearDown() override
    {
        scene.reset();
        session.Reset();
        DropBundles();
        AssetbundleLoader::ROOT_PATH = m_savedRoot;
    }
    static void DropBundles()
    {
        for (const char* bundle : {"ui/battle", "images/battle"})
            AssetbundleLoader::RemoveAssetBundle(bundle);
    }
    // The scene of a two-seat battle on the kit's canvas, its level in memory.
    void MakeScene()
    {
        BattleSetup setup;
        setup.session = &session;
        setup.start = std::make_shared<const Packet::GameInitPacket>(ModelScenario::TwoSeatStart());
        setup.content = ModelScenario::ScenarioContent(std::make_shared<SceneTest::FlowMap>(), 2001);
        setup.content.level = BattleSession::Level::Bundle;
        setup.level = SceneTest::MemoryLevel(engine.runtime, 5);
        setup.screens = std::make_shared<SceneTest::RecordingScreens>();
        scene = std::make_unique<BattleScene>(engine.runtime, std::move(setup));
    }
    // Frames of 0.02 s until `done`, within a generous bound of real time:
    // bundles are read off the main thread.
    bool StepUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
            engine.step(0.02);
        }
        return done();
    }

    Engine::SteppedRuntime engine;
    BattleSession session;
    std::unique_ptr<BattleScene> scene;
    std::string m_savedRoot;
};

std::vector<Engine::Color32> Pixels(const Engine::Sprite& sprite)
{
    return sprite.texture ? sprite.texture->pixels() : std::vector<Engine::Color32>{};
}

TEST_F(BattleButtonIconsTest, EveryButtonOfTheKitCanvasShowsItsIconSprite)
{
    MakeScene();
    Engine::GameObject& canvas = scene->Canvas();
    ASSERT_NE(canvas.transform().find("pnlSetup/btnHelp/Image"), nullptr) << "the kit's canvas, not a plain one";
    scene->Start();

    const auto image = [&canvas](const ButtonIcon& b) -> const Engine::Image* {
        const Engine::Transform* t = canvas.transform().find(std::string(b.path) + "/Image");
        return t ? t->gameObject().getComponent<Engine::Image>() : nullptr;
    };
    engine.step(0.02);
    EXPECT_EQ(engine.runtime.findObject("Canvas"), &canvas) << "the views, tips and tutorial find it by that name";
    ASSERT_TRUE(StepUntil([&] {
        for (const ButtonIcon& b : kButtons)
            if (const Engine::Image* i = image(b); !i || !i->sprite())
                return false;
        return true;
    })) << "a button's image never got a sprite";
    // The kit's icons, straight from their bundle.
    Engine::GameObject* requester = engine.runtime.createObject("Icons");
    std::map<std::string, std::shared_ptr<Engine::Sprite>> icons;
    for (const ButtonIcon& b : kButtons)
        SimpleLoader::LoadSpriteAsync(
            ABManager::ImagesBattle, b.icon, requester,
            [&icons, name = std::string(b.icon)](std::shared_ptr<Engine::Sprite> s) { icons[name] = std::move(s); },
            ".png");
    ASSERT_TRUE(StepUntil([&] { return icons.size() == std::size(kButtons); }));
    for (const ButtonIcon& b : kButtons) {
        SCOPED_TRACE(b.path);
        const Engine::Image* i = image(b);
        ASSERT_TRUE(i && i->sprite() && i->sprite()->texture);
        const std::shared_ptr<Engine::Sprite>& icon = icons.at(b.icon);
        ASSERT_TRUE(icon && icon->texture);
        EXPECT_EQ(i->sprite()->texture->width(), icon->texture->width());
        EXPECT_EQ(i->sprite()->texture->height(), icon->texture->height());
        EXPECT_TRUE(Pixels(*i->sprite()) == Pixels(*icon)) << "the picture of " << b.icon;
    }
}

// The kit's canvas in a running scene carries the frame-rate counter that the
// players' diagnostic records read; the battle's handle to it clears when the
// canvas goes.
TEST_F(BattleButtonIconsTest, TheCanvasCountsFramesForThePlayersRecordsUntilItGoes)
{
    MakeScene();
    scene->Start();
    ASSERT_TRUE(StepUntil([] { return GameData::g_frameCounter.alive(); })) << "no counter on the canvas";
    const Engine::Transform* at = scene->Canvas().transform().find("FrameRate");
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(GameData::g_frameCounter.get(), at->gameObject().getComponent<FrameRateCounter>());
    ASSERT_NE(HotFix_Common::MapObject::Current(), nullptr);
    EXPECT_EQ(HotFix_Common::MapObject::Current()->m_canvas, &scene->Canvas())
        << "the map finds the hero-death dialogue and the death lines below it";
    ASSERT_TRUE(StepUntil([] { return GameData::g_troopManager->getAllPlayer().size() == 2; }));
    const std::string record = GameData::g_troopManager->getAllPlayer().front()->GetData();
    EXPECT_NE(record.find(",0.00,0.00,0.00,"), std::string::npos) << record;
    Engine::GameObject& canvas = scene->Canvas();
    scene.reset();
    canvas.destroy();
    engine.step(0.02);
    EXPECT_FALSE(GameData::g_frameCounter.alive());
}

} // namespace

// The scene puts its HUD panels on the kit canvas: the score board with four
// rows a side and every label of a row, the victory text, the respawn
// countdown and the hero-death dialogue with both buttons, hidden to start.
TEST_F(BattleButtonIconsTest, TheKitCanvasCarriesTheHudPanelsTheSceneAdds)
{
    MakeScene();
    Engine::GameObject& canvas = scene->Canvas();
    scene->Start();
    Engine::Transform* detail = canvas.transform().find("pnlDetail");
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(StepUntil([&] { return detail->gameObject().getComponent<BattleDetailView>() != nullptr; }));
    const BattleDetailView& board = *detail->gameObject().getComponent<BattleDetailView>();
    EXPECT_NE(board.imgTitle.get(), nullptr);
    for (const auto* side : {&board.list_leftBattleDetailPlayerView, &board.list_rightBattleDetailPlayerView}) {
        ASSERT_EQ(side->size(), 4u);
        for (const auto& row : *side) {
            ASSERT_NE(row.get(), nullptr);
            EXPECT_TRUE(row->LabelName.get() && row->LabelKill.get() && row->LabelDie.get() && row->LabelKU.get() &&
                        row->LabelRespawnTime.get())
                << row->gameObject().name();
        }
    }
    Engine::Transform* victory = canvas.transform().find("txtVictory");
    ASSERT_NE(victory, nullptr);
    EXPECT_NE(victory->gameObject().getComponent<TextVictory>(), nullptr);
    Engine::Transform* respawn = canvas.transform().find("RespawnTime");
    ASSERT_NE(respawn, nullptr);
    const auto* countdown = respawn->gameObject().getComponent<RespawnTime>();
    ASSERT_NE(countdown, nullptr);
    EXPECT_TRUE(countdown->pnlRespawnTime.get() && countdown->txtRespawnTime.get());
    Engine::Transform* dialogue = canvas.transform().find("pnlDieDialogue");
    ASSERT_NE(dialogue, nullptr);
    const auto* die = dialogue->gameObject().getComponent<HeroDieDialogue>();
    ASSERT_NE(die, nullptr);
    EXPECT_TRUE(die->btnClose.get() && die->btnContinue.get());
    engine.steps(2, 0.02);
    EXPECT_FALSE(dialogue->gameObject().activeSelf()) << "the dialogue waits hidden";
}

// The battle clock: the logic time in whole seconds as minutes and two-digit
// seconds, changed only when the second changes, frozen once the battle has
// ended; the canvas's text stays until the first whole second.

#include "battle/core/GameData.h"
#include "engine/GameObject.h"
#include "engine/testing/SteppedRuntime.h"
#include "engine/ui/Text.h"
#include "lockstep/Fix64.h"
#include "scene/hud/BattleGameTimeUI.h"

#include <gtest/gtest.h>

namespace {

using HotFix_Common::GameData;
using LockStep::Fix64;

class BattleClockTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        GameData::g_fixGameLogicTime = Fix64::Zero;
        GameData::g_bBattleEnd.store(false);
    }
    Engine::SteppedRuntime engine;
};

TEST_F(BattleClockTest, ShowsWholeSecondsAsMinutesAndSecondsUntilTheBattleEnds)
{
    GameData::g_bBattleEnd.store(false);
    Engine::GameObject* clock = engine.runtime.createObject("gameTime");
    Engine::GameObject* label = engine.runtime.createObject("Text", &clock->transform());
    auto* text = label->addComponent<Engine::Text>();
    text->setText("0:00");
    clock->addComponent<HotFix_Common::BattleGameTimeUI>();
    struct Case {
        Fix64 time;
        const char* shown;
    };
    const Case cases[] = {
        {Fix64::FromRaw(4095), "0:00"}, // below a second: the canvas's text
        {Fix64(1), "0:01"},
        {Fix64::FromRaw(59 * 4096 + 4095), "0:59"},
        {Fix64(60), "1:00"},
        {Fix64(754), "12:34"},
    };
    for (const Case& c : cases) {
        GameData::g_fixGameLogicTime = c.time;
        engine.step(0.02);
        EXPECT_EQ(text->text(), c.shown) << c.time.RawValue();
    }
    GameData::g_bBattleEnd.store(true);
    GameData::g_fixGameLogicTime = Fix64(800);
    engine.step(0.02);
    EXPECT_EQ(text->text(), "12:34") << "frozen once the battle has ended";
}

} // namespace

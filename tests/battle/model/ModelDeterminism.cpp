// The pinned state hash of the scripted battle of the battle model: players
// placing, changing and drawing cards for 600 logic frames. A new pin is a
// commit of its own that says why the state changed.

#include "ModelScenario.h"
#include "ViewSetDouble.h"

#include "battle/model/troop/TroopManager.h"
#include "engine/testing/SteppedRuntime.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

constexpr std::uint64_t kPinnedHash = 0x74e15946e720717eULL;

void PrintCheckpoints(const ModelScenario::ScriptResult& r)
{
    for (std::size_t i = 0; i < r.checkpoints.size(); ++i)
        std::printf("frame %zu: %016llx\n", (i + 1) * 50, static_cast<unsigned long long>(r.checkpoints[i]));
}

TEST(ModelDeterminism, ScriptedBattleHashIsPinned)
{
    const ModelScenario::ScriptResult r = ModelScenario::RunScriptedBattle(600);
    if (r.hash != kPinnedHash)
        PrintCheckpoints(r);
    EXPECT_EQ(r.hash, kPinnedHash) << std::hex << "hash 0x" << r.hash;
}

TEST(ModelDeterminism, SameRunTwiceAndWithThePlainScans)
{
    const ModelScenario::ScriptResult first = ModelScenario::RunScriptedBattle(600);
    const ModelScenario::ScriptResult again = ModelScenario::RunScriptedBattle(600);
    HotFix_Common::GameData::g_troopManager->m_bPrefilter = false;
    const ModelScenario::ScriptResult plain = ModelScenario::RunScriptedBattle(600);
    HotFix_Common::GameData::g_troopManager->m_bPrefilter = true;
    EXPECT_EQ(first.checkpoints, again.checkpoints);
    EXPECT_EQ(first.checkpoints, plain.checkpoints);
}

// Views never change the simulation: shown with a whole view set (a view on
// every unit and player) the battle reaches the same states, and its reset
// leaves no view behind.
TEST(ModelDeterminism, TheBattleShownWithAViewSetEndsInTheSameState)
{
    const ModelScenario::ScriptResult headless = ModelScenario::RunScriptedBattle(600);
    Engine::SteppedRuntime engine;
    TestCommon::ShownViews views;
    const ModelScenario::ScriptResult shown = ModelScenario::RunScriptedBattle(600, views.Set());
    EXPECT_FALSE(HotFix_Common::BattleViews::AnyInstalled());
    EXPECT_GT(views.units.views.size(), 10U) << "the units were shown";
    EXPECT_EQ(views.players.made, 5) << "and the players";
    EXPECT_EQ(shown.checkpoints, headless.checkpoints);
    EXPECT_EQ(shown.hash, headless.hash);
}

} // namespace

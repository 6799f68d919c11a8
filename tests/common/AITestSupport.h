#pragma once
// Shared by the computer-player tests: a test map that offers the computer
// player's map hooks with scripted builders, a state that records its
// frames, and a start-data entry of a computer player.

#include "ModelTestSupport.h"
#include "OpenGrid.h"

#include "battle/model/ai/AIManager.h"
#include "battle/modes/ai/AIMap.h"
#include "battle/modes/ai/AIState.h"
#include "battle/modes/ai/AIStateManager.h"
#include "battle/modes/ai/PlayerAI.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace AITest {

using namespace HotFix_Common;

// A state that counts its frames and stops itself after `life` of them
// (0: never); `name` stands for its exact class.
class CountingState : public AIState {
public:
    CountingState(PlayerAI& player, std::string name, int life = 0, bool heroCanMove = true)
        : AIState(player), m_name(std::move(name)), m_life(life)
    {
        m_bHeroCanMove = heroCanMove;
    }
    [[nodiscard]] std::string_view className() const override { return m_name; }
    void execute() override
    {
        ++executed;
        if (m_life > 0 && executed >= m_life)
            stop();
    }
    void stop() override
    {
        ++stops;
        AIState::stop();
    }
    [[nodiscard]] bool canCancelInTargetDistance() override { return cancelInTargetDistance; }

    int executed = 0;
    int stops = 0;
    bool cancelInTargetDistance = true;

private:
    std::string m_name;
    int m_life;
};

// A builder whose answer the test scripts; it counts its calls.
class ScriptedBuilder : public AIStateBuilder {
public:
    std::shared_ptr<AIState> create(PlayerAI& player, bool) override
    {
        ++asked;
        if (!make)
            return nullptr;
        auto state = make(player);
        made.push_back(state);
        return state;
    }
    void NeedRmove(bool value) { m_bNeedRmove = value; }

    std::function<std::shared_ptr<AIState>(PlayerAI&)> make;
    std::vector<std::shared_ptr<AIState>> made;
    int asked = 0;
};

// The test map with the computer player's hooks: its builder lists go to
// every state machine it makes.
class AITestMap : public BattleTest::TestMap, public AIMap {
public:
    // The map's own hook (its kind lists) stays callable beside the computer player's.
    using BattleTest::TestMap::CreateAIStateManager;
    std::unique_ptr<AIStateManager> CreateAIStateManager(PlayerAI& player) override
    {
        auto manager = std::make_unique<AIStateManager>(player);
        manager->builders = builders;
        manager->buildersNoTarget = buildersNoTarget;
        manager->m_forcePickTreasureBuilder = forcePick;
        return manager;
    }
    bool AIStop() const override { return stop; }
    bool CheckHasTreasureBox() override { return hasTreasureBox; }

    std::vector<AIStateBuilder*> builders;
    std::vector<AIStateBuilder*> buildersNoTarget;
    AIStateBuilder* forcePick = nullptr;
    bool stop = false;
    bool hasTreasureBox = false;
};

// The model fixture on an AITestMap and an open navigation grid (or one of
// given rows), with the computer-player tables emptied before and after.
class AIFixture : public BattleTest::ModelTest {
protected:
    AIFixture() = default;
    explicit AIFixture(const std::vector<std::string>& gridRows) : grid(gridRows) {}

    void SetUp() override
    {
        ModelTest::SetUp();
        aiMap = std::make_shared<AITestMap>();
        GameData::g_map = aiMap;
        map = std::static_pointer_cast<BattleTest::TestMap>(aiMap);
        AIManager::Instance().Clear();
    }
    void TearDown() override
    {
        AIManager::Instance().Clear();
        ModelTest::TearDown();
    }
    // A computer player of team `team` from BattleTest::Entry with the AI fields.
    PlayerAI& MakeAI(std::int32_t id, std::int32_t team, const std::vector<std::int32_t>& cards,
                     std::int32_t energy = 10, const std::function<void(Packet::PlayerPacket&)>& edit = {})
    {
        Packet::PlayerPacket p = BattleTest::Entry(id, team, 1, cards, energy);
        p.set_aiopen(1);
        p.set_aitime(100);
        if (edit)
            edit(p);
        return dynamic_cast<PlayerAI&>(Make(p));
    }

    std::shared_ptr<AITestMap> aiMap;
    // Walks search their paths on this grid around the origin.
    PathTest::OpenGrid grid;
};

} // namespace AITest

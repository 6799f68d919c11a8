// The battle session: Start runs the set-up in its one order (the map's level
// before the logic, the seed before the caller's part and the seats, one
// player per seat in seat order, the map's battle-ready step last), says why
// a battle does not start, keeps the view set it was given across its reset
// and through the battle, and its Reset leaves no team, map or view behind.

#include "BulletViewsDouble.h"
#include "ModelScenario.h"

#include "battle/loop/BattleSession.h"
#include "battle/model/player/PlayerLocal.h"
#include "battle/view/BattleViews.h"
#include "engine/GameObject.h"
#include "engine/testing/SteppedRuntime.h"
#include "lockstep/SRandom.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace HotFix_Common;
using LockStep::Fix64;

// A scenario map that writes each set-up step it sees into `steps`.
class StepsMap : public ModelScenario::ScenarioMap {
public:
    explicit StepsMap(std::vector<std::string>& steps) : m_steps(steps) {}
    void OnBattleInit() override { m_steps.emplace_back("level"); }
    void OnBattleInited() override
    {
        m_steps.push_back("ready " + std::to_string(GameData::g_troopManager->getAllPlayer().size()));
        ModelScenario::ScenarioMap::OnBattleInited();
    }

private:
    std::vector<std::string>& m_steps;
};

class CountingPlayerViews : public PlayerViews {
public:
    std::unique_ptr<PlayerView> Make(Player& player) override
    {
        made.push_back(player.m_nPlayerId);
        return std::make_unique<NullPlayerView>();
    }
    std::vector<std::int32_t> made;
};

class BattleSessionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ModelScenario::LoadScenarioTables()); }
    void TearDown() override { ResetBattle(Packet::ROOM_SINGLE); }
};

TEST_F(BattleSessionTest, StartRunsTheSetUpInItsOneOrder)
{
    Engine::SteppedRuntime engine;
    std::vector<std::string> steps;
    auto map = std::make_shared<StepsMap>(steps);
    BattleSession::Content content = ModelScenario::ScenarioContent(map, 2001);
    content.level = BattleSession::Level::Given;
    content.levelObject = engine.runtime.createObject("MapLevel1");
    content.mapSize = {Fix64(30), Fix64(20)};
    content.mapCenter = {Fix64(1), Fix64(-2)};
    std::uint64_t seededStream = 0;
    content.beforeSeats = [&] {
        seededStream = LockStep::SRandom::randSeed;
        steps.push_back("before " + std::to_string(GameData::g_troopManager->getAllPlayer().size()));
    };
    content.afterSeats = [&] {
        steps.push_back("after " + std::to_string(GameData::g_troopManager->getAllPlayer().size()));
    };
    std::vector<std::int32_t> seatIndexes;
    content.makeSeat = [&](const Packet::PlayerPacket& seat, Troop& troop, std::int32_t index, UDPManager& net) {
        seatIndexes.push_back(index);
        EXPECT_EQ(troop.m_troopId, seat.team());
        return PlayerFactory::create(&seat, troop, index, &net);
    };
    BattleSession session;
    ASSERT_EQ(session.Start(ModelScenario::TwoSeatStart(), std::move(content), &engine.runtime), std::nullopt);

    // The level first, the seed before the caller's part, the map ready last.
    EXPECT_EQ(steps, (std::vector<std::string>{"level", "before 0", "after 2", "ready 2"}));
    LockStep::SRandom::seed(77u);
    EXPECT_EQ(seededStream, LockStep::SRandom::randSeed);
    EXPECT_EQ(seatIndexes, (std::vector<std::int32_t>{0, 1}));
    ASSERT_EQ(session.Seats().size(), 2U);
    EXPECT_EQ(session.Seats()[0]->m_nPlayerId, 2001);
    EXPECT_NE(dynamic_cast<PlayerLocal*>(session.Seats()[0]), nullptr) << "the local seat";
    EXPECT_EQ(dynamic_cast<PlayerLocal*>(session.Seats()[1]), nullptr);
    EXPECT_EQ(&session.Map(), map.get());
    EXPECT_EQ(GameData::g_v2MapSize, (LockStep::FixVector2{Fix64(30), Fix64(20)}));
    EXPECT_EQ(GameData::g_v2MapCenter, (LockStep::FixVector2{Fix64(1), Fix64(-2)}));
    EXPECT_EQ(GameData::g_nMaxEnergy, 99) << "a map of the caller's keeps the constants";

    // Stepping: a frame record fed directly, then the loop's own frames.
    Packet::SingleFramePacket frame;
    frame.set_frame(GameData::g_uGameLogicFrame);
    session.RunFrame(frame);
    EXPECT_EQ(GameData::g_uGameLogicFrame, 2);
    EXPECT_EQ(GameData::g_fixGameLogicTime, GameData::g_fixFrameLen);

    session.Reset();
    EXPECT_TRUE(GameData::g_troopManager->listTroops().empty());
    EXPECT_EQ(GameData::g_map, nullptr);
    EXPECT_EQ(GameData::g_uGameLogicFrame, 1);
}

TEST_F(BattleSessionTest, ABattleRunWithAViewSetThenResetLeavesNoViewBehind)
{
    SkillTest::RecordingBulletViews bullets;
    CountingPlayerViews players;
    BattleSession session;
    session.InstallViews({.bullets = &bullets, .players = &players});
    ModelScenario::StartOrThrow(session, ModelScenario::TwoSeatStart(), ModelScenario::ScenarioContent());
    // Start's reset did not take the set: the players were made with it.
    EXPECT_EQ(players.made, (std::vector<std::int32_t>{2001, 2002}));
    EXPECT_EQ(&BattleViews::Bullets(), &bullets);
    for (int f = 0; f < 40; ++f)
        session.Step();
    EXPECT_GT(GameData::g_uGameLogicFrame, 1) << "the loop ran logic frames";
    EXPECT_TRUE(BattleViews::AnyInstalled());

    session.Reset();
    EXPECT_FALSE(BattleViews::AnyInstalled());
    EXPECT_NE(&BattleViews::Bullets(), &bullets);
    EXPECT_EQ(GameData::g_map, nullptr);
    // A battle started again without a set has none.
    ModelScenario::StartOrThrow(session, ModelScenario::TwoSeatStart(), ModelScenario::ScenarioContent());
    EXPECT_FALSE(BattleViews::AnyInstalled());
    EXPECT_EQ(players.made.size(), 2U);
}

TEST_F(BattleSessionTest, ABattleThatCannotStartSaysWhy)
{
    const struct {
        const char* name;
        Packet::GameInitPacket start;
        const char* reason;
    } cases[]{
        {"a seat whose deck the card table lacks",
         [] {
             Packet::GameInitPacket s = ModelScenario::TwoSeatStart();
             s.mutable_players(1)->add_cards()->set_cardid(9999);
             return s;
         }(),
         "card id 9999 is not in the card table"},
        {"a room type without a map", ModelScenario::ScenarioStart(static_cast<Packet::RoomType>(77), 1u),
         "room type 77 has no map this client plays"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BattleSession session;
        BattleSession::Content content = ModelScenario::ScenarioContent(nullptr);
        const std::optional<std::string> fault = session.Start(c.start, std::move(content), nullptr);
        ASSERT_TRUE(fault.has_value());
        EXPECT_NE(fault->find(c.reason), std::string::npos) << *fault;
    }
    EXPECT_EQ(GameData::g_map, nullptr) << "each session's reset left no map";

    // A map loaded from its bundle without the runtime to hold it is the caller's fault.
    BattleSession session;
    BattleSession::Content content = ModelScenario::ScenarioContent(nullptr);
    content.level = BattleSession::Level::Bundle;
    EXPECT_THROW(static_cast<void>(session.Start(ModelScenario::TwoSeatStart(), std::move(content), nullptr)),
                 std::invalid_argument);
}

} // namespace

/*
 * Drives the team manager through whole world steps and checks the order of its phases, its
 * handling of faults and operations, its weight list, its cached team queries and its calls into
 * the fog and panel views. Recording units and players append the names of their hooks to one
 * trace per test, so a single comparison covers both what ran and in which order. The recording
 * views do the same for calls that leave the model. The tests work on process-wide state in
 * GameData and UDPManager, so steps that change a global must come in the order shown.
 */
#include "InstalledViews.h"
#include "ModelTestSupport.h"

#include "battle/model/player/PlayerCrystal.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/UnitBuilding.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/model/unit/UnitSoldier.h"
#include "battle/view/BattleViews.h"
#include "battle/view/FogWar.h"
#include "battle/view/TroopViewBinder.h"

namespace BattleTest {
namespace {

using LockStep::Fix64;

class TroopManagerTest : public ModelTest {};

// A unit whose update throws once `fail` is set, recording its hooks.
class FaultyUnit : public UnitSoldier {
public:
    FaultyUnit(Trace& trace, std::string name) : m_trace(trace), m_name(std::move(name)) {}
    void updateLogic(Fix64 dt) override
    {
        // Recorded before the throw, so a failing update still shows in the trace.
        m_trace.push_back(m_name + ".updateLogic");
        if (fail)
            throw std::runtime_error(m_name + " failed");
        UnitSoldier::updateLogic(dt);
    }
    // Neither position hook calls the base class, so these units record the phase without being
    // moved by it.
    void AdjustPositionPrepare(const std::vector<BattleUnitObject*>&) override
    {
        m_trace.push_back(m_name + ".prepare");
    }
    void AdjustPositionMove() override { m_trace.push_back(m_name + ".move"); }
    bool fail = false;

private:
    // A reference to the test's own trace, which must stay alive for as long as the unit is
    // stepped.
    Trace& m_trace;
    std::string m_name;
};

class EndRecordingPlayer : public Player {
public:
    EndRecordingPlayer(Trace& trace, std::int32_t id) : Player(id, 0), m_trace(trace) { m_bFromStartData = true; }
    void LogicOnEnd(Fix64 dt) override
    {
        // Only adds a record; the base method still does the real work of the frame's end.
        m_trace.push_back(std::to_string(m_nPlayerId) + ".LogicOnEnd");
        Player::LogicOnEnd(dt);
    }

private:
    Trace& m_trace;
};

TEST_F(TroopManagerTest, AFaultInOneTeamSkipsTheRestOfTheWorldStepForThatFrameOnly)
{
    Trace trace;
    // The team owns the player. The cast back down is valid because the object handed over is of
    // exactly this type.
    auto* a = static_cast<EndRecordingPlayer*>(Team(1).addPlayer(std::make_unique<EndRecordingPlayer>(trace, 1)));
    auto* b = static_cast<EndRecordingPlayer*>(Team(2).addPlayer(std::make_unique<EndRecordingPlayer>(trace, 2)));
    auto unitA = std::make_shared<FaultyUnit>(trace, "a");
    auto unitB = std::make_shared<FaultyUnit>(trace, "b");
    a->AddUnit(unitA);
    b->AddUnit(unitB);
    unitA->fail = true;
    {
        Engine::LogCapture capture;
        Step();
        // Team 1 is stepped first, so its exception leaves out b's update, both position phases
        // and both LogicOnEnd calls. Step itself returns normally.
        EXPECT_EQ(trace, (Trace{"a.updateLogic"}));
        EXPECT_EQ(capture.count(Engine::LogLevel::Error, "a failed"), 1);
    }
    trace.clear();
    unitA->fail = false;
    Step();
    // A phase finishes for both teams before the next one begins: all updates, all prepares, all
    // moves, then the ends. A unit therefore prepares before any unit has moved.
    EXPECT_EQ(trace,
              (Trace{"a.updateLogic", "b.updateLogic", "a.prepare", "b.prepare", "a.move", "b.move", "1.LogicOnEnd",
                     "2.LogicOnEnd"}));
}

TEST_F(TroopManagerTest, AFaultOfEveryFrameIsOneLineAndACountAtTheBattlesEnd)
{
    Trace trace;
    // Lives across both battles, so the counts below are running totals and not per battle.
    Engine::LogCapture capture;
    for (int battle = 1; battle <= 2; ++battle) {
        SCOPED_TRACE(battle);
        auto* a = static_cast<EndRecordingPlayer*>(Team(1).addPlayer(std::make_unique<EndRecordingPlayer>(trace, 1)));
        auto unit = std::make_shared<FaultyUnit>(trace, "a");
        a->AddUnit(unit);
        unit->fail = true;
        for (int frame = 0; frame < 5; ++frame)
            Step();
        // The first frame's line only, each battle afresh.
        EXPECT_EQ(capture.count(Engine::LogLevel::Error, "TroopManager::updateLogic: frame 1: a failed"), battle);
        // This text is in the frame line and in the closing line. During battle 1 that is 1;
        // during battle 2 it is two frame lines and one closing line, 2 * 2 - 1 = 3.
        EXPECT_EQ(capture.count(Engine::LogLevel::Error, "a failed"), 2 * battle - 1);
        // The closing line with the count is written by this reset, so it can only be expected
        // afterwards.
        ResetBattle(Packet::ROOM_SINGLE);
        EXPECT_EQ(capture.count(Engine::LogLevel::Error, "TroopManager::updateLogic: a failed: 5 times in this battle"),
                  battle);
        // The next battle needs the fixture's map in place again.
        GameData::g_map = map;
    }
    // One frame line and one closing line for each of two battles.
    EXPECT_EQ(capture.count(Engine::LogLevel::Error), 4) << "nothing else goes to the error log";
}

TEST_F(TroopManagerTest, GuardedFaultsThrowInsteadOfDereferencingNothing)
{
    // A unit without a team asking for its nearest enemy, a missing unit row:
    // each one is an error the world step logs, never a crash.
    Player& p = Make(Entry(1003, 1, 1, {101}));
    // Belongs to no player, so there is no team from which to tell its enemies.
    auto orphan = std::make_shared<UnitSoldier>();
    EXPECT_THROW(static_cast<void>(GameData::g_troopManager->getNearestTargetInVision(*orphan, Fix64::Zero)),
                 std::runtime_error);
    UnitCreateParams ucp(555, CardType::Soldier);
    EXPECT_THROW(p.createUnit(ucp, 1, nullptr, nullptr, 0), std::runtime_error);
    // Comes last because the map is global: the calls above would otherwise run without it too.
    GameData::g_map.reset();
    EXPECT_THROW(p.makeHero(), std::runtime_error);
}

TEST_F(TroopManagerTest, OperationHandOut)
{
    Trace trace;
    auto& a = *static_cast<RecordingPlayer*>(Team(1).addPlayer(std::make_unique<RecordingPlayer>(trace, 5, "a")));
    Player& crystal = *Team(2).addPlayer(std::make_unique<PlayerCrystal>());
    static_cast<void>(a);
    Packet::GameOpToClient first;
    first.set_playerid(5);
    first.set_packetid(1);
    // Copied from first, so both name player 5 and differ only in the packet id that the trace
    // prints.
    Packet::GameOpToClient second = first;
    second.set_packetid(2);
    Packet::GameOpToClient stray;
    stray.set_playerid(77);
    Packet::GameOpToClient toCrystal;
    toCrystal.set_playerid(PlayerCrystal::ID);
    // An operation with a visible effect: had it been handed out, m_bSurrender would show it.
    toCrystal.set_command(Packet::Surrender);
    Engine::LogCapture capture;
    const std::vector<Packet::GameOpToClient> ops{first, second, stray, toCrystal};
    Step(&ops);
    // The same records again, so the counts of 1 below prove that a repeated stray id is not
    // logged a second time.
    Step(&ops);
    // Two entries for one player: only the first; no record: no operation at all.
    Step();
    // Packet 2 never appears, and the third step goes straight to updateLogic without the two
    // calls that deliver an operation.
    EXPECT_EQ(trace,
              (Trace{"a.SetLastLogicOpt(1)", "a.OnSyncLastLogicFrame", "a.updateLogic", "a.LogicOnEnd",
                     "a.SetLastLogicOpt(1)", "a.OnSyncLastLogicFrame", "a.updateLogic", "a.LogicOnEnd", "a.updateLogic",
                     "a.LogicOnEnd"}));
    // Ids that are no player of the start data are ignored, logged once each.
    EXPECT_FALSE(crystal.m_bSurrender);
    EXPECT_EQ(capture.count(Engine::LogLevel::Warning, "player id 77"), 1);
    EXPECT_EQ(capture.count(Engine::LogLevel::Warning, "player id 10001"), 1);
}

TEST_F(TroopManagerTest, WeightListOrder)
{
    Player& p = Make(Entry(1003, 1, 0, {}));
    auto soldier = [&](std::int32_t id) {
        UnitCreateParams ucp(id, CardType::Soldier);
        ucp.position = LockStep::FixVector3::Zero;
        return p.createUnit(ucp, 1, nullptr, nullptr, 0).front().get();
    };
    BattleUnitObject* a = soldier(101);      // weight 5
    BattleUnitObject* b = soldier(104);      // weight 5
    BattleUnitObject* flying = soldier(103); // flying: never in the list
    UnitCreateParams magic(301, CardType::Magic);
    magic.position = LockStep::FixVector3::Zero;
    p.createUnit(magic, 1, nullptr, nullptr, 0);
    UnitCreateParams building(201, CardType::Building);
    building.position = LockStep::FixVector3::Zero;
    BattleUnitObject* house = p.createUnit(building, 1, nullptr, nullptr, 0).front().get();
    // A reference to the live list, so each comparison below sees the latest order.
    auto& list = GameData::g_troopManager->m_listUnitsOrderByWeight;
    // The building was created last but stands ahead of the soldiers. The magic unit, like the
    // flying one, is absent.
    EXPECT_EQ(list, (std::vector<BattleUnitObject*>{house, a, b}));
    EXPECT_EQ(std::count(list.begin(), list.end(), flying), 0);
    // Equal weights keep their settling order; a heavier one settles before them.
    TroopManager& tm = *GameData::g_troopManager;
    // Moving a unit puts it behind those of equal weight that settled earlier: b first and then a
    // turns a, b into b, a.
    tm.MoveUnitIndexByWeight(b);
    tm.MoveUnitIndexByWeight(a);
    EXPECT_EQ(list, (std::vector<BattleUnitObject*>{house, b, a}));
    auto heavy = std::make_shared<UnitSoldier>();
    heavy->m_unitBase = std::make_shared<UnitBase>();
    // The unit holds its row as const, but the object made above is not const, so writing through
    // the cast is allowed.
    const_cast<UnitBase&>(*heavy->m_unitBase).m_unitWeight = 8;
    p.AddUnit(heavy);
    tm.MoveUnitIndexByWeight(heavy.get());
    // Weight 8 goes ahead of the two soldiers of weight 5, but not ahead of the building.
    EXPECT_EQ(list, (std::vector<BattleUnitObject*>{house, heavy.get(), b, a}));
    tm.MoveUnitIndexByWeight(house);  // buildings stay
    tm.MoveUnitIndexByWeight(flying); // not in the list: nothing
    EXPECT_EQ(list, (std::vector<BattleUnitObject*>{house, heavy.get(), b, a}));
    // Each unit settles by itself once past its first second in the battle
    // (its first active frame only marks it ready).
    p.RemoveUnit(*heavy);
    for (int i = 0; i < 16; ++i)
        Step();
    // The moves made by hand above did not set this flag; it belongs to the unit's own settling,
    // which comes in step 17: one step to become ready and sixteen more.
    EXPECT_FALSE(a->m_bFixedWeight);
    Step();
    EXPECT_TRUE(a->m_bFixedWeight);
    // a settles first, then b: equal weights in settling order (race None: no hero).
    EXPECT_EQ(list, (std::vector<BattleUnitObject*>{house, a, b}));
}

TEST_F(TroopManagerTest, TeamsCachesAndEnd)
{
    Player& treasure = *Team(TroopManager::TreasureTroopId).addPlayer(std::make_unique<Player>(0, 0));
    Player& a = Make(Entry(1003, 1, 1, {}));
    Player& b = Make(Entry(1004, 2, 2, {}));
    Troop& t1 = Team(1);
    Troop& t2 = Team(2);
    TroopManager& tm = *GameData::g_troopManager;
    EXPECT_EQ(tm.GetTreasureTroop(), &Team(0));
    // Two methods differ only in the case of their first letter: this one gives the single
    // opposing team, while the next gives a list that also holds the treasure team, in front.
    EXPECT_EQ(tm.GetEnemyTroop(t1), &t2);
    EXPECT_EQ(tm.getEnemyTroop(t1), (std::vector<Troop*>{&Team(0), &t2}));
    EXPECT_EQ(tm.getFriendTroop(t1), (std::vector<Troop*>{&t1}));
    // The flag decides whether the treasure player counts as an enemy.
    EXPECT_EQ(tm.getEnemyPlayer(t1, true), (HotFix_Common::detail::PoolList<Player*>{&treasure, &b}));
    EXPECT_EQ(tm.getEnemyPlayer(t1, false), (HotFix_Common::detail::PoolList<Player*>{&b}));
    EXPECT_EQ(tm.getAIPlayer(false), &a); // the treasure player (id 0) is skipped
    EXPECT_EQ(tm.getAllPlayer().size(), 3u);
    // A player added later is missing from the caches built before, except
    // the all-player list after ClearCache.
    Player& late = Make(Entry(1005, 2, 2, {}));
    // This list was stored by the same query above, so the new player of team 2 is not in it.
    EXPECT_EQ(tm.getEnemyPlayer(t1, false).size(), 1u);
    EXPECT_EQ(tm.getAllPlayer().size(), 3u);
    tm.ClearCache();
    EXPECT_EQ(tm.getAllPlayer().size(), 4u);
    // The lookup by id does find the late player.
    EXPECT_EQ(tm.getPlayer(1005), &late);
    // Dead teams: a team without players, and one whose heroes are all killed.
    Troop& empty = *tm.addTroop(std::make_unique<Troop>(9));
    EXPECT_TRUE(empty.IsDie());
    EXPECT_TRUE(empty.IsUnitAllDie());
    EXPECT_FALSE(t1.IsDie());
    // Team 1 is still alive, so the end does not wait for every team to be dead.
    EXPECT_TRUE(tm.IsGameEnd());
    Player& heroless = *Team(3).addPlayer(std::make_unique<Player>(30, 0));
    static_cast<void>(heroless);
    // A player without a hero keeps its team alive, unlike a team without players.
    EXPECT_FALSE(Team(3).IsDie());
    // The only hero of the only player in team 1, so the whole team counts as dead.
    a.m_hero->killSelf();
    EXPECT_TRUE(t1.IsDie());
}

class RecordingFog : public FogWar {
public:
    void AddRevealer(BattleUnitObject& u) override { revealers.push_back(&u); }
    // Removes every entry of the unit, so one call is enough even if it had been added twice.
    void RemoveRevealer(BattleUnitObject& u) override { std::erase(revealers, &u); }
    void FogWarDisabled() override { ++disabled; }
    std::vector<BattleUnitObject*> revealers;
    int disabled = 0;
};

TEST_F(TroopManagerTest, TheLocalTeamsUnitsRevealTheInstalledFog)
{
    RecordingFog fog;
    // Must be installed before the players are made, because a hero is reported to the fog while
    // its player is being set up. Declared after fog, it is also destroyed first.
    const TestCommon::InstalledViews installed({.fog = &fog});
    Player& local = Make(Entry(1001, 1, 1, {}));
    Player& enemy = Make(Entry(1004, 2, 2, {}));
    // The enemy's hero was created as well but is not reported.
    EXPECT_EQ(fog.revealers, (std::vector<BattleUnitObject*>{local.m_hero.get()}));
    static_cast<void>(enemy);
    // A unit that leaves its player leaves the revealers.
    local.RemoveUnitFromFogWar(*local.m_hero);
    EXPECT_TRUE(fog.revealers.empty());
}

class RecordingBinder : public TroopViewBinder {
public:
    void ShowPlayer(std::string_view panel, Player& player) override
    {
        calls.push_back(std::string(panel) + "=" + std::to_string(player.m_nPlayerId));
    }
    void Hide(std::string_view panel) override { calls.push_back("hide " + std::string(panel)); }
    void SetTroops(Troop* local, Troop* enemy) override
    {
        // A missing team is written as -1, so a null pointer can be recorded too.
        calls.push_back("troops " + std::to_string(local ? local->m_troopId : -1) + "," +
                        std::to_string(enemy ? enemy->m_troopId : -1));
    }
    std::vector<std::string> calls;
};

TEST_F(TroopManagerTest, StatusPanelsShowTheWatchedPlayer)
{
    Make(Entry(1001, 1, 1, {}));
    Make(Entry(1004, 2, 2, {}));
    // Tells the process-wide network manager who the local player is; the last block repeats the
    // query without it.
    UDPManager::Instance().Player(net.Player());
    {
        RecordingBinder binder;
        GameData::g_GameType.store(Packet::ROOM_2V2);
        GameData::g_troopManager->InitView(binder);
        // The 2V2 type adds the final call with both teams; the single-room blocks below have
        // none.
        EXPECT_EQ(binder.calls,
                  (std::vector<std::string>{"hide ReplayPlayerInfoRight", "LocalPlayerInfo=1001",
                                            "hide ReplayPlayerInfoLeft", "troops 1,2"}));
    }
    {
        RecordingBinder binder;
        GameData::g_GameType.store(Packet::ROOM_SINGLE);
        GameData::g_bReplayMode = true;
        GameData::g_troopManager->InitView(binder);
        // The flag is global, so it is put back before the comparison and the later block starts
        // outside replay mode.
        GameData::g_bReplayMode = false;
        EXPECT_EQ(binder.calls,
                  (std::vector<std::string>{"hide LocalPlayerInfo", "ReplayPlayerInfoRight=1004",
                                            "ReplayPlayerInfoLeft=1001"}));
    }
    UDPManager::Instance().Player(nullptr);
    {
        // A session's own network manager: the process-wide one knows no
        // local player, the team does.
        RecordingBinder binder;
        GameData::g_GameType.store(Packet::ROOM_SINGLE);
        GameData::g_troopManager->InitView(binder);
        // Player 1001 is still found as the local one, with the same panels as in the first block.
        EXPECT_EQ(binder.calls,
                  (std::vector<std::string>{"hide ReplayPlayerInfoRight", "LocalPlayerInfo=1001",
                                            "hide ReplayPlayerInfoLeft"}));
    }
}

} // namespace
} // namespace BattleTest

/*
 * Drives BattleLogic, the bullet factory and the troop manager directly and reads the results back
 * from the GameData and BulletFactory globals. The fixture resets those globals around each test,
 * since teams, bullets, map and frame counters are shared by the whole process. A battle goes
 * through init, startBattle and stopBattle in that order; the fault test skips the first two and
 * feeds a frame record straight to frameLockLogic. The other tests call the factory, the manager
 * and GameData::Clear with no BattleLogic at all.
 */
#include "BattleTestSupport.h"

#include "NetPacket.pb.h"
#include "battle/loop/BattleLogic.h"

namespace BattleTest {
namespace {

class BattleLogicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobals();
        Packet::GameInitPacket start;
        net.Init(1001, &start, nullptr);
    }
    void TearDown() override { ResetGlobals(); } // teams, bullets and map
    UDPManager net;
};

TEST_F(BattleLogicTest, LifecycleFromPausedToRunningToEnded)
{
    BattleLogic logic(&net);
    EXPECT_TRUE(logic.IsBattlePause());
    // Values other than the starting ones, so that the zeros checked after init show that init
    // wrote them.
    GameData::g_fixGameLogicTime = LockStep::Fix64(9);
    GameData::g_nCurrentRenderPacketId = 4;
    GameData::g_nCurrentLogicPacketId = 5;
    logic.init();
    EXPECT_TRUE(logic.IsBattlePause());
    ASSERT_NE(logic.lockStepLogic(), nullptr);
    EXPECT_EQ(GameData::g_fixGameLogicTime.RawValue(), 0);
    EXPECT_EQ(GameData::g_nCurrentRenderPacketId, 0);
    EXPECT_EQ(GameData::g_nCurrentLogicPacketId, 0);

    // Paused: a rendered frame does nothing.
    logic.updateLogic();
    // The clock starts two frame lengths below zero, so the first logic frame has to wait for that
    // much rendered time. Finding exactly this value shows that the paused call added nothing.
    EXPECT_EQ(logic.lockStepLogic()->AccumilatedTime(), -2.0F * logic.lockStepLogic()->FrameLen());

    // Leftovers of an earlier battle: startBattle has to lift the pause, count from frame 1 again
    // instead of 30, and drop the team and the bullet. The first injected clock gives the start
    // time a fixed value to compare with.
    GameData::g_bPause = true;
    GameData::g_uGameLogicFrame = 30;
    GameData::g_troopManager->addTroop(std::make_unique<Troop>(1));
    BulletFactory::g_listBullets.push_back(std::make_unique<BulletObject>());
    net.SetClocks({[] { return std::int64_t{1234567}; }, [] { return 0.0; }});
    logic.startBattle();
    EXPECT_FALSE(logic.IsBattlePause());
    EXPECT_TRUE(logic.FireWar());
    EXPECT_FALSE(GameData::g_bPause);
    EXPECT_EQ(GameData::g_uGameLogicFrame, 1);
    EXPECT_EQ(GameData::g_lGameStartTime, 1234567);
    EXPECT_TRUE(GameData::g_troopManager->m_listTroops.empty());
    EXPECT_TRUE(BulletFactory::g_listBullets.empty());

    // stopBattle leaves replay mode and copies the frame counter, 77 here, into the static
    // s_uGameLogicFrame.
    GameData::g_bReplayMode = true;
    GameData::g_uGameLogicFrame = 77;
    logic.stopBattle();
    EXPECT_FALSE(logic.FireWar());
    EXPECT_TRUE(logic.IsBattlePause());
    EXPECT_FALSE(GameData::g_bReplayMode);
    EXPECT_EQ(BattleLogic::s_uGameLogicFrame, 77);

    // gameEnd once paused leaves replay mode alone.
    GameData::g_bReplayMode = true;
    logic.gameEnd();
    EXPECT_TRUE(GameData::g_bReplayMode);
}

TEST_F(BattleLogicTest, BulletsRunInListOrderAndKilledOnesGo)
{
    struct Spawner : BulletObject {
        explicit Spawner(std::vector<int>& seen, int id) : seen(seen), id(id) {}
        void OnLogic(LockStep::Fix64) override
        {
            seen.push_back(id);
            // Bullet 1 grows the list while updateLogic is walking it, so the walk must survive an
            // append and reach the new entry. Bullets 1 and 3 end killed and 2 lives, hence one
            // bullet left.
            if (id == 1) // appended during the pass: reached in the same pass
                BulletFactory::g_listBullets.push_back(std::make_unique<Spawner>(seen, 3));
            m_bKilled = id != 2;
        }
        std::vector<int>& seen;
        int id;
    };
    std::vector<int> seen;
    BulletFactory::g_listBullets.clear();
    BulletFactory::g_listBullets.push_back(std::make_unique<Spawner>(seen, 1));
    BulletFactory::g_listBullets.push_back(std::make_unique<Spawner>(seen, 2));
    GameData::g_bulletFactory->updateLogic(GameData::g_fixFrameLen);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(BulletFactory::g_listBullets.size(), 1u);
    // The surviving bullet refers to the local vector seen, so it is dropped before that goes out
    // of scope.
    GameData::g_bulletFactory->Clear();
    EXPECT_TRUE(BulletFactory::g_listBullets.empty());
}

TEST_F(BattleLogicTest, AStepsFaultIsLoggedOncePerBattleWhateverIsThrownAndTheFrameGoesOn)
{
    // A bullet and the map's rules throw what is no standard exception, a
    // player's update a standard one; each is caught where its step is.
    struct Thrower : BulletObject {
        void OnLogic(LockStep::Fix64) override { throw 7; }
    };
    struct FailingPlayer : Player {
        FailingPlayer() : Player(1001, 0) {}
        void updateLogic(LockStep::Fix64) override { throw std::runtime_error("no deck"); }
    };
    struct Rules : MapObject {
        // A map that waits at the start holds its rules back up to frame 45, so with the flag set
        // frames 10 to 12 would not reach OnLogic.
        Rules() { IsGameStartNeedWait = false; }
        void OnLogic() override
        {
            ++runs;
            // The thrown number changes from frame to frame (1, 2, 3), yet the log treats it as
            // one repeated fault.
            throw runs;
        }
        int runs = 0;
    };
    auto rules = std::make_shared<Rules>();
    GameData::g_map = rules;
    BulletFactory::g_listBullets.push_back(std::make_unique<Thrower>());
    GameData::g_troopManager->addTroop(std::make_unique<Troop>(1))->addPlayer(std::make_unique<FailingPlayer>());
    BattleLogic logic(&net);
    Engine::LogCapture capture;
    Packet::SingleFramePacket frame;
    for (int i = 0; i < 3; ++i) {
        // Neither init nor startBattle has run, so the frame number that the log lines carry is
        // set by hand.
        GameData::g_uGameLogicFrame = static_cast<std::uint32_t>(10 + i);
        logic.frameLockLogic(frame);
    }
    EXPECT_EQ(rules->runs, 3) << "the map's rules run in every frame";
    EXPECT_EQ(capture.count(Engine::LogLevel::Error), 3) << "one line per fault, in the frame it first came";
    EXPECT_EQ(capture.count(Engine::LogLevel::Error, "frame 10: bullets"), 1);
    EXPECT_EQ(capture.count(Engine::LogLevel::Error, "frame 10: no deck"), 1);
    EXPECT_EQ(capture.count(Engine::LogLevel::Error, "frame 10: map rules"), 1);
    logic.stopBattle();
    // Stopping adds one summary line per fault, which takes the total from 3 to 6, and starts the
    // fault count afresh.
    EXPECT_EQ(capture.count(Engine::LogLevel::Error, "3 times in this battle"), 3);
    EXPECT_EQ(capture.count(Engine::LogLevel::Error), 6);
    // The next battle writes its first fault again.
    logic.frameLockLogic(frame);
    // Three lines name the bullets by now: the first fault in frame 10, its summary at the stop,
    // and the first fault of the new battle.
    EXPECT_EQ(capture.count(Engine::LogLevel::Error, "bullets"), 3);
    logic.stopBattle();
    GameData::g_map.reset();
    GameData::g_bulletFactory->Clear();
    GameData::g_troopManager->Clear();
}

TEST_F(BattleLogicTest, FirstEntryOfAPlayerIsItsOperation)
{
    Trace trace;
    GameData::g_troopManager->Clear();
    auto troop = std::make_unique<Troop>(1);
    // The troop takes ownership of the players, so plain pointers are kept for the checks; they
    // hold until the Clear at the end.
    RecordingPlayer* a =
        static_cast<RecordingPlayer*>(troop->addPlayer(std::make_unique<RecordingPlayer>(trace, 5, "a")));
    RecordingPlayer* b =
        static_cast<RecordingPlayer*>(troop->addPlayer(std::make_unique<RecordingPlayer>(trace, 6, "b")));
    GameData::g_troopManager->addTroop(std::move(troop));
    Packet::SingleFramePacket frame;
    // Player 5 has two entries and the first, packet 10, counts. Player 6 has none and gets null.
    // Player 9 is in no troop, so packet 12 reaches nobody.
    for (auto [player, packet] : {std::pair{5, 10}, std::pair{5, 11}, std::pair{9, 12}}) {
        Packet::GameOpToClient* op = frame.add_ops();
        op->set_playerid(player);
        op->set_packetid(packet);
    }
    GameData::g_troopManager->updateLogic(GameData::g_fixFrameLen, &frame);
    EXPECT_EQ(a->m_lastOpt->packetid(), 10);
    EXPECT_EQ(b->m_lastOpt, nullptr);
    GameData::g_troopManager->Clear();
}

TEST_F(BattleLogicTest, ClearDropsTeamsAndMapButKeepsManagerAndFactory)
{
    // Clear empties these two objects in place instead of replacing them, so a pointer taken
    // before it stays usable afterwards.
    TroopManager* manager = GameData::g_troopManager;
    BulletFactory* factory = GameData::g_bulletFactory;
    auto troop = std::make_unique<Troop>(1);
    troop->addPlayer(std::make_unique<PlayerLocal>(1001, 0));
    GameData::g_troopManager->addTroop(std::move(troop));
    EXPECT_NE(GameData::g_troopManager->LocalPlayer, nullptr);
    GameData::g_map = std::make_shared<MapObject>();
    GameData::g_uGameLogicFrame = 90;
    GameData::g_bCloseLoading = true;
    GameData::g_v2MapSize = LockStep::FixVector2(3, 4);
    GameData::Clear();
    EXPECT_EQ(GameData::g_troopManager, manager);
    EXPECT_EQ(GameData::g_bulletFactory, factory);
    EXPECT_TRUE(GameData::g_troopManager->m_listTroops.empty());
    EXPECT_EQ(GameData::g_troopManager->LocalPlayer, nullptr);
    EXPECT_EQ(GameData::g_map, nullptr);
    // Logic frames count from 1, so the cleared counter is 1 and not 0.
    EXPECT_EQ(GameData::g_uGameLogicFrame, 1);
    EXPECT_FALSE(GameData::g_bCloseLoading);
    EXPECT_EQ(GameData::g_v2MapSize.x.RawValue(), 0);
}

} // namespace
} // namespace BattleTest

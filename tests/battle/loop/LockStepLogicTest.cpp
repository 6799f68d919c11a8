/*
 * Runs rendered frames through LockStepLogic and checks which logic steps follow, in what order
 * and when. Frame hands the loop a time step; the loop adds it to an accumulated time that starts
 * two frame lengths below zero and, once a step is due, takes a frame record from the UDPManager
 * and runs it. Recording doubles for players, hero, bullet and map append their calls to one
 * shared trace, while counters and due times are read from GameData and the loop. Replaced global
 * allocation operators let the last test count heap use.
 */
#include "BattleTestSupport.h"

#include "NetPacket.pb.h"
#include "battle/loop/LockStepLogic.h"
#include "battle/view/UnitController.h"

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <stdexcept>

// The replaced operators pair malloc with free; gcc cannot see that through
// the inlined calls of this file.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

// Counts allocations on the test's thread while enabled, to show that a
// rendered frame with nothing due allocates nothing.
namespace {
// Flag and counter are per thread, so allocations that other threads make in the meantime stay out
// of the number.
thread_local bool t_countAllocations = false;
thread_local long t_allocations = 0;
} // namespace

// Replaces the operator for the whole test binary. The default array form of new forwards here, so
// arrays are counted too.
void* operator new(std::size_t size)
{
    if (t_countAllocations)
        ++t_allocations;
    // malloc(0) may return null, which would be taken for a failure below, while new has to return
    // a non-null pointer even for size 0. Hence at least one byte is asked for.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// The non-throwing form too (std::stable_sort's buffer), so that every
// allocation of the binary pairs with the free below.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (t_countAllocations)
        ++t_allocations;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace BattleTest {
namespace {

// One logic frame is 273 steps of 1/4096 second, about 0.0667 s. A float holds this value exactly,
// so it agrees with the raw fixed-point time of 273 that the tests read after one frame.
constexpr float kFrameLen = 273.0F / 4096.0F;

// A local battle (no server): one team of a local player with a hero and a
// remote player, the recording map, and the loop driven by hand with frame times.
class LockStepLogicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobals();
        Start(Packet::GameInitPacket{});
    }
    void TearDown() override
    {
        // The map, players and bullets in the globals write into this fixture's trace, so they are
        // dropped before the fixture's members are destroyed.
        GameData::g_map.reset();
        GameData::g_troopManager->Clear();
        GameData::g_bulletFactory->Clear();
        // Both are shared by the whole process: a matched packet left behind would put the next
        // test's battle online, and a raised error view would already be on when a test looks for
        // it.
        UDPManager::g_gameMatchedPacket = nullptr;
        NetErrorViewRequest::bIsOn.store(false);
    }

    // May be called again inside a test to begin with another packet. The teams of the earlier
    // call are dropped on the way, and local, remote and hero are pointed at the new objects. The
    // local player is built with id 1001 whatever playerId says.
    void Start(const Packet::GameInitPacket& packet, std::int32_t playerId = 1001)
    {
        net.Init(playerId, &packet, nullptr);
        logic = std::make_unique<BattleLogic>(&net);
        logic->init();
        // Has to come before the team is added, because starting a battle empties the troop list
        // and the bullets.
        logic->startBattle();
        map = std::make_shared<RecordingMap>(trace);
        GameData::g_map = map;
        auto troop = std::make_unique<Troop>(1);
        auto localPlayer = std::make_unique<RecordingLocalPlayer>(trace, 1001, "local");
        local = localPlayer.get();
        hero = GiveHero<RecordingUnit>(*local, trace, "hero");
        auto remotePlayer = std::make_unique<RecordingPlayer>(trace, 1002, "remote");
        remote = remotePlayer.get();
        troop->addPlayer(std::move(localPlayer));
        troop->addPlayer(std::move(remotePlayer));
        GameData::g_troopManager->addTroop(std::move(troop));
        GameData::g_troopManager->m_listUnitsOrderByWeight.push_back(hero);
        local->OnInit(&net);
    }

    LockStepLogic& loop() { return *logic->lockStepLogic(); }
    void Frame(float dt) { loop().updateLogic(dt); }

    // Declared first and so destroyed last, since the doubles refer to it. In the same way net
    // outlives logic, which is given its address.
    Trace trace;
    UDPManager net;
    std::unique_ptr<BattleLogic> logic;
    std::shared_ptr<RecordingMap> map;
    // Plain pointers to objects that Start hands over to the troop; they hold only until the teams
    // are cleared.
    RecordingLocalPlayer* local = nullptr;
    RecordingPlayer* remote = nullptr;
    RecordingUnit* hero = nullptr;
};

TEST_F(LockStepLogicTest, OneLogicFrameRunsInTheOrderOfTheFrame)
{
    BulletFactory::g_listBullets.push_back(std::make_unique<RecordingBullet>(trace));
    // Lifts the accumulated time from -0.1333 to about 0.0667 s, past the zero at which the first
    // logic frame is due.
    Frame(0.2F);
    const Trace expected = {"hero.recordLastPos",       "bullet.OnLogic",
                            "local.SetLastLogicOpt()",  "local.OnSyncLastLogicFrame",
                            "remote.SetLastLogicOpt()", "remote.OnSyncLastLogicFrame",
                            "local.updateLogic",        "hero.updateLogic",
                            "remote.updateLogic",       "hero.AdjustPositionPrepare",
                            "hero.AdjustPositionMove",  "local.LogicOnEnd",
                            "remote.LogicOnEnd",        "map.OnLogic"};
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(GameData::g_uGameLogicFrame, 2);
    EXPECT_EQ(GameData::g_fixGameLogicTime.RawValue(), 273);
}

TEST_F(LockStepLogicTest, ErrorInPlayersUpdateSkipsTheRestButMapAndFrameCount)
{
    Engine::LogCapture log;
    // The throw ends the whole team step and not just this player's part: the hero's and the
    // remote player's updates, the position adjusting and LogicOnEnd are all missing from the
    // trace. The map's rules are a step of their own and still run.
    local->throwInUpdate = true;
    Frame(0.2F);
    const Trace expected = {"hero.recordLastPos",
                            "local.SetLastLogicOpt()",
                            "local.OnSyncLastLogicFrame",
                            "remote.SetLastLogicOpt()",
                            "remote.OnSyncLastLogicFrame",
                            "local.updateLogic",
                            "map.OnLogic"};
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(GameData::g_uGameLogicFrame, 2);
    trace.clear();
    local->throwInUpdate = false;
    Frame(kFrameLen);
    EXPECT_EQ(trace.size(), 14u - 1u); // the next frame runs whole (no bullet this time)
}

TEST_F(LockStepLogicTest, AnErrorInBulletsHandOutOrMapRulesIsLoggedAndTheFrameStillCounts)
{
    struct ThrowingBullet : BulletObject {
        void OnLogic(LockStep::Fix64) override { throw std::runtime_error("bullet failed"); }
    };
    struct ThrowingMap : RecordingMap {
        using RecordingMap::RecordingMap;
        void OnLogic() override
        {
            // Records the call before throwing, so the trace of the failing map equals that of a
            // whole frame.
            RecordingMap::OnLogic();
            throw std::runtime_error("map failed");
        }
    };
    // A player of the start data whose operation cannot be applied.
    struct RefusingPlayer : Player {
        // Added to the troop last, so local and remote already have their operations when this one
        // throws. The updates that would follow are then skipped for every player.
        RefusingPlayer() : Player(1003, 0) { m_bFromStartData = true; }
        void OnSyncLastLogicFrame(const Packet::GameOpToClient*) override
        {
            throw std::runtime_error("operation failed");
        }
    };
    const Trace whole = {"hero.recordLastPos",
                         "local.SetLastLogicOpt()",
                         "local.OnSyncLastLogicFrame",
                         "remote.SetLastLogicOpt()",
                         "remote.OnSyncLastLogicFrame",
                         "local.updateLogic",
                         "hero.updateLogic",
                         "remote.updateLogic",
                         "hero.AdjustPositionPrepare",
                         "hero.AdjustPositionMove",
                         "local.LogicOnEnd",
                         "remote.LogicOnEnd",
                         "map.OnLogic"};
    struct Case {
        const char* name;
        std::function<void()> arm;
        const char* error;
        Trace expected;
    };
    const Case cases[] = {
        {"a bullet", [] { BulletFactory::g_listBullets.push_back(std::make_unique<ThrowingBullet>()); },
         "bullets: bullet failed", whole},
        {"the hand-out of operations",
         [] { GameData::g_troopManager->m_listTroops.front()->addPlayer(std::make_unique<RefusingPlayer>()); },
         "teams: operation failed",
         {"hero.recordLastPos", "local.SetLastLogicOpt()", "local.OnSyncLastLogicFrame", "remote.SetLastLogicOpt()",
          "remote.OnSyncLastLogicFrame", "map.OnLogic"}},
        {"the map's rules", [this] { GameData::g_map = std::make_shared<ThrowingMap>(trace); }, "map rules: map failed",
         whole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetGlobals();
        trace.clear();
        Start(Packet::GameInitPacket{});
        // The fault is armed after Start, which would otherwise clear the bullet or the player
        // away again. The capture begins later still, so that only lines written by the frame are
        // counted.
        c.arm();
        Engine::LogCapture log;
        EXPECT_NO_THROW(Frame(0.2F));
        EXPECT_EQ(trace, c.expected);
        EXPECT_EQ(log.count(Engine::LogLevel::Error, c.error), 1);
        // The frame record was run and counted like any other.
        EXPECT_EQ(GameData::g_uGameLogicFrame, 2);
        EXPECT_EQ(GameData::g_fixGameLogicTime.RawValue(), 273);
        EXPECT_EQ(net.HandledFrame(), 2);
        EXPECT_NO_THROW(Frame(kFrameLen));
        EXPECT_EQ(GameData::g_uGameLogicFrame, 3);
        EXPECT_EQ(net.HandledFrame(), 3);
    }
}

TEST_F(LockStepLogicTest, FirstLogicFrameAndSendingOnTheThirdFrameOfFiftyMilliseconds)
{
    // From -0.1333 s, three steps of 0.05 s lead to about -0.083, -0.033 and 0.017. Only the last
    // passes zero, where the sending and the first logic frame are both due; each due time then
    // moves on by one frame length.
    for (int rendered = 1; rendered <= 3; ++rendered) {
        SCOPED_TRACE(rendered);
        Frame(0.05F);
        const bool due = rendered == 3;
        EXPECT_EQ(GameData::g_uGameLogicFrame, due ? 2 : 1);
        EXPECT_EQ(loop().NextSendCommand(), due ? kFrameLen : 0.0F);
        EXPECT_EQ(loop().NextGameTime(), due ? kFrameLen : 0.0F);
    }
}

TEST_F(LockStepLogicTest, CatchUpRunsQueueDownToTwo)
{
    // Frames 2..7 recorded: the first is dropped on taking them, five stay queued.
    Start(StartPacketWithFrames(2, 6, 1002));
    ASSERT_EQ(net.ListCachedCommandCount(), 5u);
    // The accumulated time becomes about 2.5 frame lengths. Records 3, 4 and 5 run, which takes
    // the logic frame from 1 to 4, and records 6 and 7 stay queued.
    Frame(0.3F); // accumulated 0.3 - 2 frame lengths
    EXPECT_EQ(GameData::g_uGameLogicFrame, 4);
    EXPECT_EQ(net.ListCachedCommandCount(), 2u);
    EXPECT_EQ(net.HandledFrame(), 5);
    // Due next at the first whole frame length not below the accumulated time.
    const float accumulated = loop().AccumilatedTime();
    // With 2.5 frame lengths accumulated the next due time is the third: 3 is not below 2.5, while
    // 2 is.
    EXPECT_GE(loop().NextGameTime(), accumulated);
    EXPECT_LT(loop().NextGameTime() - kFrameLen, accumulated);
}

TEST_F(LockStepLogicTest, WaitsWithoutFrameRecordAndFractionGrowsBeyondOne)
{
    // Online without a socket: no frame record comes.
    auto matched = std::make_shared<Packet::GameMatchedPacket>();
    // A matched packet with a game id makes the battle an online one, so the loop waits for frame
    // records to arrive instead of running on local ones.
    matched->set_gameid(5);
    UDPManager::g_gameMatchedPacket = matched;
    net.SetReachability(std::make_shared<FixedReachability>(NetworkReachability::NotReachable));
    for (int i = 0; i < 5; ++i)
        Frame(kFrameLen);
    EXPECT_EQ(GameData::g_uGameLogicFrame, 1);
    EXPECT_EQ(loop().NextGameTime(), 0.0F);
    // Time goes on while the due time stays at 0. Five frame lengths less the starting two leave
    // three, so the fraction is about (3 + 1 - 0) / 1 = 4.
    EXPECT_GT(loop().Interpolation(), 1.0F);
    EXPECT_TRUE(trace.empty());
}

TEST_F(LockStepLogicTest, RenderFractionAfterARunFrameLiesInZeroToOne)
{
    // The first four steps add up to 0.15 s and so pass the starting 0.1333 s: the first logic
    // frame runs in the fourth, with a fraction of about 0.25. Before that only the formula is
    // checked.
    const float steps[] = {0.01F, 0.05F, 0.07F, 0.02F, 0.033F, 0.1F, 0.016F, 0.2F};
    for (float dt : steps) {
        SCOPED_TRACE(dt);
        const int before = GameData::g_uGameLogicFrame;
        Frame(dt);
        if (GameData::g_uGameLogicFrame != before) {
            EXPECT_GT(loop().Interpolation(), 0.0F);
            EXPECT_LE(loop().Interpolation(), 1.0F);
        }
        // Compared exactly, so the loop has to arrive at the same float; the same terms combined
        // in another order could round differently.
        const float expected = (loop().AccumilatedTime() + kFrameLen - loop().NextGameTime()) / kFrameLen;
        EXPECT_EQ(loop().Interpolation(), expected);
    }
}

TEST_F(LockStepLogicTest, StartWaitRecordsPositionsOnlyUpToFrame45)
{
    map->IsGameStartNeedWait = true;
    for (int frame = 1; frame <= 46; ++frame) {
        SCOPED_TRACE(frame);
        trace.clear();
        // Two of the first three frame lengths only bring the clock up to zero. From then on one
        // frame length gives one logic frame per round.
        Frame(kFrameLen * (frame == 1 ? 3.0F : 1.0F));
        ASSERT_EQ(GameData::g_uGameLogicFrame, frame + 1);
        // Frame 45 is the last one held back; frame 46 runs through to the map's rules.
        if (frame <= 45)
            EXPECT_EQ(trace, (Trace{"hero.recordLastPos"}));
        else
            EXPECT_EQ(trace.back(), "map.OnLogic");
    }
}

TEST_F(LockStepLogicTest, PauseStopsEverythingAndTimeResumesWhereItStood)
{
    Frame(0.05F);
    const float accumulated = loop().AccumilatedTime();
    const RenderFraction fraction = loop().Interpolation();
    GameData::g_bPause = true;
    // Paused time is thrown away and not saved up. After these five seconds the next 0.05 s adds
    // only itself, from about -0.083 to -0.033 s.
    for (int i = 0; i < 10; ++i)
        Frame(0.5F);
    EXPECT_EQ(loop().AccumilatedTime(), accumulated);
    EXPECT_EQ(loop().Interpolation(), fraction);
    EXPECT_EQ(loop().NextSendCommand(), 0.0F);
    EXPECT_EQ(GameData::g_uGameLogicFrame, 1);
    GameData::g_bPause = false;
    Frame(0.05F);
    EXPECT_EQ(loop().AccumilatedTime(), accumulated + 0.05F);
}

TEST_F(LockStepLogicTest, AfterTheEndCountersGoOnAndViewsStop)
{
    Frame(0.2F);
    const int renders = hero->renders;
    GameData::g_bBattleEnd.store(true);
    trace.clear();
    for (int i = 0; i < 4; ++i)
        Frame(kFrameLen);
    // One frame before the end and four after it take the counter from 1 to 6 and the time to five
    // frame lengths, although no player, unit or map is called any more.
    EXPECT_EQ(GameData::g_uGameLogicFrame, 6);
    EXPECT_EQ(GameData::g_fixGameLogicTime.RawValue(), 5 * 273);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(hero->renders, renders);
}

TEST_F(LockStepLogicTest, AfterTheEndTheExchangeStepsOncePerFrameLength)
{
    Frame(0.2F);
    GameData::g_bBattleEnd.store(true);
    // Without a server the first step goes straight to the final result, the
    // next one closes the exchange.
    Frame(kFrameLen);
    EXPECT_EQ(net.EndStep(), BattleEndExchange::kStepFinal);
    EXPECT_TRUE(net.ShowResult());
    Frame(kFrameLen);
    EXPECT_EQ(net.EndStep(), BattleEndExchange::kStepDone);
}

TEST_F(LockStepLogicTest, OnlineTheSilenceWatchRunsOnADueStepWithoutFrameRecord)
{
    auto matched = std::make_shared<Packet::GameMatchedPacket>();
    matched->set_gameid(5);
    UDPManager::g_gameMatchedPacket = matched;
    net.SetReachability(std::make_shared<FixedReachability>(NetworkReachability::NotReachable));
    // Both clocks stand still, so the reconnect time can be checked against the second one's exact
    // 100.0.
    net.SetClocks({[] { return std::int64_t{1'700'000'000'000}; }, [] { return 100.0; }});
    Frame(0.05F); // nothing due yet
    EXPECT_EQ(net.ReconnectTime(), 0.0);
    // Brings the accumulated time from about -0.083 to 0.117 s. A step is now due but has no
    // record to run, so the frame counter stays at 1 while the watch acts.
    Frame(0.2F);
    // Nothing was ever received: the error view is requested and a reconnection tried.
    EXPECT_EQ(GameData::g_uGameLogicFrame, 1);
    EXPECT_EQ(net.ReconnectTime(), 100.0);
    EXPECT_TRUE(NetErrorViewRequest::bIsOn.load());
}

TEST_F(LockStepLogicTest, LoadingClosesOnceTheJoinFrameIsReached)
{
    Packet::GameInitPacket join;
    join.set_currentframe(3);
    Start(join);
    // Ends just past zero, at about 0.007 s, so one logic frame runs and the counter reads 2,
    // still short of the join frame 3. The next frame length brings it to 3 and the loading screen
    // closes.
    Frame(0.14F);
    EXPECT_EQ(GameData::g_uGameLogicFrame, 2);
    EXPECT_FALSE(GameData::g_bCloseLoading);
    Frame(kFrameLen);
    EXPECT_EQ(GameData::g_uGameLogicFrame, 3);
    EXPECT_TRUE(GameData::g_bCloseLoading);
}

TEST_F(LockStepLogicTest, ClosingTheLoadingScreenMovesTheCameraToTheLocalHero)
{
    struct View : UnitController {
        std::optional<Engine::Vector3> ViewPosition() const override { return Engine::Vector3{3.0F, 0.0F, -4.0F}; }
        void UpdateRenderPosition(const BattleUnitObject&, RenderFraction) override {}
    } view;
    hero->m_viewController = &view;
    GameData::g_v3CameraForceMoveTo = Engine::Vector3{};
    Frame(0.2F);
    EXPECT_EQ(GameData::g_v3CameraForceMoveTo, (Engine::Vector3{3.0F, 0.0F, -4.0F}));
    // view lives on this test's stack while the hero stays until TearDown, so the pointer is taken
    // back before view is destroyed.
    hero->m_viewController = nullptr;
}

TEST_F(LockStepLogicTest, TheFirstRegisteredLoadScreenIsClosed)
{
    ScopedMediator listener("Listener",
                            {"Battle1V1LoadMediator.CLOSE", "BattleLoadMediator.CLOSE", "Battle3V3LoadMediator.CLOSE",
                             "Battle2V2LoadMediator.CLOSE"});
    // Registered before the plain load screen, yet only the plain one is told to close: the loop's
    // own order of names decides, not the order of registration.
    ScopedMediator load2v2("Battle2V2LoadMediator", {});
    ScopedMediator load("BattleLoadMediator", {});
    Frame(0.2F);
    EXPECT_TRUE(GameData::g_bCloseLoading);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"BattleLoadMediator.CLOSE"}));
    Frame(kFrameLen);
    // Closing happens once per battle, so a further frame sends no second message.
    EXPECT_EQ(listener->heard.size(), 1u);
}

TEST_F(LockStepLogicTest, ReplayRunsOneRecordedFramePerRenderedFrame)
{
    // Player id 0 together with recorded frames starts a replay. The first of the 100 records is
    // dropped on taking them, which leaves 99.
    Start(StartPacketWithFrames(1, 100, 1002), 0);
    ASSERT_TRUE(GameData::g_bReplayMode);
    ASSERT_EQ(net.ListCachedCommandCount(), 99u);
    // A full second is worth about 15 frame lengths, but a replay runs a single record per call
    // whatever the time step.
    Frame(1.0F);
    EXPECT_EQ(GameData::g_uGameLogicFrame, 2);
    EXPECT_TRUE(GameData::g_bCloseLoading);
    EXPECT_EQ(GameData::g_fixGameLogicTime, LockStep::Fix64(kFrameLen));
    EXPECT_EQ(remote->m_lastOpt->packetid(), 2);
    for (int i = 0; i < 120; ++i)
        Frame(kFrameLen);
    // The recording ran out: empty frame records follow and the battle runs on.
    EXPECT_EQ(GameData::g_uGameLogicFrame, 122);
    EXPECT_FALSE(GameData::g_bBattleEnd.load());
    EXPECT_EQ(remote->m_lastOpt, nullptr);
}

TEST_F(LockStepLogicTest, NothingDueAllocatesNothing)
{
    // Leaves half a frame length accumulated, with the next due times at one. The two small steps
    // below only reach 0.7, so neither a sending nor a logic frame falls due.
    Frame(2.5F * kFrameLen); // the first sending and the first logic frame
    const float sendDue = loop().NextSendCommand();
    t_allocations = 0;
    t_countAllocations = true;
    Frame(0.1F * kFrameLen);
    Frame(0.1F * kFrameLen);
    // Counting stops before the checks, so that whatever the assertions allocate stays out of the
    // number.
    t_countAllocations = false;
    EXPECT_EQ(t_allocations, 0);
    EXPECT_EQ(GameData::g_uGameLogicFrame, 2);
    EXPECT_EQ(loop().NextSendCommand(), sendDue);
}

} // namespace
} // namespace BattleTest

/*
 * Drives one UDPManager by hand, without a server: messages go straight into its receive handler
 * and the clocks are set by the test, so every expected number can be worked out. The fixture sets
 * up a local battle at the first frame that makes records. AddCommand turns the player's state
 * into a numbered record that waits in a queue; an acknowledgement or a popped local frame takes
 * it out again, while a second list keeps it as history. Table tests that need a fresh battle per
 * row call SetUp again, which restarts ids, queues and samples but leaves the clocks where they
 * were.
 */
#include "BattleTestSupport.h"

#include "battle/core/MapInfo.h"
#include "battle/model/card/CardBase.h"
#include "battle/net/UDPManager.h"
#include "engine/Log.h"
#include "engine/testing/SteppedRuntime.h"
#include "services/util/Loom.h"

#include <cmath>
#include <limits>
#include <numeric>

namespace BattleTest {
namespace {

// The values are atomic because one test lets a second thread receive while the main thread owns
// the fixture. The functions from clocks() hold this object's address, so it must outlive the
// manager they are given to.
struct FakeClocks {
    std::atomic<std::int64_t> ms{1'000'000};
    std::atomic<double> seconds{100.0};
    UDPManager::Clocks clocks()
    {
        return {[this] { return ms.load(); }, [this] { return seconds.load(); }};
    }
};

// The message travels as serialized bytes, so the manager has to decode it just as it would a
// datagram's content.
Packet::NetPacket envelope(Packet::OpCode op, const google::protobuf::MessageLite& message)
{
    Packet::NetPacket p;
    p.set_opcode(op);
    p.set_opdata(message.SerializeAsString());
    return p;
}

// Sets no stamps and no frames, so receiving it adds no delay sample and queues nothing; the
// acknowledged id is its whole effect on the queues.
Packet::GamePacket ack(std::int32_t ackPacketId)
{
    Packet::GamePacket p;
    p.set_ackpacketid(ackPacketId);
    return p;
}

// The acknowledged id stays 0, which drops no waiting record, and the frames carry a number but no
// operations.
Packet::GamePacket framesOf(std::initializer_list<int> frames)
{
    Packet::GamePacket p;
    for (int f : frames)
        p.add_frames()->set_frame(f);
    return p;
}

std::vector<int> frameNumbers(const std::vector<Packet::SingleFramePacket>& list)
{
    std::vector<int> out;
    for (const auto& f : list)
        out.push_back(f.frame());
    return out;
}

std::vector<int> packetIds(const std::vector<Packet::GameOpToServer>& list)
{
    std::vector<int> out;
    for (const auto& op : list)
        out.push_back(op.packetid());
    return out;
}

// A local battle past the start wait, with a local player that has a hero.
class UDPManagerTest : public ::testing::Test {
protected:
    // Also called from inside tests to start a new battle. Init puts the packet id back to 0, so
    // the next record is number 1. Frame 46 is the first at which records are made, and in
    // ROOM_SINGLE that also takes a living hero, hence GiveHero; OnInit then registers the player
    // with the manager.
    void SetUp() override
    {
        ResetGlobals();
        net.SetClocks(clock.clocks());
        Packet::GameInitPacket start;
        start.set_gametype(Packet::ROOM_SINGLE);
        start.set_map(7);
        net.Init(1001, &start, nullptr);
        GameData::g_uGameLogicFrame = 46;
        GiveHero(player);
        player.OnInit(&net);
    }
    // The hero test puts a map into this global; left there, it would outlast the test.
    void TearDown() override { GameData::g_map.reset(); }

    // Runs the handler on the calling thread, so its direct effects can be checked as soon as this
    // returns. Notifications to mediators come later, when the engine steps.
    void Receive(Packet::OpCode op, const google::protobuf::MessageLite& m)
    {
        net.OnUDPClientReceiveData(envelope(op, m));
    }
    // A GamePacket whose delay sample, received now, is `sample` ms.
    void ReceiveSample(std::int64_t sample)
    {
        Packet::GamePacket p;
        // The server holds the packet for 510 - 500 = 10 ms, so the trip has to be 10 ms longer
        // than the sample. For a sample of 30 at time 1,000,000 the client stamp is 999,960: trip
        // 40, less 10, gives 30.
        p.set_clientsendstamp(clock.ms.load() - sample - 10);
        p.set_serverrecvstamp(500);
        p.set_serversendstamp(510);
        Receive(Packet::GAME, p);
    }

    // The order matters when the fixture is destroyed, which runs from the last member to the
    // first. The player goes first and takes itself out of the manager, which must still exist;
    // the manager goes before the clock that its clock functions read.
    FakeClocks clock;
    UDPManager net;
    PlayerLocal player{1001, 0};
};

// An acknowledgement covers every record up to and including its id: 7 removes 5, 6 and 7 and
// leaves 8. An older or zero id removes nothing, and one above all the ids simply empties the
// queue.
TEST_F(UDPManagerTest, AcknowledgementDropsRecordsUpToItsId)
{
    struct Case {
        const char* name;
        int ackId;
        std::vector<int> left;
    };
    const Case cases[] = {{"ack 7 of 5..8", 7, {8}},
                          {"ack 0", 0, {5, 6, 7, 8}},
                          {"ack above all", 99, {}},
                          {"ack 4 (older)", 4, {5, 6, 7, 8}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (int i = 0; i < 4; ++i)
            net.AddCommand();
        // Clears records 1 to 4. Without this the next four calls would add nothing, as no more
        // than four records may wait, and there would be no id below the queue for the "older" row
        // to acknowledge.
        Receive(Packet::GAME, ack(4));
        for (int i = 0; i < 4; ++i)
            net.AddCommand();
        ASSERT_EQ(packetIds(net.CachedSendCommand()), (std::vector<int>{5, 6, 7, 8}));
        Receive(Packet::GAME, ack(c.ackId));
        EXPECT_EQ(packetIds(net.CachedSendCommand()), c.left);
    }
}

// A frame is queued when its number is exactly one above the last queued one, and skipped
// otherwise. After 1, 2, 3 the packet {5, 4} adds just 4: the 5 comes too early and is not kept
// for later, so it has to be sent again.
TEST_F(UDPManagerTest, FrameRecordsAreTakenStrictlyInOrder)
{
    struct Case {
        const char* name;
        std::initializer_list<int> frames;
        std::vector<int> queued;
    };
    const Case cases[] = {{"repeat then next", {3, 4, 5}, {1, 2, 3, 4, 5}},
                          {"reversed", {5, 4}, {1, 2, 3, 4}},
                          {"gap", {5, 6}, {1, 2, 3}},
                          {"duplicate in one packet", {4, 4, 5}, {1, 2, 3, 4, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Receive(Packet::GAME, framesOf({1, 2, 3}));
        ASSERT_EQ(net.CachedFrame(), 3);
        Receive(Packet::GAME, framesOf(c.frames));
        EXPECT_EQ(frameNumbers(net.ListCachedCommand()), c.queued);
        // The cached frame number moves with the queue's tail, so a skipped frame must not raise
        // it.
        EXPECT_EQ(net.CachedFrame(), c.queued.back());
    }
}

// The sample is (received - client send) - (server send - server receive), kept when it lies from
// 1 to 459. The first row gives (1100 - 1000) - (1030 - 1020) = 90. The overflow rows use stamps
// whose differences do not fit 64 bits: in one the server's hold itself, in the other the trip
// less the hold. Both must yield no sample.
TEST_F(UDPManagerTest, DelaySampleIsRoundTripLessServerHoldWithinBounds)
{
    struct Case {
        const char* name;
        std::int64_t clientSend, serverRecv, serverSend, receivedAt;
        std::optional<std::int64_t> sample;
    };
    const std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    const Case cases[] = {
        {"90 ms", 1000, 1020, 1030, 1100, 90},
        {"computed 0", 1000, 1020, 1120, 1100, std::nullopt},
        {"computed 1", 1000, 1020, 1119, 1100, 1},
        {"computed 459", 1000, 1020, 1030, 1469, 459},
        {"computed 460", 1000, 1020, 1030, 1470, std::nullopt},
        {"no client stamp", 0, 1020, 1030, 1100, std::nullopt},
        {"no server stamp", 1000, 0, 1030, 1100, std::nullopt},
        {"overflowing hold", 1000, 1, std::numeric_limits<std::int64_t>::min(), 1100, std::nullopt},
        {"overflowing trip", 1, kMax, 1, kMax, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Set before the packet is received, because this clock gives both the end of the trip and
        // the receive stamp. SetUp does not put it back, so each row sets its own time.
        clock.ms.store(c.receivedAt);
        Packet::GamePacket p;
        p.set_clientsendstamp(c.clientSend);
        p.set_serverrecvstamp(c.serverRecv);
        p.set_serversendstamp(c.serverSend);
        Receive(Packet::GAME, p);
        // Holds for every row: a packet whose sample is rejected still counts as heard from the
        // server.
        EXPECT_EQ(net.LastUDPReceiveStamp(), c.receivedAt);
        const auto samples = net.DelaySamples();
        if (c.sample)
            EXPECT_EQ(samples, (std::vector<std::int64_t>{*c.sample}));
        else
            EXPECT_TRUE(samples.empty());
    }
}

// Below thirty samples the mean reads 0. With 1 to 30 the sum is 465, and integer division makes
// 15 of 15.5. The sample 100 then pushes the oldest, 1, out of the window: 564 / 30 gives 18.
TEST_F(UDPManagerTest, DelayMeanNeedsThirtySamples)
{
    for (int i = 1; i <= 29; ++i)
        ReceiveSample(i);
    EXPECT_EQ(net.GetUDPDelay(), 0);
    ReceiveSample(30);
    EXPECT_EQ(net.GetUDPDelay(), (30 * 31 / 2) / 30);
    ReceiveSample(100);
    EXPECT_EQ(net.GetUDPDelay(), (30 * 31 / 2 - 1 + 100) / 30);
}

// The text holds the mean, the largest sample and the mean of the top few, over all samples rather
// than the last thirty. The top few is one sample in the short rows and two of the 250, so (249 +
// 250) / 2 = 249.50. The "eighths" row has the mean 9 / 8 = 1.125, an exact tie: it must become
// 1.13, where rounding ties to even would give 1.12.
TEST_F(UDPManagerTest, DelayStringTable)
{
    struct Case {
        const char* name;
        std::vector<std::int64_t> samples;
        std::string text;
    };
    std::vector<std::int64_t> many(250);
    std::iota(many.begin(), many.end(), 1); // 1..250: the two largest are 249 and 250
    const Case cases[] = {
        {"none", {}, "0.00,0.00,0.00"},
        {"10 20 30", {30, 10, 20}, "20.00,30.00,30.00"},
        {"250 samples", many, "125.50,250.00,249.50"},
        {"thirds round half up", {1, 1, 2}, "1.33,2.00,2.00"},
        {"two thirds", {1, 2, 2}, "1.67,2.00,2.00"},
        {"eighths", {1, 1, 1, 1, 1, 1, 1, 2}, "1.13,2.00,2.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (std::int64_t s : c.samples)
            ReceiveSample(s);
        EXPECT_EQ(net.GetUDPDelayString(), c.text);
    }
}

// The string needs the samples by size and the mean needs them by arrival, from the same store.
// The value 400 stays below the limit of 460, so the first thirty are really stored.
TEST_F(UDPManagerTest, DelayStringLeavesTheLatestSamplesForTheMean)
{
    // 30 samples 400 then 30 samples 2: the mean of the last 30 is 2. Sorting
    // the samples in place would make it 400.
    for (int i = 0; i < 30; ++i)
        ReceiveSample(400);
    for (int i = 0; i < 30; ++i)
        ReceiveSample(2);
    (void)net.GetUDPDelayString();
    EXPECT_EQ(net.GetUDPDelay(), 2);
}

TEST_F(UDPManagerTest, NoRecordBeforeFrame46AndAnEarlyPlacementWaits)
{
    // The placement is given the card's address, so `row` has to stay in scope until the record
    // has been made.
    const auto row = CardRow(321);
    const CardBase& card = *row;
    GameData::g_uGameLogicFrame = 45;
    // A placement waits in this slot until a record can carry it. The call at frame 45 must leave
    // it there, and the record at frame 46 takes it and empties the slot, so the card is placed
    // once.
    net.PlacedCard.emplace(3, &card, 4096, -8192);
    net.AddCommand();
    EXPECT_TRUE(net.CachedSendCommand().empty());
    EXPECT_TRUE(net.PlacedCard.has_value());
    GameData::g_uGameLogicFrame = 46;
    net.AddCommand();
    const auto records = net.CachedSendCommand();
    ASSERT_EQ(records.size(), 1u);
    // The call at frame 45 used up no id. Ids have to run without gaps, since the history is read
    // at index id - 1.
    EXPECT_EQ(records[0].packetid(), 1);
    EXPECT_EQ(records[0].cardid(), 321);
    EXPECT_EQ(records[0].slotid(), 3);
    EXPECT_EQ(records[0].placecardx(), 4096);
    EXPECT_EQ(records[0].placecardy(), -8192);
    EXPECT_FALSE(net.PlacedCard.has_value());
}

// Each joystick axis is scaled by 100 and cut toward zero, so -0.259 becomes -25 and not -26. The
// two card flags share one field as two bits, giving 3 when both are set. The status packs three
// counters 16 bits apart: energy from bit 48, total added from bit 32, total spent from bit 16.
TEST_F(UDPManagerTest, RecordCarriesJoystickCommandsChangeAndStatus)
{
    player.m_nEnergy = 7;
    player.m_nTotalAddEnergy = 12;
    player.m_nTotalDecEnergy = 5;
    player.SetJoystick(0.5F, -0.259F);
    net.gameCommand = Packet::Surrender | Packet::HandleCard;
    net.ChangedCard = true;
    net.DrawCard = true;
    net.AddCommand();
    const auto op = net.CachedSendCommand().at(0);
    EXPECT_EQ(op.x(), 50);
    EXPECT_EQ(op.y(), -25);
    EXPECT_EQ(op.command(), 3);
    EXPECT_EQ(op.changecard(), 3);
    EXPECT_EQ(op.status(), (std::int64_t{7} << 48) + (std::int64_t{12} << 32) + (std::int64_t{5} << 16));
    EXPECT_EQ(net.SendMoveCommandCount, 1);
    // The flags are cleared once a record has carried them, so the next record does not report the
    // same change again.
    EXPECT_FALSE(net.ChangedCard);
    EXPECT_FALSE(net.DrawCard);
    EXPECT_EQ(net.CachedLocalRenderCommand().size(), 1u);

    struct Case {
        const char* name;
        float x, y;
        std::int32_t ox, oy;
    };
    // Each axis is limited on its own, so (3, -2) becomes (100, -100) without keeping its
    // direction. A NaN on one axis puts both at rest, even though the other is a valid 1.0.
    const Case joysticks[] = {{"rest", 0.0F, 0.0F, 0, 0},
                              {"tiny counts as rest", 5e-6F, 5e-6F, 0, 0},
                              {"beyond the edge", 3.0F, -2.0F, 100, -100},
                              {"NaN counts as rest", NAN, 1.0F, 0, 0}};
    for (const Case& c : joysticks) {
        SCOPED_TRACE(c.name);
        // Acknowledges everything made so far, so that the record read at index 0 below is the new
        // one and the limit of four is not reached. This loop does not call SetUp.
        Receive(Packet::GAME, ack(net.PacketId));
        player.SetJoystick(c.x, c.y);
        net.AddCommand();
        const auto last = net.CachedSendCommand().at(0);
        EXPECT_EQ(last.x(), c.ox);
        EXPECT_EQ(last.y(), c.oy);
    }
}

// With four waiting, further calls make no record and use up no id, so the one made after the
// acknowledgement is number 5.
TEST_F(UDPManagerTest, AtMostFourRecordsWait)
{
    for (int i = 0; i < 4; ++i)
        net.AddCommand();
    // The stick moves while the queue is full. Nothing is recorded then, but the position stays
    // with the player, and record 5 picks it up as 100.
    player.SetJoystick(1.0F, 0.0F);
    net.AddCommand();
    net.AddCommand();
    EXPECT_EQ(packetIds(net.CachedSendCommand()), (std::vector<int>{1, 2, 3, 4}));
    Receive(Packet::GAME, ack(1));
    net.AddCommand();
    const auto records = net.CachedSendCommand();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records.back().packetid(), 5);
    EXPECT_EQ(records.back().x(), 100);
}

// A killed hero stops the records in ROOM_SINGLE but not in 3v3 treasure, 2v2 or the magic
// adventure. The last of these is told by the map's catalog, so that row needs a map as well as a
// room type.
TEST_F(UDPManagerTest, HeroRequiredButInHerolessModes)
{
    struct Case {
        const char* name;
        Packet::RoomType room;
        MapCatalog catalog;
        bool made;
    };
    const Case cases[] = {{"single", Packet::ROOM_SINGLE, MapCatalog::None, false},
                          {"3v3 treasure", Packet::ROOM_3V3_TREASURE, MapCatalog::None, true},
                          {"2v2", Packet::ROOM_2V2, MapCatalog::None, true},
                          {"magic adventure", Packet::ROOM_ADVENTURE, MapCatalog::AdventureMagic, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The row's state goes in after SetUp, whose start packet publishes ROOM_SINGLE and would
        // overwrite the room type.
        player.m_hero->m_bKilled = true;
        GameData::g_GameType.store(c.room);
        auto map = std::make_shared<MapObject>();
        map->Catalog = c.catalog;
        GameData::g_map = map;
        net.AddCommand();
        EXPECT_EQ(net.CachedSendCommand().size(), c.made ? 1u : 0u);
    }
    SetUp();
    // With no player registered there is nothing to read a record from, and AddCommand must return
    // without making one.
    net.Player(nullptr);
    net.AddCommand();
    EXPECT_TRUE(net.CachedSendCommand().empty());
}

// In a local battle the manager builds each frame itself when it is popped, and takes one waiting
// record into it, the oldest first. The logic stands at frame 46, so the first frame built is 47.
TEST_F(UDPManagerTest, LocalFramesCarryTheOldestWaitingRecord)
{
    player.SetJoystick(1.0F, 0.0F);
    net.AddCommand();
    player.SetJoystick(0.0F, 1.0F);
    net.AddCommand();
    const auto first = net.PopFirstPacket();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->frame(), 47);
    ASSERT_EQ(first->ops_size(), 1);
    EXPECT_EQ(first->ops(0).playerid(), 1001);
    EXPECT_EQ(first->ops(0).packetid(), 1);
    EXPECT_EQ(first->ops(0).x(), 100);
    const auto second = net.PopFirstPacket();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->ops(0).packetid(), 2);
    EXPECT_EQ(second->ops(0).y(), 100);
    // With nothing waiting a local battle still gets a frame, just without operations, so the loop
    // is not held up as it would be by an empty queue.
    const auto empty = net.PopFirstPacket();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->ops_size(), 0);
    // Popping takes records from the waiting queue alone; the history still holds both.
    EXPECT_EQ(net.CachedLocalRenderCommand().size(), 2u);
}

// The filler runs on each frame the manager builds, after the local record has been put in, and
// may add operations for other players.
TEST_F(UDPManagerTest, LocalFrameFillerAddsOtherSeatsToBuiltFramesOnly)
{
    std::vector<int> filled;
    net.SetLocalFrameFiller([&](Packet::SingleFramePacket& frame) {
        filled.push_back(frame.frame());
        Packet::GameOpToClient* op = frame.add_ops();
        op->set_playerid(1002);
        op->set_x(-100);
    });
    player.SetJoystick(1.0F, 0.0F);
    net.AddCommand();
    const auto built = net.PopFirstPacket();
    ASSERT_TRUE(built);
    ASSERT_EQ(built->ops_size(), 2);
    EXPECT_EQ(built->ops(0).playerid(), 1001); // the local record first
    EXPECT_EQ(built->ops(1).playerid(), 1002);
    EXPECT_EQ(built->ops(1).x(), -100);
    EXPECT_EQ(filled, (std::vector<int>{47}));

    // A recording's frames, and the empty ones after it, are not filled; and
    // Init forgets the filler of the battle before.
    net.SetLocalFrameFiller([&](Packet::SingleFramePacket& frame) { filled.push_back(frame.frame()); });
    // The first recorded frame is not queued, so of the four pops below the first two give frames
    // 2 and 3 and the last two give empty frames. The filler is set again after Init because Init
    // drops the one set before it.
    Packet::GameInitPacket replay = StartPacketWithFrames(1, 3, 1002);
    net.Init(0, &replay, nullptr);
    net.SetLocalFrameFiller([&](Packet::SingleFramePacket& frame) { filled.push_back(frame.frame()); });
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(net.PopFirstPacket());
    EXPECT_EQ(filled, (std::vector<int>{47}));
    // The same packet with a player id is a local battle and not a replay. Its recorded frames
    // come out first, and the third pop is a frame built here, which a surviving filler would have
    // added to `filled`.
    net.Init(1001, &replay, nullptr);
    ASSERT_TRUE(net.PopFirstPacket()); // from the start packet's frames
    ASSERT_TRUE(net.PopFirstPacket());
    const auto local = net.PopFirstPacket();
    ASSERT_TRUE(local);
    EXPECT_EQ(filled, (std::vector<int>{47})) << "Init cleared the filler";
}

// A player id of 0 together with a start packet selects replay mode. Room type and result come
// from the packet, and frames 2 to 100 are queued.
TEST_F(UDPManagerTest, ReplayOfHundredFramesQueuesNinetyNine)
{
    // Gives the manager an address it could connect to, so that the missing socket below is due to
    // replay mode and not to having nowhere to connect.
    auto matched = std::make_shared<Packet::GameMatchedPacket>();
    matched->set_ip("127.0.0.1");
    matched->set_port(9);
    UDPManager::g_gameMatchedPacket = matched;
    Packet::GameInitPacket replay = StartPacketWithFrames(1, 100, 1002);
    Packet::GameResultPacket* result = replay.add_gameresult();
    result->set_frame(100);
    replay.set_gametype(Packet::ROOM_2V2);
    net.Init(0, &replay, nullptr);
    EXPECT_TRUE(GameData::g_bReplayMode);
    EXPECT_FALSE(net.IsSocketConnected());
    EXPECT_EQ(GameData::g_GameType.load(), Packet::ROOM_2V2);
    ASSERT_TRUE(net.GameResult());
    EXPECT_EQ(net.GameResult()->frame(), 100);
    EXPECT_EQ(net.ListCachedCommandCount(), 99u);
    for (int f = 2; f <= 100; ++f)
        ASSERT_EQ(net.PopFirstPacket()->frame(), f);
    // Past the end of the recording a replay keeps handing out empty frames instead of nothing.
    const auto after = net.PopFirstPacket();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->ops_size(), 0);
}

TEST_F(UDPManagerTest, TheLocalRecordHistoryKeepsEveryRecordInPlaceForTheBattle)
{
    // Records read by index (packet id - 1) stay where they are while a battle
    // of thousands of send ticks runs: the history never moves its buffer.
    const std::vector<Packet::GameOpToServer>& history = net.CachedLocalRenderCommand();
    // SetUp has already run Init, which reserves the room. A vector keeps its buffer while its
    // size stays within its capacity, so an unchanged address after 3000 records shows that the
    // reserve was large enough.
    const Packet::GameOpToServer* const buffer = history.data();
    ASSERT_NE(buffer, nullptr) << "room made when the battle was set up";
    constexpr int kRecords = 3000;
    for (int i = 0; i < kRecords; ++i) {
        // Neighbouring records get different x values, 100 and 0, so an entry that ended up in the
        // wrong place would show.
        player.SetJoystick(i % 2 == 0 ? 1.0F : 0.0F, 0.0F);
        net.AddCommand();
        // Without this pop four records would be waiting after four turns, and AddCommand would
        // add nothing from the fifth on.
        ASSERT_TRUE(net.PopFirstPacket()); // the local frame takes the waiting record
    }
    ASSERT_EQ(history.size(), static_cast<std::size_t>(kRecords));
    EXPECT_EQ(history.data(), buffer);
    for (int i = 0; i < kRecords; ++i) {
        ASSERT_EQ(history[static_cast<std::size_t>(i)].packetid(), i + 1);
        ASSERT_EQ(history[static_cast<std::size_t>(i)].x(), i % 2 == 0 ? 100 : 0);
    }
    // The next battle starts empty in the same room; a replay makes none.
    net.Init(1001, nullptr, nullptr);
    EXPECT_TRUE(history.empty());
    EXPECT_EQ(history.data(), buffer);
    UDPManager replay;
    Packet::GameInitPacket recorded = StartPacketWithFrames(1, 3, 1002);
    replay.Init(0, &recorded, nullptr);
    EXPECT_EQ(replay.CachedLocalRenderCommand().capacity(), 0u);
}

// Everything that belongs to one battle is given a value other than its starting one first, so
// that each check below sees a real reset. The registered player is kept, because OnInit is not
// called again.
TEST_F(UDPManagerTest, InitResetsTheBattleButKeepsTheLocalPlayer)
{
    net.AddCommand();
    // Fills two things at once: the list of delay samples and the last receive stamp.
    ReceiveSample(50);
    net.gameCommand = 1;
    net.HandledFrame(9);
    // Without a start packet the map falls back to skin 0 from the 7 of SetUp, and an id other
    // than 0 means no replay.
    net.Init(1001, nullptr, nullptr);
    EXPECT_TRUE(net.CachedSendCommand().empty());
    EXPECT_TRUE(net.CachedLocalRenderCommand().empty());
    EXPECT_TRUE(net.DelaySamples().empty());
    EXPECT_EQ(net.PacketId, 0);
    EXPECT_EQ(net.gameCommand, 0);
    EXPECT_EQ(net.HandledFrame(), 0);
    EXPECT_EQ(net.LastUDPReceiveStamp(), 0);
    EXPECT_EQ(net.Player(), &player);
    EXPECT_EQ(net.MapInfo()->MapSkin, 0);
    EXPECT_FALSE(GameData::g_bReplayMode);
}

// A start packet leads to a new map descriptor instead of a change to the current one, so whoever
// still holds the old pointer goes on reading consistent values.
TEST_F(UDPManagerTest, StartPacketPublishesNewDescriptorAndRoomType)
{
    const auto before = net.MapInfo();
    ASSERT_EQ(before->MapSkin, 7);
    Packet::GameInitPacket start;
    start.set_map(12);
    start.set_gametype(Packet::ROOM_TD);
    Packet::TDBasePacket* base = start.mutable_mapdata()->add_bases();
    base->set_position(2);
    // The rounds give durations, while the descriptor holds the time at which each one comes: 30,
    // 30 + 20 = 50, 50 + 20 = 70.
    for (int t : {30, 20, 20})
        base->add_rounds()->set_time(t);
    Receive(Packet::GAME_INIT, start);
    const auto after = net.MapInfo();
    EXPECT_NE(after, before);
    EXPECT_EQ(before->MapSkin, 7); // the published descriptor never changes
    EXPECT_EQ(after->MapSkin, 12);
    EXPECT_TRUE(after->IsAdventure);
    ASSERT_EQ(after->TdBase.size(), 1u);
    ASSERT_EQ(after->TdBase[0].m_listRespawn.size(), 3u);
    EXPECT_EQ(after->TdBase[0].m_listRespawn[2].time, LockStep::Fix64(70));
    EXPECT_EQ(GameData::g_GameType.load(), Packet::ROOM_TD);
    EXPECT_EQ(net.gameInitPacket()->map(), 12);

    // The capture starts before the late packet, so it sees the warning. After OnBattleStarted a
    // further GAME_INIT must leave the room type alone, as a change would alter the rules in the
    // middle of a battle.
    Engine::LogCapture log;
    net.OnBattleStarted();
    start.set_gametype(Packet::ROOM_3V3);
    start.clear_mapdata();
    Receive(Packet::GAME_INIT, start);
    EXPECT_EQ(GameData::g_GameType.load(), Packet::ROOM_TD);
    EXPECT_EQ(log.count(Engine::LogLevel::Warning, "GAME_INIT after the battle began"), 1);
    EXPECT_EQ(net.MapInfo()->TdBase.size(), 1u); // no map data: the bases stay
}

// The receive stamp is taken before the content is looked at, so a datagram that cannot be
// decoded, or has an opcode with no handling, still shows that the server is alive. The queued
// frames stay as they were.
TEST_F(UDPManagerTest, UndecodableMessageIsDroppedAfterTheStampIsRefreshed)
{
    Receive(Packet::GAME, framesOf({1}));
    Packet::NetPacket bad;
    bad.set_opcode(Packet::GAME);
    bad.set_opdata(std::string("\x0a\xff\xff", 3));
    clock.ms.store(2'000'000);
    net.OnUDPClientReceiveData(bad);
    EXPECT_EQ(net.LastUDPReceiveStamp(), 2'000'000);
    EXPECT_EQ(net.CachedFrame(), 1);
    Packet::NetPacket unknown;
    unknown.set_opcode(static_cast<Packet::OpCode>(16));
    clock.ms.store(3'000'000);
    net.OnUDPClientReceiveData(unknown);
    EXPECT_EQ(net.LastUDPReceiveStamp(), 3'000'000);
}

// The second player replaces the fixture's one in the manager. When it is destroyed the manager's
// pointer becomes null and does not go back to the earlier player; without this it would point at
// a dead object.
TEST_F(UDPManagerTest, PlayerLeavesTheManagerWhenDestroyed)
{
    {
        PlayerLocal other(1001, 0);
        other.OnInit(&net);
        EXPECT_EQ(net.Player(), &other);
    }
    EXPECT_EQ(net.Player(), nullptr);
}

// Handlers run on the receiving thread, but what they announce is queued and delivered when the
// main thread steps the engine, in the order in which the messages came.
TEST_F(UDPManagerTest, ReceiveThreadNotificationsReachTheMainThreadInArrivalOrder)
{
    Engine::SteppedRuntime engine;
    Loom::Initialize();
    const std::vector<std::string> names = {"UDP_ENTER_GAME", "GAME_START", "BattleLoadMediator.GAME_INIT_PROGRESS",
                                            "Battle3V3LoadMediator.GAME_INIT_PROGRESS"};
    ScopedMediator listener("Listener", names);
    // Progress is announced under the name of a registered load screen, so these two have to exist
    // even though they listen to nothing. Both are registered, yet each progress message is heard
    // once, under the first one's name.
    ScopedMediator load("BattleLoadMediator", {});
    ScopedMediator load3v3("Battle3V3LoadMediator", {});
    Packet::PlayerInitProgressPacket progress;
    progress.add_players()->set_progress(42);
    std::thread socketThread([&] {
        Receive(Packet::GAME_INIT_PROGRESS, progress);
        Receive(Packet::GAME_INIT, Packet::GameInitPacket{});
        Receive(Packet::GAME_START, Packet::GameEnterPacket{});
        Receive(Packet::GAME_INIT_PROGRESS, progress);
    });
    // Joined before the check, so that an empty list means delivery was held back and not that the
    // thread had yet to run. It also puts all four messages in the queue before the single step.
    socketThread.join();
    EXPECT_TRUE(listener->heard.empty()); // nothing is delivered on the receiving thread
    engine.step();
    EXPECT_EQ(listener->heard,
              (std::vector<std::string>{"BattleLoadMediator.GAME_INIT_PROGRESS", "UDP_ENTER_GAME", "GAME_START",
                                        "BattleLoadMediator.GAME_INIT_PROGRESS"}));
    for (std::thread::id id : listener->threads)
        EXPECT_EQ(id, std::this_thread::get_id());
    using Body = std::shared_ptr<const Packet::PlayerInitProgressPacket>;
    // any_cast needs the exact type, here a shared pointer to a const message; any other type
    // would give null.
    const Body* body = std::any_cast<Body>(&listener->bodies[0]);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ((*body)->players(0).progress(), 42);
}

// The listener wants all four progress notifications, but no mediator bears a load screen's name,
// so none of them may be sent.
TEST_F(UDPManagerTest, ProgressWithoutARegisteredLoadScreenGoesNowhere)
{
    Engine::SteppedRuntime engine;
    Loom::Initialize();
    // Hears the GAME_INIT sent after the progress message. Without it, a step that delivered
    // nothing at all would look the same as progress being held back.
    ScopedMediator control("Control", {"UDP_ENTER_GAME"});
    ScopedMediator listener("Listener",
                            {"Battle1V1LoadMediator.GAME_INIT_PROGRESS", "BattleLoadMediator.GAME_INIT_PROGRESS",
                             "Battle3V3LoadMediator.GAME_INIT_PROGRESS", "Battle2V2LoadMediator.GAME_INIT_PROGRESS"});
    Receive(Packet::GAME_INIT_PROGRESS, Packet::PlayerInitProgressPacket{});
    Receive(Packet::GAME_INIT, Packet::GameInitPacket{});
    engine.step();
    EXPECT_TRUE(listener->heard.empty());
    EXPECT_EQ(control->heard.size(), 1u); // the dispatch itself ran
}

} // namespace
} // namespace BattleTest

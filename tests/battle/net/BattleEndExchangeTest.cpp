/*
 * Drives an end-of-battle exchange through a recording host and checks the step it reaches, the
 * packets it sends and the values it saves. A test sets the host's public fields, makes the calls
 * a battle would make, then reads counters and sent bytes back from the host. Step 0 repeats the
 * end notice, step 1 repeats the result, step 2 saves and confirms, and step 3 does nothing more.
 * An online battle passes through GameToEnd, OnGameEnd, OnGameResult and EndGame, while one
 * without a matched game goes from GameToEnd directly to step 2. Table tests build a fresh host
 * and exchange for each row, so counters and steps start from zero.
 */
#include "battle/net/BattleEndExchange.h"
#include "engine/Log.h"
#include "services/testing/RecordingInterpreterDomain.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using HotFix_Common::BattleEndExchange;
using PlayerScore = BattleEndExchange::PlayerScorePacket;

constexpr std::int32_t kLocalId = 7;
constexpr std::int32_t kGameId = 70000;

PlayerScore score(std::int32_t playerId, std::int32_t win, std::int32_t race)
{
    PlayerScore entry;
    entry.set_playerid(playerId);
    entry.set_win(win);
    entry.set_race(race);
    return entry;
}

// Keeps the payload as serialized bytes, so a test can compare a whole packet with one it builds
// itself instead of checking field by field.
struct Sent {
    Packet::OpCode op;
    std::string bytes;
};

// The fields stand in the order of the five "Save" arguments. The defaulted equality lets a test
// compare a whole list of calls at once.
struct SaveCall {
    std::int32_t opponentId, win, localRace, opponentRace;
    Packet::RoomType gameType;
    bool operator==(const SaveCall&) const = default;
};

constexpr const char* kUploadClass = "HotFix_Common.BattleResultUpload";

// Records what the exchange asks of the battle network manager; the hot-fix
// side is a recording interpreter domain.
class FakeHost : public BattleEndExchange::Host {
public:
    // NoFiveParameterSave still offers a "Save", but with four parameters, so finding the method
    // by name alone is not enough to pass that case.
    enum class Upload { Present, NoClass, NoFiveParameterSave, Raises, NoDomain };

    FakeHost() { setUpload(Upload::Present); }

    // Builds a new domain each time, which also drops the calls recorded so far. Choose the
    // variant before the exchange runs.
    void setUpload(Upload upload)
    {
        domain = upload == Upload::NoDomain ? nullptr : std::make_shared<RecordingInterpreterDomain>();
        // NoDomain must leave here because the pointer is null. NoClass leaves with a domain that
        // exists but defines no type.
        if (upload == Upload::NoDomain || upload == Upload::NoClass)
            return;
        domain->defineType(kUploadClass);
        if (upload == Upload::NoFiveParameterSave) {
            domain->defineMethod(kUploadClass, "Save", 4);
            return;
        }
        // Stays default-constructed except for Raises, where the body throws after the call has
        // reached the domain. Such a call is still recorded: the "Save raises" row expects one
        // save and one logged error.
        RecordingInterpreterDomain::Body body;
        if (upload == Upload::Raises)
            body = [](const ScriptValue&, std::span<const ScriptValue>) -> ScriptValue {
                throw ScriptError("script error");
            };
        domain->defineMethod(kUploadClass, "Save", 5, body);
    }

    // The arguments of every "Save" call, in order.
    std::vector<SaveCall> saves() const
    {
        std::vector<SaveCall> out;
        // Without a domain nothing can have been recorded, so the answer is an empty list and the
        // NoDomain case can be checked like the others.
        if (!domain)
            return out;
        for (const RecordingInterpreterDomain::Call& call : domain->callsOf(kUploadClass, "Save")) {
            EXPECT_EQ(call.instance, nullptr); // a static call
            EXPECT_EQ(call.args.size(), 5u);
            std::int64_t v[5] = {};
            // EXPECT_EQ does not stop the function, so the loop also checks the real argument
            // count. A missing argument stays 0 and one that is not a whole number becomes -1,
            // which makes the later comparison fail instead of reading out of bounds.
            for (std::size_t i = 0; i < 5 && i < call.args.size(); ++i) {
                EXPECT_TRUE(call.args[i].asInt()) << "argument " << i;
                v[i] = call.args[i].asInt() ? *call.args[i].asInt() : -1;
            }
            out.push_back({static_cast<std::int32_t>(v[0]), static_cast<std::int32_t>(v[1]),
                           static_cast<std::int32_t>(v[2]), static_cast<std::int32_t>(v[3]),
                           static_cast<Packet::RoomType>(v[4])});
        }
        return out;
    }

    // The defaults describe an online battle with its loading view already closed. Tests change
    // just the field they are about.
    bool replay = false;
    std::optional<std::int32_t> matched = kGameId;
    bool loadingClosed = true;
    std::shared_ptr<RecordingInterpreterDomain> domain;
    int clearedMatched = 0;
    int closeLoadingCalls = 0;
    // Atomic because the racing test calls OnGameResult, which sets the battle end, on a second
    // thread. The sent list has no such protection, so sending must stay on one thread.
    std::atomic<int> battleEnd{0};
    std::vector<Sent> sent;

    bool IsReplayMode() const override { return replay; }
    std::optional<std::int32_t> MatchedGameId() const override { return matched; }
    // Empties the match as well as counting, so a later MatchedGameId() reports an offline battle,
    // just as the exchange would see it after a finished one.
    void ClearMatchedGame() override
    {
        ++clearedMatched;
        matched.reset();
    }
    std::int32_t LocalPlayerId() const override { return kLocalId; }
    // Fixed values that tests look for again in the built result. The player data holds non-ASCII
    // text to show that it passes through unchanged.
    std::int32_t LogicFrame() const override { return 321; }
    std::string LocalPlayerData() const override { return "1,2,名字"; }
    Packet::RoomType GameType() const override { return Packet::ROOM_2V2; }
    bool IsLoadingClosed() const override { return loadingClosed; }
    void CloseLoading() override { ++closeLoadingCalls; }
    void SendData(const google::protobuf::MessageLite& message, Packet::OpCode opCode) override
    {
        sent.push_back({opCode, message.SerializeAsString()});
    }
    void SetBattleEnd() override { ++battleEnd; }
    // Lends a raw pointer while the host keeps ownership. It is null for NoDomain, a case the
    // exchange has to handle.
    InterpreterDomain* Domain() const override { return domain.get(); }

    std::vector<Packet::OpCode> ops() const
    {
        std::vector<Packet::OpCode> out;
        for (const Sent& s : sent)
            out.push_back(s.op);
        return out;
    }
};

class BattleEndExchangeTest : public ::testing::Test {
protected:
    // The exchange is constructed from the host, so the host must be declared first; it is then
    // also destroyed last.
    FakeHost host;
    BattleEndExchange exchange{host};
    // The local player won with race 3 against player 9 with race 2, which is why the tests using
    // this list expect a save of {9, 1, 3, 2, ROOM_2V2}.
    std::vector<PlayerScore> list{score(kLocalId, 1, 3), score(9, 0, 2)};

    // Sets just the game id and the scores. Called with no entries it gives a packet that moves
    // the step on but supplies no result.
    Packet::GameResultPacket serverResult(std::vector<PlayerScore> entries) const
    {
        Packet::GameResultPacket packet;
        packet.set_gameid(kGameId);
        for (const PlayerScore& e : entries)
            *packet.add_scores() = e;
        return packet;
    }
};

// The expected payload of GAME_TO_END, GAME_TO_EXIT and GAME_END alike; these three differ in
// their opcode, not in their content.
Packet::GameEndPacket endNotice()
{
    Packet::GameEndPacket notice;
    notice.set_gameid(kGameId);
    notice.set_playerid(kLocalId);
    return notice;
}

TEST_F(BattleEndExchangeTest, OnlineBattleRunsEveryStep)
{
    exchange.GameToEnd(&list, 55);
    ASSERT_TRUE(exchange.GameResult());
    // A copy, because OnGameResult later replaces the result the exchange holds.
    const Packet::GameResultPacket local = *exchange.GameResult();
    EXPECT_EQ(local.gameid(), kGameId);
    EXPECT_EQ(local.playerid(), kLocalId);
    EXPECT_EQ(local.frame(), 321);
    EXPECT_EQ(local.score(), 55);
    EXPECT_EQ(local.playerdata(), "1,2,名字");
    ASSERT_EQ(local.scores_size(), 2);
    EXPECT_EQ(local.scores(1).playerid(), 9);
    EXPECT_EQ(exchange.EndStep(), 0);
    EXPECT_FALSE(exchange.ShowResult());

    exchange.EndGame(); // step 0: the notice again, the result not rebuilt
    EXPECT_EQ(host.ops(), (std::vector<Packet::OpCode>{Packet::GAME_TO_END, Packet::GAME_TO_END}));
    EXPECT_EQ(host.sent[1].bytes, endNotice().SerializeAsString());
    EXPECT_EQ(exchange.GameResult()->score(), 55);

    exchange.OnGameEnd();
    EXPECT_EQ(exchange.EndStep(), 1);
    exchange.EndGame();
    exchange.EndGame(); // step 1: the result every frame length
    // Two end notices and one result from each of the two EndGame calls make four.
    ASSERT_EQ(host.sent.size(), 4u);
    EXPECT_EQ(host.sent[3].op, Packet::GAME_RESULT);
    EXPECT_EQ(host.sent[3].bytes, local.SerializeAsString());

    // The server's final result adds its ranking figures and replaces ours.
    Packet::GameResultPacket final = serverResult({score(9, 0, 2), score(kLocalId, 1, 3)});
    // The server lists the players in the other order, so index 1 is the local player here.
    // Finding 12 at that index later shows that the server's packet was taken whole.
    final.mutable_scores(1)->set_newladder(12);
    exchange.OnGameResult(final);
    EXPECT_EQ(exchange.EndStep(), 2);
    EXPECT_TRUE(exchange.ShowResult());
    EXPECT_EQ(host.battleEnd.load(), 1);
    EXPECT_EQ(exchange.GameResult()->scores(1).newladder(), 12);

    exchange.EndGame(); // step 2: save, confirm, done
    EXPECT_EQ(host.saves(), (std::vector<SaveCall>{{9, 1, 3, 2, Packet::ROOM_2V2}}));
    ASSERT_EQ(host.sent.size(), 5u);
    EXPECT_EQ(host.sent[4].op, Packet::GAME_END);
    EXPECT_EQ(host.sent[4].bytes, endNotice().SerializeAsString());
    EXPECT_EQ(exchange.EndStep(), 3);
    EXPECT_EQ(host.clearedMatched, 1);

    exchange.EndGame(); // step 3: nothing more
    EXPECT_EQ(host.sent.size(), 5u);
    EXPECT_EQ(host.saves().size(), 1u);
}

TEST_F(BattleEndExchangeTest, OfflineEndGoesStraightToTheResult)
{
    host.matched.reset();
    exchange.GameToEnd(&list, 10);
    EXPECT_EQ(exchange.EndStep(), 2);
    EXPECT_TRUE(exchange.ShowResult());
    EXPECT_TRUE(host.sent.empty());
    // No match means no game id, so the field keeps its default of 0.
    EXPECT_EQ(exchange.GameResult()->gameid(), 0);

    exchange.EndGame();
    EXPECT_EQ(host.saves(), (std::vector<SaveCall>{{9, 1, 3, 2, Packet::ROOM_2V2}}));
    EXPECT_EQ(exchange.EndStep(), 3);
    EXPECT_TRUE(host.sent.empty()); // no confirmation without a match
}

TEST_F(BattleEndExchangeTest, OfflineExitShowsTheResultWithoutEndingTheBattle)
{
    host.matched.reset();
    // Unlike GameToEnd, an exit carries no score and no player data, and it must leave the battle
    // end flag alone. The scores themselves are still taken into the result.
    exchange.GameToExit(&list);
    EXPECT_EQ(exchange.EndStep(), 2);
    EXPECT_TRUE(exchange.ShowResult());
    EXPECT_EQ(host.battleEnd.load(), 0);
    EXPECT_TRUE(host.sent.empty());
    ASSERT_TRUE(exchange.GameResult());
    EXPECT_EQ(exchange.GameResult()->score(), 0);
    EXPECT_TRUE(exchange.GameResult()->playerdata().empty());
    EXPECT_EQ(exchange.GameResult()->scores_size(), 2);
}

TEST_F(BattleEndExchangeTest, OnlineExitSendsTheExitNotice)
{
    // A null score list is accepted here: the notice goes out and the score of 4 is stored
    // regardless.
    exchange.GameToEnd(nullptr, 4);
    exchange.GameToExit(&list);
    EXPECT_EQ(host.ops(), (std::vector<Packet::OpCode>{Packet::GAME_TO_END, Packet::GAME_TO_EXIT}));
    EXPECT_EQ(host.sent[1].bytes, endNotice().SerializeAsString());
    EXPECT_EQ(exchange.Score(), 4); // an exit keeps the score
    EXPECT_EQ(exchange.EndStep(), 0);
}

TEST_F(BattleEndExchangeTest, ResultBeforeEndSkipsStepOne)
{
    // Arrives while the step is still 0 and lifts it directly to 2, since the server's result
    // leaves nothing to agree on.
    exchange.OnGameResult(serverResult({score(kLocalId, 0, 1), score(9, 1, 4)}));
    EXPECT_EQ(exchange.EndStep(), 2);
    exchange.OnGameEnd(); // late: changes nothing
    EXPECT_EQ(exchange.EndStep(), 2);
    // The map ending the battle now neither replaces the server's result nor lowers the step.
    exchange.GameToEnd(&list, 80);
    // Both lists have the local player first, with race 1 from the server and race 3 from the map.
    // Reading 1 shows that the server's result was kept.
    EXPECT_EQ(exchange.GameResult()->scores(0).race(), 1);
    EXPECT_EQ(exchange.EndStep(), 2);
    exchange.EndGame();
    EXPECT_EQ(host.saves(), (std::vector<SaveCall>{{9, 0, 1, 4, Packet::ROOM_2V2}}));
    EXPECT_EQ(exchange.EndStep(), 3);
}

TEST_F(BattleEndExchangeTest, SecondEndKeepsTheFirstResult)
{
    exchange.GameToEnd(&list, 10);
    const std::vector<PlayerScore> other{score(kLocalId, 0, 5)};
    // Score() follows the latest call and becomes 20, but the result built by the first call keeps
    // score 10 and its two entries. The notice is sent again.
    exchange.GameToEnd(&other, 20);
    EXPECT_EQ(exchange.Score(), 20);
    EXPECT_EQ(exchange.GameResult()->score(), 10);
    EXPECT_EQ(exchange.GameResult()->scores_size(), 2);
    EXPECT_EQ(host.ops(), (std::vector<Packet::OpCode>{Packet::GAME_TO_END, Packet::GAME_TO_END}));
}

TEST_F(BattleEndExchangeTest, ServerResultWithoutScoresKeepsOurs)
{
    exchange.GameToEnd(&list, 10);
    // Held to compare identity, not content: a rebuilt result with equal fields would fail the
    // check below.
    const BattleEndExchange::ResultPtr ours = exchange.GameResult();
    // The empty result still counts as the server's final word, so the step, the display flag and
    // the battle end all advance while our scores stay.
    exchange.OnGameResult(serverResult({}));
    EXPECT_EQ(exchange.GameResult(), ours);
    EXPECT_TRUE(exchange.ShowResult());
    EXPECT_EQ(host.battleEnd.load(), 1);
    EXPECT_EQ(exchange.EndStep(), 2);
}

// How the outcome is read from the scores: the local entry gives race and win
// flag, the last other entry the opponent.
TEST_F(BattleEndExchangeTest, SaveArgumentsFromTheScores)
{
    struct Case {
        const char* name;
        std::vector<PlayerScore> scores;
        SaveCall expected;
        int warnings;
    };
    // In the row with three others, ids 11, 12 and 13 are not local, so the last one, 13 with race
    // 4, becomes the opponent: {13, 1, 6, 4}. With no other entry the opponent's id and race stay
    // 0, and with no local entry the win flag and local race do.
    const std::vector<Case> cases = {
        {"won", {score(kLocalId, 1, 3), score(9, 0, 2)}, {9, 1, 3, 2, Packet::ROOM_2V2}, 0},
        {"lost", {score(9, 1, 2), score(kLocalId, 0, 3)}, {9, 0, 3, 2, Packet::ROOM_2V2}, 0},
        {"win value other than 1 is a loss", {score(kLocalId, 2, 3)}, {0, 0, 3, 0, Packet::ROOM_2V2}, 0},
        {"last of three others is the opponent",
         {score(11, 1, 1), score(kLocalId, 1, 6), score(12, 0, 2), score(13, 0, 4)},
         {13, 1, 6, 4, Packet::ROOM_2V2},
         0},
        // Not listed: saved as a loss (not a win) with a warning.
        {"local player missing", {score(11, 1, 1), score(12, 1, 2)}, {12, 0, 0, 2, Packet::ROOM_2V2}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost h;
        BattleEndExchange e(h);
        Engine::LogCapture log;
        // The server's result alone reaches step 2, so no GameToEnd is needed before the save.
        e.OnGameResult(serverResult(c.scores));
        e.EndGame();
        EXPECT_EQ(h.saves(), std::vector<SaveCall>{c.expected});
        EXPECT_EQ(log.count(Engine::LogLevel::Warning), c.warnings);
        EXPECT_EQ(e.EndStep(), 3);
    }
}

// Whatever the hot-fix side does, the exchange confirms once, ends in step 3
// and empties the matched game, so nothing repeats on later frame lengths.
TEST_F(BattleEndExchangeTest, StepTwoFinishesWhateverTheHotFixSideDoes)
{
    struct Case {
        const char* name;
        FakeHost::Upload upload;
        bool withResult;
        std::size_t saves;
        int errors;
    };
    // A missing domain, class or matching method is accepted silently with no error logged. Only a
    // "Save" that raises counts as an error, and even then it is not tried again.
    for (const Case& c : {Case{"Save present", FakeHost::Upload::Present, true, 1, 0},
                          {"class not loaded", FakeHost::Upload::NoClass, true, 0, 0},
                          {"no Save with 5 parameters", FakeHost::Upload::NoFiveParameterSave, true, 0, 0},
                          {"no interpreter domain", FakeHost::Upload::NoDomain, true, 0, 0},
                          {"Save raises", FakeHost::Upload::Raises, true, 1, 1},
                          {"no result at all", FakeHost::Upload::Present, false, 0, 0}}) {
        SCOPED_TRACE(c.name);
        FakeHost h;
        h.setUpload(c.upload);
        BattleEndExchange e(h);
        Engine::LogCapture log;
        // Nothing was built locally, so an empty server result leaves GameResult() null although
        // the step is 2.
        e.OnGameResult(c.withResult ? serverResult({score(kLocalId, 1, 3)}) : serverResult({}));
        ASSERT_EQ(e.GameResult() != nullptr, c.withResult);
        // The first call does the work. The other two would show up as a second save, confirmation
        // or clearing if step 3 let anything through.
        for (int i = 0; i < 3; ++i)
            e.EndGame();
        EXPECT_EQ(h.saves().size(), c.saves);
        EXPECT_EQ(h.ops(), std::vector<Packet::OpCode>{Packet::GAME_END});
        EXPECT_EQ(e.EndStep(), 3);
        EXPECT_EQ(h.clearedMatched, 1);
        EXPECT_EQ(log.count(Engine::LogLevel::Error), c.errors);
    }
}

TEST_F(BattleEndExchangeTest, LoadingNotClosedIsLoggedOncePerBattle)
{
    host.loadingClosed = false;
    exchange.GameToEnd(&list, 1);
    exchange.OnGameEnd();
    // Starts after the two set-up calls, so the count covers the messages of the EndGame calls.
    Engine::LogCapture log;
    for (int i = 0; i < 3; ++i)
        exchange.EndGame();
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "LOADING IS NOT CLOSING"), 1);
    // Closing is asked for on every call although the error is logged once, and the sends go on
    // meanwhile: one notice plus three results.
    EXPECT_EQ(host.closeLoadingCalls, 3);
    EXPECT_EQ(host.ops(),
              (std::vector<Packet::OpCode>{Packet::GAME_TO_END, Packet::GAME_RESULT, Packet::GAME_RESULT,
                                           Packet::GAME_RESULT}));

    exchange.Reset(); // the next battle warns again
    // Reset put the step back to 0 and dropped the result, so this brings the exchange to step 1
    // with nothing to send. The total number of errors goes from 1 to 2.
    exchange.OnGameEnd();
    exchange.EndGame();
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "LOADING IS NOT CLOSING"), 2);
    EXPECT_EQ(host.sent.size(), 4u); // without a result step 1 sends nothing
}

TEST_F(BattleEndExchangeTest, ReplayTakesNoPart)
{
    host.replay = true;
    exchange.GameToEnd(&list, 9);
    exchange.GameToExit(&list);
    exchange.EndGame();
    EXPECT_FALSE(exchange.GameResult());
    EXPECT_EQ(exchange.Score(), 0);
    EXPECT_EQ(exchange.EndStep(), 0);
    EXPECT_TRUE(host.sent.empty());
    EXPECT_TRUE(host.saves().empty());
}

TEST_F(BattleEndExchangeTest, GetPlayerScore)
{
    EXPECT_FALSE(exchange.GetPlayerScore(kLocalId)); // no result yet
    // The local id is listed twice, with race 3 and then 8. The lookup stops at the first, so 3 is
    // expected.
    exchange.OnGameResult(serverResult({score(9, 0, 2), score(kLocalId, 1, 3), score(kLocalId, 0, 8)}));
    const auto local = exchange.GetPlayerScore(kLocalId);
    ASSERT_TRUE(local);
    EXPECT_EQ(local->race(), 3); // the first matching entry
    EXPECT_EQ(exchange.GetPlayerScore(9)->race(), 2);
    EXPECT_FALSE(exchange.GetPlayerScore(1234));
}

TEST_F(BattleEndExchangeTest, StepOnlyRises)
{
    exchange.SetEndStep(3);
    exchange.SetEndStep(1);
    // On their own these two calls would set steps 1 and 2. Both are below 3, so they are ignored,
    // and Reset is what brings the step down.
    exchange.OnGameEnd();
    exchange.OnGameResult(serverResult({}));
    EXPECT_EQ(exchange.EndStep(), 3);
    exchange.Reset();
    EXPECT_EQ(exchange.EndStep(), 0);
    EXPECT_FALSE(exchange.ShowResult());
    EXPECT_FALSE(exchange.GameResult());
}

// The server's result arriving on the receiving thread while the main thread
// builds the local one: the server's always wins, whatever the interleaving.
TEST_F(BattleEndExchangeTest, ServerResultSurvivesARacingLocalBuild)
{
    // One round exercises a single interleaving of the two threads, so the race is repeated with a
    // new host and exchange each time.
    for (int round = 0; round < 200; ++round) {
        FakeHost h;
        BattleEndExchange e(h);
        // The receiver spins on this flag so that both threads start their call at nearly the same
        // moment. Otherwise thread start-up would let GameToEnd finish first in most rounds.
        std::atomic<bool> go{false};
        std::thread receiver([&] {
            while (!go.load()) {
            }
            // Race 42 marks the server's result; the local list has race 3 at the same index.
            e.OnGameResult(serverResult({score(kLocalId, 1, 42)}));
        });
        go = true;
        e.GameToEnd(&list, 1);
        // Must come before the assertions: a failing ASSERT returns from the test, and destroying
        // a thread that is still joinable terminates the program.
        receiver.join();
        ASSERT_EQ(e.GameResult()->scores(0).race(), 42) << "round " << round;
        ASSERT_EQ(e.EndStep(), 2);
    }
}

} // namespace

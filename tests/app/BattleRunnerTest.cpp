// The `client battle` command: its options, what it prints, the clear exit
// with code 2 on every bad input, and the one-against-one rules it plays.

#include "BundleWriter.h"
#include "LocalBattle.h"

#include "battle/core/GameData.h"
#include "battle/loop/BattleWorld.h"
#include "battle/model/ai/AIManager.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/modes/PlayerFactory.h"
#include "engine/Clock.h"
#include "engine/Runtime.h"
#include "engine/input/InputSource.h"
#include "runner/BattleContent.h"
#include "runner/BattleRunner.h"
#include "runner/ReplayFile.h"
#include "services/assets/AssetbundleLoader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <system_error>

namespace {

using BattleRunner::BattleReport;
using BattleRunner::Options;
using HotFix_Common::GameData;

// A file below the temporary folder, removed again when the test ends.
class TempFile {
public:
    // The constructor only works out the path and creates nothing, so a test can use it for a
    // file, a folder or a name where nothing exists. The process id keeps parallel test processes
    // apart. Two objects with the same name in one process share a path, so the first must be
    // destroyed before the second is made, as happens at the end of each loop pass below.
    explicit TempFile(const std::string& name)
        : m_path((std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))).string())
    {}
    ~TempFile()
    {
        // remove_all takes a file, a whole folder tree or an absent path alike. The overload with
        // an error_code reports failure through `ec` instead of throwing, which matters because an
        // exception leaving a destructor ends the program.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    // A copy would name the same path, and the first of the two to be destroyed would delete the
    // file under the other.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    [[nodiscard]] const std::string& path() const noexcept { return m_path; }
    // The stream is a temporary: it is flushed and closed at the end of the statement, so the
    // bytes are in the file before the next statement reads it or starts a battle on it. Earlier
    // contents are dropped.
    void write(const std::string& bytes) const { std::ofstream(m_path, std::ios::binary | std::ios::trunc) << bytes; }
    [[nodiscard]] std::string read() const
    {
        // Binary mode and stream-buffer iterators keep every byte as it is, including line ends
        // and blanks. A file that cannot be opened reads as an empty string.
        std::ifstream in(m_path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::string m_path;
};

struct CommandRun {
    int code = -1;
    std::string out;
    std::string err;
};

// Runs the command inside the test process, with both output streams caught. `args` starts at the
// first option, without the words `client battle`. Because the process is shared, a run also sees
// the static state that earlier tests left behind, such as AssetbundleLoader::ROOT_PATH and the
// bundles already loaded; tests that swap the assets must put both back.
CommandRun Command(const std::vector<std::string>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    CommandRun r;
    r.code = BattleRunner::BattleCommand(args, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// A recording of `seconds` of the seed-1 battle.
std::string Recording(double seconds)
{
    // The file lives only as long as this call. The return value is built from read() before
    // `file` is destroyed, so the caller gets the bytes and nothing stays on disk. A failed run is
    // reported with EXPECT, since ASSERT needs a function that returns void.
    TempFile file("runner-recording");
    Options options;
    options.maxTime = seconds;
    options.quiet = true;
    options.recordFile = file.path();
    std::ostringstream sink;
    EXPECT_EQ(BattleRunner::RunBattle(options, sink, sink), BattleRunner::kExitOk) << sink.str();
    return file.read();
}

TEST(BattleRunnerOptions, AreReadOrRefusedWithTheReason)
{
    // `error` is a part of the expected message, not the whole of it, so the wording around it may
    // change. A null pointer means that ParseOptions must accept the arguments.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* error; // none: accepted
    };
    // The second entry is read again by its index after the loop, so it must stay second. Several
    // values sit just past a limit: 4294967296 is 2^32, one more than 32 bits can hold, and 3601
    // is one second more than an hour. Where only the option and its value are expected, the
    // reason given after them is left open.
    const Case cases[] = {
        {"no options", {}, nullptr},
        {"every option", {"--headless", "--seed", "42", "--max-time", "90.5", "--record", "f", "--quiet"}, nullptr},
        {"replay", {"--replay", "f", "--max-time", "10"}, nullptr},
        {"unknown option", {"--windowed"}, "unknown option: --windowed"},
        {"the scene on the headless renderer", {"--scene", "--mode", "3v3"}, nullptr},
        {"the window", {"--window", "--seed", "3"}, nullptr},
        {"the person at the window", {"--window", "--play", "--record", "f"}, nullptr},
        {"play without a window", {"--play"}, "--play needs --window"},
        {"play a replay", {"--window", "--play", "--replay", "f"}, "--play needs --window"},
        {"a bare word", {"fast"}, "unknown option: fast"},
        {"seed without value", {"--seed"}, "--seed needs a value"},
        {"seed not a number", {"--seed", "x1"}, "--seed x1: not a whole number"},
        {"negative seed", {"--seed", "-1"}, "--seed -1: not a whole number"},
        {"seed beyond 32 bits", {"--seed", "4294967296"}, "--seed 4294967296"},
        {"zero time", {"--max-time", "0"}, "--max-time 0: not a number of seconds"},
        {"time beyond an hour", {"--max-time", "3601"}, "--max-time 3601"},
        {"time not finite", {"--max-time", "inf"}, "--max-time inf"},
        {"record without file", {"--record"}, "--record needs a value"},
        {"record to an empty name", {"--record", ""}, "--record needs a file name"},
        {"replay of an empty name", {"--replay", ""}, "--replay needs a file name"},
        {"record and replay", {"--record", "a", "--replay", "b"}, "do not go together"},
        {"seed with replay", {"--replay", "b", "--seed", "3"}, "--seed does not go with --replay"},
        {"each mode",
         {"--mode", "2v2", "--mode", "3v3", "--mode", "3v3-treasure", "--mode", "td", "--mode", "1v1"},
         nullptr},
        {"an unknown mode", {"--mode", "5v5"}, "--mode 5v5: not one of"},
        {"mode without value", {"--mode"}, "--mode needs a value"},
        // The recording decides whether the mode is its own (RunBattle).
        {"mode with replay", {"--replay", "b", "--mode", "td"}, nullptr},
        {"tutorial recorded", {"--tutorial", "--record", "f"}, "--record does not go with --tutorial"},
        {"human script", {"--human-script", "s", "--mode", "2v2", "--record", "f"}, nullptr},
        {"human script of an empty name", {"--human-script", ""}, "--human-script needs a file name"},
        {"human script with replay", {"--human-script", "s", "--replay", "b"}, "does not go with --replay"},
        {"human script with tutorial", {"--human-script", "s", "--tutorial"}, "does not go with --tutorial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const std::optional<Options> options = BattleRunner::ParseOptions(c.args, error);
        if (!c.error) {
            EXPECT_TRUE(options.has_value()) << error;
            continue;
        }
        EXPECT_FALSE(options.has_value());
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // Acceptance alone does not show that the values arrived, so the entry with every option is
    // parsed again and its fields are compared. 90.5 has an exact binary form, which makes the
    // comparison for equality sound.
    std::string error;
    const auto all = BattleRunner::ParseOptions(cases[1].args, error);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->seed, 42U);
    EXPECT_EQ(all->maxTime, std::optional<double>(90.5));
    EXPECT_EQ(all->recordFile, "f");
    EXPECT_TRUE(all->quiet);
}

TEST(BattleRunnerCommand, PrintsProgressResultHashAndSpeed)
{
    // The computer players end a battle within a minute; 40 s leaves one
    // progress line and the time limit.
    const CommandRun r = Command({"--headless", "--seed", "3", "--max-time", "40"});
    ASSERT_EQ(r.code, BattleRunner::kExitOk) << r.err;
    EXPECT_EQ(r.err, "");
    std::vector<std::string> lines;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // One progress line, the result, the state hash and the speed. The checks below address the
    // lines by index, so a wrong count has to stop the test here.
    ASSERT_EQ(lines.size(), 4U) << r.out;
    // rfind(text, 0) == 0 asks whether the line starts with the text. The digits after "30." are
    // left open because battle time moves in whole logic frames of 273/4096 s, about 0.067 s, and
    // so does not land on 30 exactly.
    EXPECT_EQ(lines[0].rfind("t=30.", 0), 0U) << lines[0];
    EXPECT_NE(lines[0].find("hero 1001 "), std::string::npos);
    EXPECT_NE(lines[0].find("hero 1002 "), std::string::npos);
    EXPECT_NE(lines[0].find("  units "), std::string::npos);
    EXPECT_NE(lines[0].find("  energy "), std::string::npos);
    EXPECT_EQ(lines[1], "result: none, stopped at the time limit of 40.0 s");
    EXPECT_EQ(lines[2].rfind("state hash 0x", 0), 0U) << lines[2];
    // The limit of 40 s is passed on a whole frame: 40 * 4096 / 273 is 600.15, so 601 frames run,
    // which is 40.06 s and prints as 40.1. The time after "battle in" is left out of the check, as
    // it depends on the machine.
    EXPECT_EQ(lines[3].rfind("simulated 40.1 s of battle in ", 0), 0U) << lines[3];

    // Quiet drops the progress lines but keeps the result, hash and speed lines. The whole hash
    // line of the first run is looked for here, which also shows that neither --quiet nor the
    // absence of --headless changes the battle.
    const CommandRun quiet = Command({"--seed", "3", "--max-time", "40", "--quiet"});
    ASSERT_EQ(quiet.code, BattleRunner::kExitOk);
    EXPECT_EQ(quiet.out.find("t="), std::string::npos);
    EXPECT_NE(quiet.out.find(lines[2]), std::string::npos) << "the same seed, the same battle";

    const CommandRun other = Command({"--seed", "4", "--max-time", "40", "--quiet"});
    EXPECT_EQ(other.out.find(lines[2]), std::string::npos) << "another seed, another battle";
}

// Every seat of every mode but the local one is a computer player of the
// shipped tables: its card-choice rows, its counter group, its relation rule
// and a placement row for each card of its deck exist. The local seat 1001
// is none: it is played from outside the battle.
TEST(BattleRunnerCommand, EverySeatButTheLocalOneIsAComputerPlayerOfTheShippedTables)
{
    // LoadTables returns the fault as text, so nullopt means success. It has to succeed before the
    // lookups below, which ask the shared AIManager for the rows of those tables.
    ASSERT_EQ(BattleRunner::LoadTables(), std::nullopt);
    const HotFix_Common::AIManager& ai = HotFix_Common::AIManager::Instance();
    for (const char* mode : {"1v1", "2v2", "3v3", "3v3-treasure", "td"}) {
        SCOPED_TRACE(mode);
        const Packet::GameInitPacket start = BattleRunner::MakeStartPacket(1, mode);
        // Stops the test before players(0) is read from a packet that has too few seats.
        ASSERT_GE(start.players_size(), 2);
        EXPECT_EQ(start.players(0).playerid(), BattleRunner::kLocalPlayerId);
        EXPECT_EQ(start.players(0).aiopen(), 0);
        for (const Packet::PlayerPacket& p : start.players()) {
            SCOPED_TRACE(p.playerid());
            if (p.playerid() == BattleRunner::kLocalPlayerId)
                continue;
            EXPECT_EQ(p.aiopen(), 1);
            EXPECT_GT(p.aitime(), 0);
            EXPECT_FALSE(ai.getAISelectCard(p.aitype(), p.race()).empty());
            EXPECT_NE(ai.getGroupTroopChange(p.aireload()), nullptr);
            EXPECT_NE(ai.getCardRelation(p.airulerelation()), nullptr);
            for (const Packet::CardPacket& c : p.cards())
                EXPECT_NE(ai.getAIById(c.cardid()), nullptr) << "no placement row for card " << c.cardid();
        }
    }
}

TEST(BattleRunnerCommand, BadOptionsExitWithTwoAndTheUsage)
{
    // The refusal comes from reading the options, so nothing reaches the normal output. The error
    // output carries both the reason and the usage text; a bad recording, by contrast, gives a
    // line that begins with "client battle: ".
    const CommandRun r = Command({"--max-time", "fast"});
    EXPECT_EQ(r.code, BattleRunner::kExitBadInput);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("--max-time fast"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage: client battle"), std::string::npos) << r.err;
}

// The `battle` command as both executables start it: a window asked of a
// client without one names what is missing, the window's own options are
// refused without --window, and a battle in a window gets them.
TEST(BattleRunnerEntry, WindowOptionsGoToTheWindowOrAreRefusedWithTheReason)
{
    // `hasWindow` chooses what BattleEntry is handed: the fake window below or an empty
    // WindowBattle, which stands for a client built without one. `windowRan` tells whether the
    // fake must have been called with the arguments.
    struct Case {
        std::vector<std::string> args;
        bool hasWindow;
        int code;
        const char* err; // expected in the error output, or "" for none
        bool windowRan;
    };
    const std::vector<Case> cases = {
        {{"--window", "--frames", "5"}, false, BattleRunner::kExitBadInput, "built without its window", false},
        {{"--frames", "5"}, true, BattleRunner::kExitBadInput, "go with --window", false},
        {{"--screenshot", "a.png"}, false, BattleRunner::kExitBadInput, "go with --window", false},
        {{"--window", "--frames", "5", "--seed", "3"}, true, 7, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size());
        std::vector<std::string> handed;
        // The fake window opens nothing; it notes its arguments and returns 7. BattleEntry must
        // pass that code on unchanged, so seeing 7 shows that the result came from the window and
        // not from the command itself.
        const BattleRunner::WindowBattle window = [&](const std::vector<std::string>& args) {
            handed = args;
            return 7;
        };
        std::ostringstream out, err;
        const int code =
            BattleRunner::BattleEntry(c.args, out, err, c.hasWindow ? window : BattleRunner::WindowBattle());
        EXPECT_EQ(code, c.code);
        if (*c.err != '\0') {
            EXPECT_NE(err.str().find(c.err), std::string::npos) << err.str();
        }
        // `handed` stays empty unless the window was called. Since no case has an empty argument
        // list, equality means both that the window ran and that it got the full list, its own
        // options included. A new case without arguments would break this reasoning.
        EXPECT_EQ(handed == c.args, c.windowRan);
    }
    // Help that was asked for is no error: the usage goes to the normal output with the success
    // code, even with no window at hand. After a bad option the same text goes to the error
    // output.
    std::ostringstream out, err;
    EXPECT_EQ(BattleRunner::BattleEntry({"--help"}, out, err, {}), BattleRunner::kExitOk);
    EXPECT_NE(out.str().find("usage: client battle"), std::string::npos);
}

TEST(BattleRunnerEntry, TheWindowsOwnOptionsAreTakenOutOrRefused)
{
    std::string error;
    std::vector<std::string> args = {"--frames", "240", "--seed", "2", "--screenshot", "s.png"};
    // TakeWindowOptions edits `args` in place. Here it takes out --frames 240 and --screenshot
    // s.png with their values and leaves --seed 2 in its order for the battle's own option reader,
    // which would not know the window's options.
    const auto taken = BattleRunner::TakeWindowOptions(args, error);
    ASSERT_TRUE(taken) << error;
    EXPECT_EQ(taken->frames, 240);
    EXPECT_EQ(taken->screenshot, "s.png");
    EXPECT_EQ(args, (std::vector<std::string>{"--seed", "2"}));
    // The loop variable is a copy because the call takes a list it may change. The four lists
    // cover a count of zero, a number with trailing text, a missing value and an empty file name.
    // bad[0] is read after the refusal, so a refused list must still begin with the option's name.
    for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{
             {"--frames", "0"}, {"--frames", "12x"}, {"--frames"}, {"--screenshot", ""}}) {
        EXPECT_FALSE(BattleRunner::TakeWindowOptions(bad, error)) << bad[0];
        EXPECT_NE(error.find(bad[0]), std::string::npos) << error;
    }
}

TEST(BattleRunnerCommand, BadRecordingsExitWithTwoAndSayWhy)
{
    // Twenty seconds give 301 logic frames (20 * 4096 / 273 is 300.07, rounded up), enough for the
    // edits of records 1 and 5 below to have records to work on.
    const std::string good = Recording(20);
    Packet::GameInitPacket packet;
    std::string error;
    ASSERT_TRUE(BattleRunner::DecodeReplay(good, error)) << error;
    packet = *BattleRunner::DecodeReplay(good, error);

    // Each edit starts from a fresh copy of the good packet, so the cases do not add up. Encoding
    // again gives the changed packet a matching header and digest; without that, the digest check
    // would refuse it and the rule under test would not be reached.
    const auto edited = [&](const std::function<void(Packet::GameInitPacket&)>& edit) {
        Packet::GameInitPacket copy = packet;
        edit(copy);
        return BattleRunner::EncodeReplay(copy);
    };
    // Turns over one bit of the middle byte and leaves the length as it was, so the recording is
    // still complete and only the digest can tell the difference.
    std::string flipped = good;
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x20);
    // The byte at index 4 belongs to the format version; with 2 there the reader must name version
    // 2 rather than call the file damaged.
    std::string newer = good;
    newer[4] = 2;

    struct Case {
        const char* name;
        std::optional<std::string> bytes; // none: no file at all
        const char* error;
    };
    // Record 0 is the leading one, and from record 1 on a record carries its index plus one: 2, 3,
    // 4 and so on. With record 5 erased, the record that moves into its place carries 7 instead of
    // 6, and the message names that place. The largest frame number is tried at record 1, where it
    // must be refused as a wrong first frame and not taken as the start of a count.
    const Case cases[] = {
        {"no file", std::nullopt, "cannot be read"},
        {"empty file", std::string(), "not a recorded battle"},
        {"another file", std::string("a start packet, honest"), "not a recorded battle"},
        {"cut in its header", good.substr(0, 10), "cut short inside its header"},
        {"cut in its packet", good.substr(0, good.size() - 7), "cut short"},
        {"bytes after the packet", good + "xyz", "3 bytes after the packet"},
        {"a flipped byte", flipped, "damaged: the packet's digest does not match"},
        {"a newer format", newer, "format version 2"},
        {"no leading frame", edited([](auto& p) { p.mutable_frames()->erase(p.mutable_frames()->begin()); }),
         "frame record"},
        {"a frame missing", edited([](auto& p) { p.mutable_frames()->erase(p.mutable_frames()->begin() + 5); }),
         "frame record 5 carries frame"},
        // The battle's first frame is 2: the frame counter starts at 1 and a
        // record carries the frame it advances to.
        {"the first record another frame", edited([](auto& p) { p.mutable_frames(1)->set_frame(5); }),
         "frame record 1 carries frame 5, not the battle's first frame 2"},
        {"the first record at the largest frame",
         edited([](auto& p) { p.mutable_frames(1)->set_frame(std::numeric_limits<std::int32_t>::max()); }),
         "frame record 1 carries frame 2147483647"},
        {"the last record one beyond the largest frame", edited([](auto& p) {
             // The smallest 32-bit number is what 2147483647 plus one becomes when it wraps round.
             // The reader must see it as a break in the order, not as the frame that follows.
             p.mutable_frames(p.frames_size() - 1)->set_frame(std::numeric_limits<std::int32_t>::min());
         }),
         "carries frame -2147483648 after frame"},
        {"longer than an hour", edited([](auto& p) {
             // An hour is 3600 * 4096 / 273, or 54014 frames rounded up, so 54100 further records
             // are too many even without those already there. They go on from the last frame
             // number without a gap; otherwise the check of the order could refuse the recording
             // before its length is looked at.
             for (std::int32_t f = p.frames(p.frames_size() - 1).frame() + 1, n = 0; n < 54100; ++f, ++n)
                 p.add_frames()->set_frame(f);
         }),
         "more than the hour of battle this client replays"},
        {"a map that is not shipped", edited([](auto& p) { p.set_map(7); }), "MapLevel7"},
        {"a room the runner does not play", edited([](auto& p) { p.set_gametype(static_cast<Packet::RoomType>(9)); }),
         "room type 9"},
        {"a card that is not in the table",
         edited([](auto& p) { p.mutable_players(1)->mutable_cards(0)->set_cardid(9999); }),
         "card id 9999 is not in the card table"},
        {"one player", edited([](auto& p) { p.mutable_players()->RemoveLast(); }), "1 players, a battle needs 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew in each pass and removed at its end, so the case with no bytes really finds no
        // file at the path.
        TempFile file("runner-bad-recording");
        if (c.bytes)
            file.write(*c.bytes);
        const CommandRun r = Command({"--replay", file.path(), "--quiet"});
        EXPECT_EQ(r.code, BattleRunner::kExitBadInput);
        // Quiet runs still print their result and hash lines, so an empty output shows that the
        // refusal came before any battle was played.
        EXPECT_EQ(r.out, "") << "nothing is simulated";
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        EXPECT_EQ(r.err.rfind("client battle: ", 0), 0U) << r.err;
    }
}

TEST(BattleRunnerCommand, AMissingTableExitsWithTwoAndNamesIt)
{
    TempFile empty("runner-no-assets");
    std::filesystem::create_directories(empty.path());
    const std::string saved = AssetbundleLoader::ROOT_PATH;
    // Loaded bundles are kept by name, so a new ROOT_PATH alone would not be noticed by a table
    // that is already in memory. Dropping them before the switch makes the run read from the empty
    // folder; dropping them after it makes later tests read the shipped files again.
    const auto dropCached = [] {
        AssetbundleLoader::RemoveAssetBundle("res/json/basic_cards.json");
        AssetbundleLoader::RemoveAssetBundle("res/json/basic_cards_unit.json");
    };
    dropCached();
    AssetbundleLoader::ROOT_PATH = empty.path();
    const CommandRun r = Command({"--max-time", "5"});
    // The shipped root is put back before the checks, so their outcome has no bearing on what
    // later tests load.
    AssetbundleLoader::ROOT_PATH = saved;
    dropCached();
    EXPECT_EQ(r.code, BattleRunner::kExitBadInput);
    EXPECT_EQ(r.out, "");
    // The message names the table by its asset name, Json/basic_cards.json, and not by the
    // lower-case bundle path that was dropped above.
    EXPECT_NE(r.err.find("Json/basic_cards.json"), std::string::npos) << r.err;
}

TEST(BattleRunnerCommand, ADamagedWaveTableGivesNoThreeAgainstThreeBattle)
{
    TempFile assets("runner-damaged-waves");
    // The full set of assets is copied so that the wave table is the only thing wrong; the shipped
    // files themselves are not touched.
    std::filesystem::copy(CLIENT_STREAMING_ASSETS_DIR, assets.path(), std::filesystem::copy_options::recursive);
    std::ofstream(assets.path() + "/res/json/basic_moba_troops.json", std::ios::binary | std::ios::trunc)
        << "not a bundle";
    const std::string saved = AssetbundleLoader::ROOT_PATH;
    const auto dropCached = [] { AssetbundleLoader::RemoveAssetBundle("res/json/basic_moba_troops.json"); };
    dropCached();
    AssetbundleLoader::ROOT_PATH = assets.path();
    // The mode has to be given, because it is the three-against-three map that needs the wave
    // table. The error must then name both what cannot be played and the table at fault.
    const CommandRun r = Command({"--mode", "3v3", "--max-time", "5", "--quiet"});
    AssetbundleLoader::ROOT_PATH = saved;
    dropCached();
    EXPECT_EQ(r.code, BattleRunner::kExitBadInput);
    EXPECT_EQ(r.out, "") << "nothing is simulated";
    EXPECT_NE(r.err.find("no three-against-three map"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Json/basic_moba_troops.json"), std::string::npos) << r.err;
}

// Each computer-player table, missing or damaged: no battle, exit 2, and the
// fault names the table.
TEST(BattleRunnerCommand, AMissingOrDamagedComputerPlayerTableExitsWithTwoAndNamesIt)
{
    // Eight runs, each table once removed and once overwritten. Every pass has its own copy of the
    // assets, so one fault does not carry over to the next. No mode is given: the default battle
    // depends on these tables too.
    for (const char* table : {"basic_ai_card.json", "basic_ai.json", "basic_ai_troop.json", "basic_ai_relation.json"})
        for (const bool missing : {true, false}) {
            SCOPED_TRACE(std::string(table) + (missing ? " missing" : " damaged"));
            TempFile assets("runner-ai-table");
            std::filesystem::copy(CLIENT_STREAMING_ASSETS_DIR, assets.path(), std::filesystem::copy_options::recursive);
            const std::string bundle = std::string("res/json/") + table;
            if (missing)
                std::filesystem::remove(assets.path() + "/" + bundle);
            else
                std::ofstream(assets.path() + "/" + bundle, std::ios::binary | std::ios::trunc) << "not a bundle";
            const std::string saved = AssetbundleLoader::ROOT_PATH;
            AssetbundleLoader::RemoveAssetBundle(bundle);
            AssetbundleLoader::ROOT_PATH = assets.path();
            const CommandRun r = Command({"--max-time", "5", "--quiet"});
            AssetbundleLoader::ROOT_PATH = saved;
            AssetbundleLoader::RemoveAssetBundle(bundle);
            EXPECT_EQ(r.code, BattleRunner::kExitBadInput);
            EXPECT_EQ(r.out, "") << "nothing is simulated";
            EXPECT_NE(r.err.find(std::string("Json/") + table), std::string::npos) << r.err;
        }
    // The shipped tables load again afterwards.
    EXPECT_EQ(BattleRunner::LoadTables(), std::nullopt);
}

TEST(BattleRunnerCommand, AnUnwritableRecordFileExitsWithTwo)
{
    TempFile folder("runner-record-folder");
    // The recording is first written under the target's name with ".tmp" added. A folder with
    // something in it stands at that name, so the temporary file can neither be opened nor simply
    // replace what is there, and the target itself must not appear.
    std::filesystem::create_directories(folder.path() + "/target.tmp/x");
    const CommandRun r = Command({"--max-time", "5", "--quiet", "--record", folder.path() + "/target"});
    EXPECT_EQ(r.code, BattleRunner::kExitBadInput);
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/target"));
}

TEST(BattleRunnerCommand, ASurrenderInTheRecordingEndsTheBattleThere)
{
    std::string error;
    std::optional<Packet::GameInitPacket> packet = BattleRunner::DecodeReplay(Recording(30), error);
    ASSERT_TRUE(packet) << error;
    // The 30 s recording has 451 frames after its leading record, so record 300 exists and lies
    // well before the end, at about 20 s. The battle can stop there only because of the surrender.
    constexpr int kAt = 300; // recorded frame record 300 carries the surrender
    // A computer player ignores its frame-record operations; a person's
    // surrender in the record ends the battle.
    packet->mutable_players(1)->set_aiopen(0);
    Packet::SingleFramePacket& frame = *packet->mutable_frames(kAt);
    Packet::GameOpToClient* op = nullptr;
    // An operation that player 1002 already has in this record is reused, so the record does not
    // end up with two for the same player. Only when there is none is a new one added.
    for (auto& o : *frame.mutable_ops())
        if (o.playerid() == 1002)
            op = &o;
    if (!op) {
        op = frame.add_ops();
        op->set_playerid(1002);
    }
    op->set_command(Packet::Surrender);
    // The recorded result is the one a replay shows.
    Packet::GameResultPacket& recorded = *packet->add_gameresult();
    // The score 1234 and the 3 units are made-up values, so finding them in the output shows that
    // the result was taken from the recording and not worked out by the replay. Player 1002 gets
    // neither a win nor a unit count; the fields stay at zero and print as a loss with 0 units.
    recorded.set_score(1234);
    recorded.add_scores()->set_playerid(1001);
    recorded.mutable_scores(0)->set_win(1);
    recorded.mutable_scores(0)->set_killunitamount(3);
    recorded.add_scores()->set_playerid(1002);
    TempFile file("runner-surrender");
    file.write(BattleRunner::EncodeReplay(*packet));

    Options options;
    options.replayFile = file.path();
    options.quiet = true;
    std::ostringstream out;
    std::ostringstream err;
    BattleReport report;
    ASSERT_EQ(BattleRunner::RunBattle(options, out, err, &report), BattleRunner::kExitOk) << err.str();
    EXPECT_TRUE(report.ended);
    // Record 0 advances nothing and records 1 to 300 advance one frame each, so the battle has run
    // 300 frames when it applies the surrender.
    EXPECT_EQ(report.frames, kAt);
    EXPECT_NE(out.str().find("result: won by player 1001, battle score 1234\n"
                             "  player 1001: win, units killed 3\n"
                             "  player 1002: loss, units killed 0\n"),
              std::string::npos)
        << out.str();
}

// ---- The record file ---------------------------------------------------------------

// A link planted at the record file's temporary name, or at its own name, is
// replaced, never written through: the file it points at keeps its bytes.
TEST(BattleRunnerRecord, ALinkAtTheRecordFileOrItsTemporaryNameIsNeverWrittenThrough)
{
    // The same test with the link in one of two places: at the ".tmp" name, where the writer opens
    // its file, and at the final name, which the finished file takes over.
    for (const bool atTemporary : {true, false}) {
        SCOPED_TRACE(atTemporary ? "link at the temporary name" : "link at the file");
        TempFile folder("runner-record-link");
        std::filesystem::create_directories(folder.path());
        const std::string victim = folder.path() + "/victim";
        std::ofstream(victim) << "keep me";
        const std::string target = folder.path() + "/battle.replay";
        std::filesystem::create_symlink(victim, atTemporary ? target + ".tmp" : target);
        const CommandRun r = Command({"--max-time", "5", "--quiet", "--record", target});
        ASSERT_EQ(r.code, BattleRunner::kExitOk) << r.err;
        std::ifstream in(victim, std::ios::binary);
        // The comparison is made inside EXPECT_TRUE so that a failure prints the message below and
        // not the contents of the file, which would then be a whole recording in binary.
        EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) == "keep me")
            << "the linked file was written through";
        // symlink_status looks at the entry itself. Asking is_regular_file about the path would
        // follow a link and be content with the file behind it, so a link left in place would go
        // unnoticed.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(target)));
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(target + ".tmp")));
        std::ifstream recorded(target, std::ios::binary);
        std::string error;
        EXPECT_TRUE(BattleRunner::DecodeReplay(
            std::string(std::istreambuf_iterator<char>(recorded), std::istreambuf_iterator<char>()), error))
            << error;
    }
}

TEST(BattleRunnerRecord, ARecordIntoAMissingFolderOrOntoAFolderIsRefusedBeforeTheBattle)
{
    TempFile folder("runner-record-missing");
    std::filesystem::create_directories(folder.path() + "/a-folder");
    // The first target lacks its parent folders, the second is itself a folder. The missing
    // parents must not be created on the way to the refusal, which the check after the loop
    // covers.
    for (const std::string& target : {folder.path() + "/no/such/battle.replay", folder.path() + "/a-folder"}) {
        SCOPED_TRACE(target);
        const CommandRun r = Command({"--max-time", "5", "--quiet", "--record", target});
        EXPECT_EQ(r.code, BattleRunner::kExitBadInput);
        EXPECT_EQ(r.out, "") << "nothing is simulated";
        EXPECT_EQ(r.err.rfind("client battle: --record " + target + ": ", 0), 0U) << r.err;
        // A single line break means that the reason stands alone, without the usage text that
        // follows a badly written option.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/no"));
}

// ---- Replays -------------------------------------------------------------------------

TEST(BattleRunnerReplay, AModeGivenWithAReplayMustBeTheRecordingsOwn)
{
    TempFile file("runner-replay-mode");
    ASSERT_EQ(Command({"--mode", "td", "--max-time", "10", "--quiet", "--record", file.path()}).code,
              BattleRunner::kExitOk);
    // The recording was stopped after 10 s and holds no result, so reaching its last record is a
    // normal end with the success code. Naming the recording's own mode changes nothing about
    // that.
    const CommandRun same = Command({"--replay", file.path(), "--mode", "td", "--quiet"});
    EXPECT_EQ(same.code, BattleRunner::kExitOk) << same.err;
    EXPECT_NE(same.out.find("result: none, the recording ends here"), std::string::npos) << same.out;
    for (const char* other : {"1v1", "2v2", "3v3"}) {
        SCOPED_TRACE(other);
        const CommandRun r = Command({"--replay", file.path(), "--mode", other, "--quiet"});
        EXPECT_EQ(r.code, BattleRunner::kExitBadInput);
        EXPECT_EQ(r.out, "") << "nothing is simulated";
        EXPECT_NE(r.err.find(std::string("--mode ") + other + ": the recording is a td battle"), std::string::npos)
            << r.err;
    }
}

// A recording of `seconds` of a treasure battle that nobody plays (no
// computer player, no operations): nothing in it ends the battle.
std::string IdleRecording(double seconds)
{
    Packet::GameInitPacket packet = BattleRunner::MakeStartPacket(1, "3v3-treasure");
    for (auto& p : *packet.mutable_players())
        p.set_aiopen(0);
    // The leading record with frame 0, which a recording must have before the first frame the
    // battle advances to.
    packet.add_frames()->set_frame(0);
    // A logic frame lasts 273/4096 s, so the count is rounded up to cover the time asked for: 700
    // s gives 2867200 / 273 = 10502.6, hence 10503 records after the leading one.
    const auto frames = static_cast<std::int32_t>(std::ceil(seconds * 4096.0 / 273.0));
    for (std::int32_t i = 0; i < frames; ++i)
        packet.add_frames()->set_frame(BattleRunner::kFirstRecordedFrame + i);
    return BattleRunner::EncodeReplay(packet);
}

TEST(BattleRunnerReplay, AReplayRunsToItsRecordingsEndWithoutAMaxTime)
{
    TempFile file("runner-replay-long");
    file.write(IdleRecording(700));
    Options options;
    options.replayFile = file.path();
    options.quiet = true;
    std::ostringstream out;
    std::ostringstream err;
    BattleReport report;
    ASSERT_EQ(BattleRunner::RunBattle(options, out, err, &report), BattleRunner::kExitOk) << err.str();
    EXPECT_FALSE(report.ended) << "nobody plays: nothing ends the battle";
    EXPECT_FALSE(report.stoppedEarly);
    // The count is worked out as in IdleRecording: all 10503 frames must be played, and the
    // leading record is not counted as one.
    EXPECT_EQ(report.frames, static_cast<std::int32_t>(std::ceil(700 * 4096.0 / 273.0)));
    EXPECT_NE(out.str().find("result: none, the recording ends here\n"), std::string::npos) << out.str();
}

TEST(BattleRunnerReplay, AReplayThatStopsBeforeItsRecordingsEndSaysSoAndExitsOne)
{
    // The whole seed-1 battle, to its end and its result.
    TempFile file("runner-replay-cut");
    const CommandRun recorded = Command({"--quiet", "--record", file.path()});
    ASSERT_EQ(recorded.code, BattleRunner::kExitOk) << recorded.err;
    // The rest of the test needs a recording that holds a winner; without one, the searches for a
    // missing "won by" below would prove nothing.
    ASSERT_NE(recorded.out.find("result: won by player"), std::string::npos) << recorded.out;

    Options options;
    options.replayFile = file.path();
    options.quiet = true;
    // The limit falls well inside the recording, so the replay stops before the recorded end. The
    // recorded winner is then not to be shown, since this run did not reach that state.
    options.maxTime = 30;
    std::ostringstream out;
    std::ostringstream err;
    BattleReport report;
    EXPECT_EQ(BattleRunner::RunBattle(options, out, err, &report), BattleRunner::kExitStoppedEarly) << err.str();
    EXPECT_TRUE(report.stoppedEarly);
    EXPECT_FALSE(report.ended);
    EXPECT_EQ(out.str().find("won by"), std::string::npos) << "the recorded result is not this run's: " << out.str();
    EXPECT_NE(out.str().find("result: none, stopped at the time limit of 30.0 s, before the recording's end (frame " +
                             std::to_string(report.frames) + " of "),
              std::string::npos)
        << out.str();

    // A recording cut short of the end of battle it records.
    std::string error;
    std::optional<Packet::GameInitPacket> packet = BattleRunner::DecodeReplay(file.read(), error);
    ASSERT_TRUE(packet) << error;
    ASSERT_GT(packet->gameresult_size(), 0);
    // Cuts the last 100 frame records and leaves the recorded result in the packet. The two now
    // contradict each other: the recording promises an end of battle that its frames no longer
    // reach.
    for (int i = 0; i < 100; ++i)
        packet->mutable_frames()->RemoveLast();
    TempFile cut("runner-replay-cut-short");
    cut.write(BattleRunner::EncodeReplay(*packet));
    const CommandRun r = Command({"--replay", cut.path(), "--quiet"});
    // The records run out here just as in a recording without a result, but this one does hold a
    // result, so the exit code is the one for stopping early. The frame in the message is the
    // number of records less one, because the leading record advances nothing.
    EXPECT_EQ(r.code, BattleRunner::kExitStoppedEarly) << r.err;
    EXPECT_EQ(r.out.find("won by"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("result: none, the recording ends at frame " + std::to_string(packet->frames_size() - 1) +
                         " without the end of battle it records"),
              std::string::npos)
        << r.out;
}

// ---- The local seat --------------------------------------------------------------------

// The seat the battle calls local (1001) is the local player in every battle
// the runner makes, and a replay seats the recording's local player again.
TEST(BattleRunnerLocalSeat, TheLocalSeatIsTheLocalPlayerOfEveryBattleAndOfItsReplay)
{
    // A case has either a mode or an adventure number. An adventure leaves `mode` unset, and 0 in
    // `adventure` means that none is asked for.
    struct Case {
        const char* name;
        std::optional<std::string> mode;
        std::int32_t adventure;
    };
    const Case cases[] = {{"1v1", "1v1", 0},
                          {"2v2", "2v2", 0},
                          {"3v3", "3v3", 0},
                          {"td", "td", 0},
                          {"3v3-treasure", "3v3-treasure", 0},
                          {"adventure 2001", std::nullopt, 2001},
                          {"adventure 2002", std::nullopt, 2002},
                          {"adventure 2004", std::nullopt, 2004}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFile file("runner-local-seat");
        Options options;
        options.mode = c.mode;
        options.adventure = c.adventure;
        options.maxTime = 8;
        options.quiet = true;
        options.recordFile = file.path();
        std::ostringstream out;
        std::ostringstream err;
        BattleReport report;
        ASSERT_EQ(BattleRunner::RunBattle(options, out, err, &report), BattleRunner::kExitOk) << err.str();
        EXPECT_EQ(report.localPlayer, BattleRunner::kLocalPlayerId);
        // The replay is told neither mode nor adventure: the seat, the map and the rules must come
        // from the recording alone, and the equal hash shows that they did.
        Options replay;
        replay.replayFile = file.path();
        replay.quiet = true;
        BattleReport replayed;
        ASSERT_EQ(BattleRunner::RunBattle(replay, out, err, &replayed), BattleRunner::kExitOk) << err.str();
        EXPECT_EQ(replayed.localPlayer, BattleRunner::kLocalPlayerId);
        EXPECT_EQ(replayed.hash, report.hash);
    }
}

// ---- What the lines say ------------------------------------------------------------------

// In tower defence both seats defend the crystal and win together (when it
// falls, the line says the rounds won, never "no winner"). The map's own players (the crystal's owner, the rounds') have no hero:
// the progress lines show the crystal and their units instead.
TEST(BattleRunnerLines, TowerDefenceNamesItsDefendersAndTheMapsOwnPlayersHaveNoHero)
{
    // `quiet` is left off here, unlike in most tests, because the crystal and the map units are
    // looked for in the progress lines. No time limit is set either: the battle has to end by its
    // own rules for a result to exist.
    Options options;
    options.mode = "td";
    std::ostringstream out;
    std::ostringstream err;
    BattleReport report;
    ASSERT_EQ(BattleRunner::RunBattle(options, out, err, &report), BattleRunner::kExitOk) << err.str();
    ASSERT_TRUE(report.ended);
    ASSERT_NE(report.result, nullptr);
    // Seed 1: both defenders hold the crystal through every round.
    for (const auto& s : report.result->scores())
        EXPECT_EQ(s.win(), 1) << s.playerid();
    EXPECT_NE(out.str().find("result: won by player 1001, 1002, battle score "), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("no winner"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("hero 10001"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("  crystal 1 "), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("  map units "), std::string::npos) << out.str();
}

// A tower-defence battle in which the crystal falls: no seat wins, and the
// result line says the rounds won. The shipped content with the crystal's
// row (unit 2001) at 300 hit points, which the first round brings down.
TEST(BattleRunnerLines, WhenTheCrystalFallsInTowerDefenceTheRoundsWon)
{
    const std::string table = "res/json/basic_cards_unit.json";
    // The table is read as plain JSON from the source data, changed in memory and packed into a
    // bundle further down. Its rows are arrays, so the columns are found by position: 0 is the
    // unit's id and 6 its hit points.
    nlohmann::json rows = nlohmann::json::parse(
        std::ifstream(std::filesystem::path(CLIENT_SOURCE_DIR) / "data/Res/Json/basic_cards_unit.json"));
    bool found = false;
    for (nlohmann::json& row : rows)
        if (row.at(0) == 2001) {
            row.at(6) = 300; // hit points
            found = true;
        }
    // Should the crystal's row get another id, the test fails here with the reason instead of
    // playing an unchanged battle that the defenders win.
    ASSERT_TRUE(found) << "no crystal row";
    TempFile assets("runner-td-weak-crystal");
    std::filesystem::copy(CLIENT_STREAMING_ASSETS_DIR, assets.path(), std::filesystem::copy_options::recursive);
    std::string error;
    ASSERT_TRUE(BundlePack::writeBundle(assets.path() + "/" + table, {{"basic_cards_unit.json", rows.dump()}}, error))
        << error;
    const std::string saved = AssetbundleLoader::ROOT_PATH;
    AssetbundleLoader::RemoveAssetBundle(table);
    AssetbundleLoader::ROOT_PATH = assets.path();
    Options options;
    options.mode = "td";
    std::ostringstream out;
    std::ostringstream err;
    BattleReport report;
    // The exit code is only kept at this point. A failing ASSERT leaves the test at once, and
    // before the lines below have run that would leave later tests with ROOT_PATH set to a folder
    // that is about to be removed.
    const int code = BattleRunner::RunBattle(options, out, err, &report);
    AssetbundleLoader::ROOT_PATH = saved;
    AssetbundleLoader::RemoveAssetBundle(table);
    // Tables stay loaded for the whole process, so the shipped ones are read again before any
    // check of the battle can end the test. Otherwise later tower-defence tests would play with
    // the crystal of 300 hit points.
    ASSERT_EQ(BattleRunner::LoadTables(), std::nullopt) << "the shipped tables again";

    ASSERT_EQ(code, BattleRunner::kExitOk) << err.str();
    ASSERT_TRUE(report.ended) << out.str();
    ASSERT_NE(report.result, nullptr) << out.str();
    EXPECT_EQ(report.outcome.crystalsKilledByDamage, 1) << out.str();
    for (const auto& s : report.result->scores())
        EXPECT_EQ(s.win(), 0) << s.playerid();
    EXPECT_NE(out.str().find("result: the rounds won, battle score "), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("  player 1001: loss, units killed "), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("  player 1002: loss, units killed "), std::string::npos) << out.str();
}

// Keys held down from the first frame on: the person at the window.
class HeldKeys final : public Engine::InputSource {
public:
    explicit HeldKeys(std::vector<Engine::KeyCode> keys) : m_keys(std::move(keys)) {}
    // The first poll reports one key press for each key and later polls report nothing. Since no
    // release is ever sent, the keys count as held for the rest of the run.
    void poll(std::vector<Engine::InputEvent>& out) override
    {
        for (const Engine::KeyCode key : m_keys) {
            Engine::InputEvent e;
            e.kind = Engine::InputEvent::Kind::KeyDown;
            e.key = key;
            out.push_back(e);
        }
        // Without this each poll would report the same keys as pressed anew.
        m_keys.clear();
    }

private:
    std::vector<Engine::KeyCode> m_keys;
};

// The person plays the local seat through the scene: the held D key walks
// the hero right, and the walk is in the recorded frame records.
TEST(BattleRunnerPlay, TheHeldKeysSteerTheLocalHeroThroughTheFrameRecords)
{
    TempFile file("runner-play");
    Options options;
    options.scene = true;
    options.play = true;
    options.maxTime = 8;
    options.quiet = true;
    options.recordFile = file.path();
    // Both functions of the driver hold this same clock: the runtime reads its time from it and
    // the frame function moves it on. Time passes only through advance(), so the run does not
    // depend on how fast the machine is.
    auto clock = std::make_shared<Engine::ManualClock>();
    BattleRunner::SceneDriver driver;
    driver.makeRuntime = [clock] {
        Engine::RuntimeConfig config;
        config.clock = clock;
        config.input = std::make_shared<HeldKeys>(std::vector<Engine::KeyCode>{static_cast<Engine::KeyCode>('d')});
        return std::make_unique<Engine::Runtime>(std::move(config));
    };
    driver.frame = [clock](Engine::Runtime& runtime) {
        // The clock is moved before the runtime's frame, so that frame already sees the new time.
        // A step of 1/60 s is about a quarter of a logic frame of 273/4096 s, so roughly four
        // scene frames go by for each frame record.
        clock->advance(1.0 / 60.0);
        runtime.frame();
        return true;
    };
    std::ostringstream out, err;
    BattleReport played;
    ASSERT_EQ(BattleRunner::RunBattle(options, out, err, &played, &driver), BattleRunner::kExitOk) << err.str();
    // This run gets neither a scene nor a driver, so no key reaches it. It can come to the same
    // hash only if the operations in the recording account for everything the person did.
    Options replay;
    replay.replayFile = file.path();
    replay.quiet = true;
    BattleReport replayed;
    ASSERT_EQ(BattleRunner::RunBattle(replay, out, err, &replayed), BattleRunner::kExitOk) << err.str();
    EXPECT_EQ(replayed.hash, played.hash) << "the replay reaches the played battle's state";
    std::string error;
    std::ifstream in(file.path(), std::ios::binary);
    const std::optional<Packet::GameInitPacket> packet = BattleRunner::DecodeReplay(
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), error);
    ASSERT_TRUE(packet) << error;
    int right = 0;
    int other = 0;
    // Counts the local player's operations that carry a direction; those with x and y at zero are
    // passed over. Full right is x = 100 with y = 0, and the conditional picks which of the two
    // counters goes up.
    for (const Packet::SingleFramePacket& frame : packet->frames())
        for (const Packet::GameOpToClient& op : frame.ops())
            if (op.playerid() == BattleRunner::kLocalPlayerId && (op.x() != 0 || op.y() != 0))
                ++(op.x() == 100 && op.y() == 0 ? right : other);
    // Eight seconds hold about 121 frame records, so more than 10 is a loose bound: it asks for a
    // lasting walk without fixing the number of records that repeat the direction.
    EXPECT_GT(right, 10) << "the hero walks right while D is held";
    EXPECT_EQ(other, 0) << "no other course: the computer player does not play the seat";
}

} // namespace

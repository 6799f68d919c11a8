// Sections: options | start packet | progress | the battle
#include "runner/BattleRunner.h"
#include "battle/core/GameData.h"
#include "battle/core/MapInfo.h"
#include "battle/loop/BattleSession.h"
#include "battle/model/player/Player.h"
#include "battle/model/player/PlayerLocal.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/modes/PlayerFactory.h"
#include "battle/modes/maps/MapObject.h"
#include "battle/net/UDPManager.h"
#include "engine/Clock.h"
#include "engine/FrameLimiter.h"
#include "engine/Runtime.h"
#include "engine/input/Input.h"
#include "runner/AdventureStart.h"
#include "runner/BattleContent.h"
#include "runner/HumanScript.h"
#include "runner/LocalSeat.h"
#include "runner/ReplayFile.h"
#include "scene/flow/BattleMediator.h"
#include "scene/flow/BattleScene.h"
#include "scene/preview/CardInfoBattleView.h"
#include "services/assets/SimpleLoader.h"
#include "services/config/GameConfig.h"
#include "services/util/EngineTools.h"
#include "shell/hosts/BattleUI.h"
#include "shell/tutorial/TutorialOverlays.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

namespace BattleRunner {

namespace {

using HotFix_Common::GameData;
using LockStep::Fix64;

// ---- Options ------------------------------------------------------------------

bool ParseSeed(const std::string& text, std::uint32_t& seed)
{
    // from_chars takes neither leading spaces nor a sign for an unsigned number and reports
    // overflow, and `ptr == end` demands that the whole text was read: "7" passes; "-1", "12x" and
    // "4294967296" fail. On "12x" the 12 is already stored when false comes back, so callers use
    // the number only after true. Ports and ids are read through here as well and add their own
    // range checks.
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, seed);
    return ec == std::errc() && ptr == end && !text.empty();
}

// from_chars also reads "inf" and "nan" as doubles, hence the finite test. The upper bound keeps
// the frame count that FramesOf derives from the value well inside 32 bits. "1e3" is read as 1000
// and passes; "0" and "3600.5" do not.
bool ParseSeconds(const std::string& text, double& seconds)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, seconds);
    return ec == std::errc() && ptr == end && std::isfinite(seconds) && seconds > 0.0 && seconds <= kMaxBattleSeconds;
}

// "HOST:PORT", the port from 1 to 65535.
bool ParseServer(const std::string& text, std::string& host, std::uint16_t& port)
{
    // The last colon splits the text, so a host that has colons itself stays whole: "::1:7000"
    // gives host "::1" and port 7000. A colon in first place would leave the host empty and is
    // refused.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    std::uint32_t value = 0;
    const std::string digits = text.substr(colon + 1);
    // The range is checked on the 32-bit number, before the cast: 65536 cast to 16 bits would
    // become port 0. `host` and `port` are written only once everything has passed, so a failed
    // call leaves them as they were.
    if (!ParseSeed(digits, value) || value == 0 || value > 65535)
        return false;
    host = text.substr(0, colon);
    port = static_cast<std::uint16_t>(value);
    return true;
}

// ---- Start packet ---------------------------------------------------------------

constexpr std::int32_t kBluePlayer = kLocalPlayerId;
// MakeStartPacket numbers the further computer players upwards from this id, so the ids just above
// it are taken in the team modes.
constexpr std::int32_t kRedPlayer = 1002;

// A seat of a computer player (BattleContent's AddSeat and MakeComputerPlayer).
Packet::PlayerPacket& AddPlayer(Packet::GameInitPacket& start, std::int32_t id, std::int32_t team, std::int32_t race,
                                const char* name, std::initializer_list<std::pair<std::int32_t, std::int32_t>> deck)
{
    Packet::PlayerPacket& p = AddSeat(start, id, team, race, name, deck);
    MakeComputerPlayer(p);
    return p;
}

// The modes --mode names, with their room type and map.
struct Mode {
    const char* name;
    Packet::RoomType room;
    std::int32_t map;
};
// The first row is what MakeStartPacket falls back on for a name it does not find. CheckReplayMode
// goes the other way, from room type and map to a name, so each row needs its own pair of the two.
// The names are also written out by hand in the --mode error and in Usage, which have to follow a
// change here.
constexpr Mode kModes[] = {{"1v1", Packet::ROOM_SINGLE, 1},
                           {"2v2", Packet::ROOM_2V2, 1},
                           {"3v3", Packet::ROOM_3V3, 1},
                           {"3v3-treasure", Packet::ROOM_3V3_TREASURE, 10},
                           {"td", Packet::ROOM_TD, 1}};

const Mode* FindMode(const std::string& name)
{
    // The comparison is exact, upper and lower case included. The pointer leads into the constant
    // table, so it stays valid for the whole run.
    for (const Mode& m : kModes)
        if (name == m.name)
            return &m;
    return nullptr;
}

// The tower-defence rounds: three rounds 20 s apart from towers 1 and 2.
void AddTdRounds(Packet::GameInitPacket& start)
{
    Packet::TDMapDataPacket& data = *start.mutable_mapdata();
    // Each of the two bases gets its own copy of the three rounds, with ids 1, 2 and 3. Rounds 1
    // and 2 carry the same cards and round 3 another list. The card list is a string field, so its
    // brackets are written as text and not as sub-packets.
    for (const std::int32_t tower : {1, 2}) {
        Packet::TDBasePacket& base = *data.add_bases();
        base.set_position(tower);
        for (std::int32_t round = 1; round <= 3; ++round) {
            Packet::TDRoundPacket& r = *base.add_rounds();
            r.set_id(round);
            r.set_time(20);
            r.set_cards(round == 3 ? "[[1003, 2], [1004, 1]]" : "[[1001, 1], [1003, 1]]");
        }
    }
}

// ---- Progress -------------------------------------------------------------------

std::string Seconds(Fix64 time)
{
    // The raw fixed-point value counts 1/4096 s: 122880 becomes "30.0", and a single frame of 273
    // becomes "0.1". The double is for display only and never goes back into the simulation.
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(time.RawValue()) / 4096.0);
    return text;
}

std::string HitPoints(const HotFix_Common::BattleUnitObject& unit)
{
    return std::to_string(static_cast<std::int32_t>(unit.m_fixHp)) + "/" +
        std::to_string(static_cast<std::int32_t>(unit.m_fixOrignalHp));
}

// "t=30.0s  hero 1001 1480/1500  hero 1002 1700/1700  units 3/2  energy 7/4",
// the players of the start data in team order; then, in the crystal modes,
// each team's crystal ("crystal 1 8000/9000", or "crystal 1 down"), and the
// living units of the map's own players (crystal owners, the tower-defence
// rounds), which have no hero or energy. Crystals are no units of the count.
std::string ProgressLine()
{
    const HotFix_Common::MapObject* map = HotFix_Common::MapObject::Current();
    // A crystal is told from other units by its address, since it also stands in its owner's unit
    // list. Without a current map the test is false for every unit.
    const auto crystal = [&](const HotFix_Common::BattleUnitObject& u) {
        return map && (&u == map->m_Crystal1.get() || &u == map->m_Crystal2.get());
    };
    std::string heroes;
    std::string units;
    std::string energy;
    std::int32_t mapUnits = 0;
    bool mapPlayers = false;
    for (const HotFix_Common::Troop* troop : GameData::g_troopManager->listTroops()) {
        // The treasure troop is left out whole: its players count neither as seats nor as map
        // players.
        if (troop->troopId() == HotFix_Common::TroopManager::TreasureTroopId)
            continue;
        for (const auto& p : troop->listPlayer()) {
            std::int32_t alive = 0;
            for (const auto& u : p->m_listUnits)
                alive += u->m_bKilled || crystal(*u) ? 0 : 1;
            // The map's own players leave the loop here, before hero and energy are read, and only
            // add to one common count. The figures between the slashes therefore belong to the
            // seats of the start data, in the same order in all three lists.
            if (!p->m_bFromStartData) {
                mapPlayers = true;
                mapUnits += alive;
                continue;
            }
            heroes += "  hero " + std::to_string(p->m_nPlayerId) + " ";
            // A seat without a hero and a seat whose hero was killed both print "dead"; the null
            // test has to come first.
            heroes += p->m_hero && !p->m_hero->m_bKilled ? HitPoints(*p->m_hero) : "dead";
            units += (units.empty() ? "" : "/") + std::to_string(alive);
            energy += (energy.empty() ? "" : "/") + std::to_string(p->Energy());
        }
    }
    std::string crystals;
    // Only crystals that exist are printed, so a mode without them adds nothing to the line. The
    // pairs give team 1 the first crystal and team 2 the second.
    if (map)
        for (const auto& [team, unit] : {std::pair{1, map->m_Crystal1.get()}, std::pair{2, map->m_Crystal2.get()}})
            if (unit)
                crystals += "  crystal " + std::to_string(team) + " " + (unit->m_bKilled ? "down" : HitPoints(*unit));
    // The last part depends on whether such players exist, not on their count: "map units 0" is
    // printed once all their units are dead, and nothing at all in a mode that has no map players.
    return "t=" + Seconds(GameData::g_fixGameLogicTime) + "s" + heroes + "  units " + units + "  energy " + energy +
        crystals + (mapPlayers ? "  map units " + std::to_string(mapUnits) : "");
}

// `stop`: why a battle without a result stopped. In tower defence the seats
// all defend: when none of them won, the rounds did.
void PrintResult(std::ostream& out, const Packet::GameResultPacket* result, const std::string& stop)
{
    // Without a result only the reason is printed. RunBattle also passes null for a replay that
    // stopped early, even when a result is at hand, so `stop` has to be filled before the call.
    if (!result) {
        out << "result: none, " << stop << "\n";
        return;
    }
    std::string winners;
    // Several seats can win together, as in the team modes; their ids are joined with commas, for
    // example "won by player 1001, 1003".
    for (const auto& s : result->scores())
        if (s.win() == 1)
            winners += (winners.empty() ? "" : ", ") + std::to_string(s.playerid());
    const char* nobody = GameData::g_GameType.load() == Packet::ROOM_TD ? "the rounds won" : "no winner";
    out << "result: " << (winners.empty() ? nobody : "won by player " + winners) << ", battle score " << result->score()
        << "\n";
    for (const auto& s : result->scores())
        out << "  player " << s.playerid() << ": " << (s.win() == 1 ? "win" : "loss") << ", units killed "
            << s.killunitamount() << "\n";
}

// Logic frames in `seconds` of battle (273/4096 s each), rounded up.
std::int32_t FramesOf(double seconds) { return static_cast<std::int32_t>(std::ceil(seconds * 4096.0 / 273.0)); }

// A record file goes into an existing folder and is no folder itself.
std::optional<std::string> CheckRecordTarget(const std::string& path)
{
    const std::filesystem::path target(path);
    // A bare file name such as "battle.rec" has no parent path, so the current folder is checked
    // for it. The error-code form of is_directory does not throw on a file system error; it
    // answers false, and the first test then reports the folder as missing.
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return "--record " + path + ": the folder \"" + folder.string() + "\" does not exist";
    if (std::filesystem::is_directory(target, ec))
        return "--record " + path + ": a folder, not a file";
    return std::nullopt;
}

// A --mode given with a replay names the recording's own mode.
std::optional<std::string> CheckReplayMode(const Packet::GameInitPacket& start, const std::optional<std::string>& mode)
{
    if (!mode)
        return std::nullopt;
    // Room type and map must both match a row. A recording that matches none, such as an
    // adventure, leaves `recorded` null: every --mode is then refused and the message gives the
    // numbers in place of a name.
    const Mode* recorded = nullptr;
    for (const Mode& m : kModes)
        if (start.gametype() == m.room && start.map() == m.map)
            recorded = &m;
    if (recorded && *mode == recorded->name)
        return std::nullopt;
    return "--mode " + *mode + ": the recording is " +
        (recorded
             ? std::string("a ") + recorded->name + " battle"
             : "a battle of room type " + std::to_string(start.gametype()) + " on map " + std::to_string(start.map()));
}

// The local seat of a recording: its first seat without a computer player; -1 for none.
int RecordedLocalSeat(const Packet::GameInitPacket& start)
{
    // AddSeat leaves the computer-player mark unset and MakeComputerPlayer sets it to 1, so in a
    // recording of a battle made by MakeStartPacket this finds seat 0, the blue one. With several
    // unmarked seats the first one counts.
    for (int i = 0; i < start.players_size(); ++i)
        if (start.players(i).aiopen() != 1)
            return i;
    return -1;
}

// --scene: the headless renderer on a clock stepped 1/60 s per rendered frame.
SceneDriver SteppedSceneDriver()
{
    // Both functions hold the clock through a shared pointer, so it lives as long as the driver or
    // a runtime configured with it. Time moves only when `frame` is called, by the same step each
    // time: how fast the machine renders has no influence on what the scene sees as elapsed time.
    auto clock = std::make_shared<Engine::ManualClock>();
    SceneDriver driver;
    driver.makeRuntime = [clock] {
        Engine::RuntimeConfig config;
        config.clock = clock;
        return std::make_unique<Engine::Runtime>(std::move(config));
    };
    driver.frame = [clock](Engine::Runtime& runtime) {
        clock->advance(1.0 / 60.0);
        runtime.frame();
        return true;
    };
    return driver;
}

// Online headless: the system clock, held to 60 rendered frames a second.
SceneDriver RealTimeSceneDriver()
{
    // The limiter needs the runtime's clock, which does not exist yet, so the two functions share
    // an empty slot that makeRuntime fills. `frame` reads that slot without a test: makeRuntime
    // has to run first.
    auto limiter = std::make_shared<std::unique_ptr<Engine::FrameLimiter>>();
    SceneDriver driver;
    driver.makeRuntime = [limiter] {
        auto runtime = std::make_unique<Engine::Runtime>();
        *limiter = std::make_unique<Engine::FrameLimiter>(runtime->clock());
        return runtime;
    };
    driver.frame = [limiter](Engine::Runtime& runtime) {
        runtime.frame();
        (*limiter)->wait(60.0);
        return true;
    };
    return driver;
}

// Connects `net` to the battle server of `options` and says hello
// (GAME_ENTER, every 0.2 s) until the server's start data has come, for at
// most 15 s; the start data, or none with `error`.
std::optional<Packet::GameInitPacket> JoinServer(const Options& options, HotFix_Common::UDPManager& net,
                                                 Engine::Runtime& runtime, const SceneDriver& driver,
                                                 std::string& error)
{
    std::string host;
    std::uint16_t port = 0;
    if (!ParseServer(options.server, host, port)) {
        error = "--server " + options.server + ": not HOST:PORT";
        return std::nullopt;
    }
    // Init is given only the player id. The address and the game id are left in two globals
    // instead, GameConfig::TcpClient and g_gameMatchedPacket, and both are set before Init is
    // called.
    GameConfig::TcpClient = host;
    auto matched = std::make_shared<Packet::GameMatchedPacket>();
    matched->set_gameid(options.game);
    matched->set_ip(host);
    matched->set_port(port);
    HotFix_Common::UDPManager::g_gameMatchedPacket = matched;
    net.Init(options.player, nullptr, nullptr);
    // Deadline and greeting interval use the steady clock, which a change of the system time does
    // not move. The first greeting is due at once, in the first turn of the loop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    auto nextHello = std::chrono::steady_clock::now();
    // The start data is polled once per turn, and each turn renders a frame, so an open window
    // goes on reacting while it waits. The greeting is repeated because a single datagram can be
    // lost; 15 s at 0.2 s apart leave room for about 75 attempts.
    while (!net.gameInitPacket()) {
        const auto now = std::chrono::steady_clock::now();
        if (now > deadline) {
            error = "no start data from the battle server " + options.server + " for game " +
                std::to_string(options.game) + " within 15 s";
            return std::nullopt;
        }
        if (now >= nextHello) {
            Packet::GameEnterPacket hello;
            hello.set_gameid(options.game);
            hello.set_playerid(options.player);
            net.SendData(hello, Packet::GAME_ENTER);
            nextHello = now + std::chrono::milliseconds(200);
        }
        // False from the driver means that its window was closed. That ends the wait at once and
        // reaches the caller as an error like the timeout.
        if (!driver.frame(runtime)) {
            error = "the window was closed before the battle server answered";
            return std::nullopt;
        }
    }
    // The caller gets a copy and may change or move it without touching the packet that `net`
    // keeps.
    return *net.gameInitPacket();
}

} // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error)
{
    Options options;
    // Needed beside the number itself: after parsing, a typed "--seed 1" looks the same as the
    // default, yet it must be refused with --replay.
    bool seedGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like and moves the loop index past it. "--seed
        // --quiet" thus reads "--quiet" as the seed and fails on the number, not on a missing
        // value. Only an option in last place "needs a value".
        const auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        // A file name: never empty.
        const auto file = [&](std::string& into) {
            // An empty name has to be refused because an empty string in the options stands for
            // "not given": a `--replay ""` would otherwise start an ordinary battle without a
            // word.
            if (!value(into))
                return false;
            if (into.empty()) {
                error = a + " needs a file name, not an empty one";
                return false;
            }
            return true;
        };
        std::string v;
        // --headless and --window clear each other's flag, so the later of the two wins. --scene
        // has a flag of its own and stays set beside either.
        if (a == "--headless") {
            options.headless = true;
            options.window = false;
        } else if (a == "--scene") {
            options.scene = true;
        } else if (a == "--window") {
            options.window = true;
            options.headless = false;
        } else if (a == "--quiet") {
            options.quiet = true;
        } else if (a == "--play") {
            options.play = true;
        } else if (a == "--seed") {
            if (!value(v))
                return std::nullopt;
            if (!ParseSeed(v, options.seed)) {
                error = "--seed " + v + ": not a whole number from 0 to 4294967295";
                return std::nullopt;
            }
            seedGiven = true;
        } else if (a == "--max-time") {
            if (!value(v))
                return std::nullopt;
            double seconds = 0.0;
            if (!ParseSeconds(v, seconds)) {
                error = "--max-time " + v + ": not a number of seconds above 0 and at most 3600";
                return std::nullopt;
            }
            options.maxTime = seconds;
        } else if (a == "--mode") {
            if (!value(v))
                return std::nullopt;
            if (!FindMode(v)) {
                error = "--mode " + v + ": not one of 1v1, 2v2, 3v3, 3v3-treasure, td";
                return std::nullopt;
            }
            options.mode = v;
        } else if (a == "--adventure") {
            std::uint32_t id = 0;
            if (!value(v))
                return std::nullopt;
            // Only the form of the id is checked here; whether there is such a map shows when
            // RunBattle makes the start packet from the adventure table. Zero is refused because
            // `adventure == 0` stands for "not given".
            if (!ParseSeed(v, id) || id == 0 || id > 999999) {
                error = "--adventure " + v + ": not an adventure map id";
                return std::nullopt;
            }
            options.adventure = static_cast<std::int32_t>(id);
        } else if (a == "--tutorial") {
            options.tutorial = true;
        } else if (a == "--record") {
            if (!file(options.recordFile))
                return std::nullopt;
        } else if (a == "--replay") {
            if (!file(options.replayFile))
                return std::nullopt;
        } else if (a == "--human-script") {
            if (!file(options.humanScript))
                return std::nullopt;
        } else if (a == "--server") {
            if (!value(options.server))
                return std::nullopt;
            // Parsed for the check alone: host and port are dropped and the text is kept.
            // JoinServer takes it apart again when it connects.
            std::string host;
            std::uint16_t port = 0;
            if (!ParseServer(options.server, host, port)) {
                error = "--server " + options.server + ": not HOST:PORT with a port from 1 to 65535";
                return std::nullopt;
            }
        } else if (a == "--game" || a == "--player") {
            std::uint32_t id = 0;
            if (!value(v))
                return std::nullopt;
            // The upper bound is the largest signed 32-bit number, so the cast below keeps the
            // value. Zero is excluded since it marks a missing --game or --player in the check of
            // the three online options.
            if (!ParseSeed(v, id) || id == 0 || id > 2147483647U) {
                error = a + " " + v + ": not an id from 1 to 2147483647";
                return std::nullopt;
            }
            (a == "--game" ? options.game : options.player) = static_cast<std::int32_t>(id);
        } else {
            error = "unknown option: " + a;
            return std::nullopt;
        }
    }
    // The combinations are checked after the loop, when all options are known, so the order in
    // which they were typed does not matter. The first clash found is the one reported.
    const bool replay = !options.replayFile.empty();
    if (replay && !options.recordFile.empty()) {
        error = "--record and --replay do not go together";
        return std::nullopt;
    }
    // The last part of the condition refuses --adventure and --tutorial together; the parts before
    // it refuse either of them with --mode or --replay. Both choose the battle themselves, as a
    // mode or a recording would.
    if ((options.adventure != 0 || options.tutorial) &&
        (options.mode || replay || (options.adventure != 0 && options.tutorial))) {
        error = "--adventure and --tutorial go with none of each other, --mode and --replay";
        return std::nullopt;
    }
    if (options.tutorial && !options.recordFile.empty()) {
        error = "--record does not go with --tutorial: the runner plays the tutorial's lessons in its place, which a "
                "replay cannot repeat";
        return std::nullopt;
    }
    if (!options.humanScript.empty() && (replay || options.tutorial)) {
        error = replay ? "--human-script does not go with --replay: the recording carries the operations"
                       : "--human-script does not go with --tutorial: the runner plays the tutorial's lessons";
        return std::nullopt;
    }
    // The window test uses the final flag: "--window --headless --play" is refused, because
    // --headless, coming later, switched the window off.
    if (options.play && (!options.window || replay || !options.humanScript.empty() || options.tutorial)) {
        error = "--play needs --window (a person plays through it) and goes with none of --replay, --human-script "
                "and --tutorial";
        return std::nullopt;
    }
    const bool online = !options.server.empty();
    // All three or none: each of the two ids has to be set exactly when the server is. "--game 5"
    // alone gives online false against true and is refused, and so is a server without a player.
    if (online != (options.game != 0) || online != (options.player != 0)) {
        error = "--server, --game and --player go together";
        return std::nullopt;
    }
    if (online &&
        (replay || !options.recordFile.empty() || options.mode || options.adventure != 0 || options.tutorial)) {
        error = "--server goes with none of --replay, --record, --mode, --adventure and --tutorial: the battle "
                "server gives the battle";
        return std::nullopt;
    }
    if (replay && seedGiven) {
        error = "--seed does not go with --replay: the recording carries its seed";
        return std::nullopt;
    }
    return options;
}

std::string Usage()
{
    // Written by hand, so the modes, defaults, limits and exit codes named here must follow
    // changes to the code. --frames, --screenshot and --debug are listed too, although
    // ParseOptions does not know them: TakeWindowOptions has to take them out of the arguments
    // first.
    return "usage: client battle [--headless | --scene | --window [--frames N] [--screenshot FILE] [--debug]] [--mode "
           "M] "
           "[--seed "
           "N] [--max-time S] [--adventure "
           "ID | --tutorial] "
           "[--human-script FILE | --play] [--record FILE | --replay FILE] [--server HOST:PORT --game ID --player ID] "
           "[--quiet]\n"
           "  --headless           run without a window (the default without a display)\n"
           "  --scene              run through the battle scene on the headless renderer (same hash)\n"
           "  --window             show the battle through the battle scene in a window; closing it ends\n"
           "                       the battle\n"
           "  --frames N           with --window: N frames on a clock stepped 1/60 s each, then close\n"
           "  --screenshot FILE    with --window --frames: write the last frame to FILE (PNG)\n"
           "  --debug              with --window: the debug panels over the battle (F1 shows and hides them)\n"
           "  --mode M             1v1 (default), 2v2, 3v3, 3v3-treasure or td; with --replay, the recording's\n"
           "  --adventure ID       the adventure map ID of the adventure table, to its end\n"
           "  --tutorial           the tutorial battle, its pages turned and its lessons played, to its end\n"
           "  --seed N             random seed of the battle (default 1)\n"
           "  --max-time S         stop after S seconds of battle time (at most 3600; default 600, a replay's\n"
           "                       whole recording)\n"
           "  --human-script FILE  the local player 1001 plays the timed operations of FILE instead of the\n"
           "                       runner's computer player (README.md describes the format)\n"
           "  --play               with --window: the person at the window plays the local seat (the\n"
           "                       joystick, the arrow or WASD keys, the hand's cards)\n"
           "  --record FILE        write the battle (start packet and frame records) to FILE\n"
           "  --replay FILE        replay a battle written by --record\n"
           "  --server HOST:PORT   join the online battle of a battle server (with --game ID --player ID);\n"
           "                       the local seat is the player's, played as above\n"
           "  --quiet              no progress lines\n"
           "exit: 0 the battle ran; 1 a replay stopped before its recording's end; 2 bad input\n";
}

Packet::GameInitPacket MakeStartPacket(std::uint32_t seed, const std::string& mode)
{
    // An unknown name gives the first row, 1v1, and no error. Names from the command line have
    // passed ParseOptions by then, so the fallback concerns only callers that fill the options
    // themselves.
    const Mode& m = FindMode(mode) ? *FindMode(mode) : kModes[0];
    Packet::GameInitPacket start;
    start.set_gametype(m.room);
    start.set_map(m.map);
    start.set_randomseed(seed);
    // In tower defence both seats defend; the rounds attack.
    const std::int32_t redTeam = m.room == Packet::ROOM_TD ? 1 : 2;
    // The local seat: played from outside the battle (LocalSeat.h), so its
    // operations travel in the frame records.
    AddSeat(start, kBluePlayer, 1, 1, "Blue",
            {{1001, 2}, {1002, 2}, {2006, 1}, {5001, 2}, {5003, 1}, {1006, 1}, {1005, 3}, {2005, 1}});
    // The base is set again because AddSeat derives it from the team: in tower defence red is on
    // team 1 like blue, but still gets base 2. In the other modes this writes the value that is
    // already there.
    AddPlayer(start, kRedPlayer, redTeam, 2, "Red",
              {{1003, 2}, {1004, 2}, {2004, 2}, {5002, 1}, {5004, 1}, {5005, 1}, {1001, 3}, {1002, 1}})
        .set_base(2);
    // The team modes fill each team with more computer players.
    const std::int32_t perTeam = m.room == Packet::ROOM_2V2                 ? 2
        : m.room == Packet::ROOM_3V3 || m.room == Packet::ROOM_3V3_TREASURE ? 3
                                                                            : 1;
    // Incremented before use, and each round of the outer loop adds one seat to both teams. 3v3
    // gives 1003 blue, 1004 red, 1005 blue, 1006 red; 2v2 stops at 1004; with one player per team
    // the loop does not run.
    std::int32_t id = kRedPlayer;
    for (std::int32_t k = 1; k < perTeam; ++k)
        for (const std::int32_t team : {1, 2}) {
            Packet::PlayerPacket& p =
                AddPlayer(start, ++id, team, 3, team == 1 ? "Blue mate" : "Red mate",
                          {{1005, 1}, {1006, 1}, {1001, 1}, {1002, 1}, {5001, 1}, {5003, 1}, {1003, 1}, {1004, 1}});
            p.set_base(team);
        }
    if (m.room == Packet::ROOM_TD)
        AddTdRounds(start);
    return start;
}

int RunBattle(const Options& options, std::ostream& out, std::ostream& err, BattleReport* report,
              const SceneDriver* driver, std::optional<std::chrono::steady_clock::time_point> started)
{
    // A caller that passes its own starting time gets its start-up counted in the wall time of the
    // last line; otherwise the count begins here.
    const auto wallStart = started.value_or(std::chrono::steady_clock::now());
    const bool replay = !options.replayFile.empty();
    std::string error;
    // Prints the reason and hands back the exit code, so that every refusal can be written as one
    // return. It does not leave RunBattle by itself.
    const auto refuse = [&](const std::string& why) {
        err << "client battle: " << why << "\n";
        return kExitBadInput;
    };
    // What can be known wrong is refused before anything is simulated.
    if (!options.recordFile.empty())
        if (std::optional<std::string> fault = CheckRecordTarget(options.recordFile))
            return refuse(*fault);
    std::optional<std::vector<ScriptLine>> script;
    if (!options.humanScript.empty()) {
        // Only the file's form can be judged now. Its cards are checked further down by
        // CheckScriptCards, once the card tables are loaded.
        script = ReadHumanScript(options.humanScript, error);
        if (!script)
            return refuse(error);
    }
    Packet::GameInitPacket start;
    if (replay) {
        std::optional<Packet::GameInitPacket> recorded = ReadReplayFile(options.replayFile, error);
        if (!recorded)
            return refuse(error);
        start = std::move(*recorded);
        if (std::optional<std::string> fault = CheckReplayMode(start, options.mode))
            return refuse(options.replayFile + ": " + *fault);
        // One is subtracted because the first frame record is the opening frame 0, which no logic
        // step played. At 273/4096 s per frame an hour comes to 54014 frames.
        if (start.frames_size() - 1 > FramesOf(kMaxBattleSeconds))
            return refuse(options.replayFile + ": " + std::to_string(start.frames_size() - 1) +
                          " frame records, more than the hour of battle this client replays");
    } else {
        // Made for online, adventure and tutorial battles as well; their own start packet replaces
        // this one further down.
        start = MakeStartPacket(options.seed, options.mode.value_or("1v1"));
    }

    const bool online = !options.server.empty();
    // Online the battle goes through the scene's flow (its handshake), at
    // the server's pace.
    const bool viaScene = options.scene || options.window || online;
    const SceneDriver stepped = online ? RealTimeSceneDriver() : SteppedSceneDriver();
    const SceneDriver& sceneDriver = driver ? *driver : stepped;
    std::unique_ptr<Engine::Runtime> ownRuntime;
    // A driver that brings its own runtime keeps it, and `ownRuntime` then stays empty. Otherwise
    // one is made here: by the driver for a scene, or a plain one without the scene. From here on
    // the code uses the raw pointer and need not know which case it is.
    Engine::Runtime* runtime = viaScene ? sceneDriver.runtime : nullptr;
    if (runtime == nullptr) {
        try {
            ownRuntime = viaScene ? sceneDriver.makeRuntime() : std::make_unique<Engine::Runtime>();
        } catch (const std::exception& e) {
            return refuse(std::string("no engine runtime: ") + e.what());
        }
        runtime = ownRuntime.get();
    }
    // The map templates carry the scene's components (the mini-map camera
    // size, the fog of war): a headless battle makes them too, and they stay
    // idle without the scene's flow.
    RegisterSceneComponents(runtime->componentRegistry());
    HotFix_View::RegisterPreviewComponents(runtime->componentRegistry());
    // After the runtime, so the battle (and the map's objects in the runtime)
    // is reset before the runtime goes.
    HotFix_Common::BattleSession session;
    // The tables come before the script's card check and before anything that makes players. A
    // fault in them ends the run with the exit code for bad input.
    if (std::optional<std::string> fault = LoadTables())
        return refuse(*fault);
    if (script)
        if (std::optional<std::string> fault = CheckScriptCards(*script, options.humanScript))
            return refuse(*fault);
    // Joining uses the session's own network manager, the same one that carries the battle
    // afterwards. It has to happen before the start packet is looked at below: room type, map and
    // seats are the server's.
    if (online) {
        std::optional<Packet::GameInitPacket> given = JoinServer(options, session.Net(), *runtime, sceneDriver, error);
        if (!given)
            return refuse(error);
        start = std::move(*given);
        out << "joined game " << options.game << " of " << options.server << " as player " << options.player
            << ": room type " << start.gametype() << ", map " << start.map() << ", " << start.players_size() << " seats"
            << std::endl;
    }
    // Declared after the session and the runtime, so its destructor runs before theirs, on every
    // return from here on.
    const AdventureCleanup adventureCleanup;
    // The adventure table is loaded only when the battle can need it. The packet itself is tested
    // as well as the options, because a recording or the server can bring an adventure without any
    // option asking for one.
    if (IsAdventureRoom(start) || options.adventure != 0 || options.tutorial) {
        if (std::optional<std::string> fault = LoadAdventureTable())
            return refuse(*fault);
        if (replay && start.map() == kTutorialMapId)
            return refuse(options.replayFile +
                          ": a tutorial recording does not replay (the runner plays the tutorial's lessons in the "
                          "local player's place, which a replay cannot repeat)");
        if (options.tutorial)
            start = MakeTutorialStartPacket(options.seed);
        if (options.adventure != 0) {
            std::optional<Packet::GameInitPacket> made =
                MakeAdventureStartPacket(options.adventure, options.seed, error);
            if (!made)
                return refuse(error);
            start = std::move(*made);
        }
    }
    // Worked out only now, when the start packet is final: both flags steer the seat count, the
    // local seat, the turn limit and the closing message.
    const bool adventure = IsAdventureRoom(start);
    const bool tutorial = adventure && start.map() == kTutorialMapId;
    if (std::optional<std::string> fault = HotFix_Common::BattleSession::CheckStart(start))
        return refuse(*fault);
    // An adventure may have a single seat, since its opponents can come from the map; other
    // battles need two.
    if (start.players_size() < (adventure ? 1 : 2))
        return refuse("the start packet has " + std::to_string(start.players_size()) + " players, a battle needs " +
                      std::to_string(adventure ? 1 : 2));

    HotFix_Common::BattleSession::Content content;
    // A replay names no local player by id; `makeSeat` below seats the recorded one by its index
    // instead.
    content.localPlayerId = replay ? 0 : online ? options.player : kLocalPlayerId;
    content.online = online;
    content.info = HotFix_Common::BattleSession::DefaultMapInfo(start);
    if (adventure && !FillAdventureInfo(start, *content.info, error))
        return refuse(error);
    // A replay seats the recording's local player as the local player too
    // (sending nothing in replay mode), so the map's rules that serve the
    // local player (its dialogue units, its card pick) replay as recorded.
    const int recordedLocal = replay ? RecordedLocalSeat(start) : -1;
    // The index is captured by value because the function is moved away with `content`. Outside a
    // replay it is -1, which matches no seat, so every seat then comes from the factory.
    content.makeSeat = [recordedLocal](const Packet::PlayerPacket& p, HotFix_Common::Troop& troop, std::int32_t i,
                                       HotFix_Common::UDPManager& net) -> HotFix_Common::Player* {
        if (i != recordedLocal)
            return HotFix_Common::PlayerFactory::create(&p, troop, i, &net);
        // The troop owns the new player and the returned pointer only refers to it. `init` runs
        // after the player has joined its troop.
        HotFix_Common::Player* me =
            troop.addPlayer(std::make_unique<HotFix_Common::PlayerLocal>(p.playerid(), i, &net));
        me->init(&p);
        return me;
    };
    // Who plays the local seat of a new battle: the human script or the
    // runner's computer player (the runner itself plays the tutorial's lessons).
    std::unique_ptr<LocalSeat> seat;
    // Stays null for a replay and for the tutorial, and the loop then asks no seat for moves. The
    // key test looks up the current runtime at each call and reports the key as not pressed when
    // there is none. The script is moved into its seat, so `script` must not be read after this.
    if (!replay && !tutorial)
        seat = options.play ? MakePersonSeat([](Engine::KeyCode key) {
            Engine::Runtime* runtime = Engine::Runtime::current();
            return runtime && runtime->input().getKey(key);
        })
            : script        ? MakeScriptSeat(std::move(*script), options.humanScript)
                            : MakeComputerSeat(options.seed);

    HotFix_Common::UDPManager& net = session.Net();
    // The computer players decide inside the simulation and the local seat's
    // operations travel in the frame records; a recording keeps them for the replay.
    Packet::GameInitPacket recording = start;
    // Starts from a copy of the final start packet, so that a replay sets up the same battle, but
    // without any frames or result it came with. The frame 0 put in first is why the frame counts
    // in this function subtract one.
    recording.clear_frames();
    recording.clear_gameresult();
    recording.add_frames()->set_frame(0);

    const std::int32_t recordedFrames = replay ? start.frames_size() - 1 : 0;
    // --max-time wins even over a replay's own length: a recording of 5000 frames with "--max-time
    // 60" stops after 901. Without it a replay runs for as many frames as were recorded.
    const std::int32_t maxFrames = options.maxTime ? FramesOf(*options.maxTime)
        : replay                                   ? recordedFrames
                                                   : FramesOf(kDefaultMaxSeconds);
    Fix64 nextProgress(30);
    BattleReport local;
    BattleReport& r = report ? *report : local;
    // A report passed in is emptied first, so nothing of an earlier battle survives in it. With
    // none passed the local one takes its place, and the code below need not test for null.
    r = BattleReport{};
    // A rendered frame runs at most one logic frame here; the bound only
    // guards against a loop that stopped taking frame records.
    // Pages on screen hold an adventure without a logic frame: they get turns of their own.
    const std::int64_t maxRenderedFrames = std::int64_t{maxFrames} + 16 + (adventure ? 100000 : 0);
    // Counts turns of the loop, not logic frames. With a limit of 600 s, or 9003 frames, an
    // ordinary battle has a bound of 9019 turns; an adventure gets 100000 more for its pages.
    std::int64_t rendered = 0;
    std::optional<std::string> stalled;
    // One turn of the battle loop, the same with and without the scene: false
    // when the battle is over (or stalled); `step` false: no logic step in
    // this turn (a page of an adventure is on screen).
    // Online the hash and frames are taken at the end of the battle; the
    // rendered frames then go on until the server's result has come (or 5 s).
    std::optional<std::pair<std::uint64_t, std::int32_t>> endState;
    std::chrono::steady_clock::time_point endWall;
    const auto beforeStep = [&](bool& step) {
        step = false;
        // Offline this branch is skipped, and the end of the battle is handled further down.
        if (online && GameData::g_bBattleEnd.load()) {
            const auto now = std::chrono::steady_clock::now();
            if (!endState) {
                // Kept at the first turn after the end, because the turns that follow go on
                // stepping the session while they wait for the server. Hash and frame count taken
                // later could differ from one run to the next.
                endState = {session.Digest(), GameData::g_uGameLogicFrame - 1};
                endWall = now;
            }
            r.frames = endState->second;
            if (net.ShowResult() || now - endWall > std::chrono::seconds(5))
                return false;
            step = true;
            return true;
        }
        // The logic frame counter stands one ahead of the frames played, hence the minus one here
        // and wherever frames are reported.
        r.frames = GameData::g_uGameLogicFrame - 1;
        // Tested before anything is done for the next frame, so a limit of N frames plays exactly
        // N: the turn that finds N played ends the loop.
        if (GameData::g_bBattleEnd.load() || r.frames >= maxFrames || (replay && r.frames >= recordedFrames) ||
            AdventureFinished())
            return false;
        if (rendered++ > maxRenderedFrames) {
            stalled = "the lockstep loop stopped running frames at frame " + std::to_string(r.frames);
            return false;
        }
        // `rendered` was already counted up, so the call gets the turn's index from 0. Returning
        // here leaves `step` false: the turn runs no logic, and since the seat is asked only
        // below, it makes no move while a page is up.
        if (adventure && AdventureBetweenFrames(rendered - 1))
            return true;
        // The seat acts ahead of the logic step, through the local player and `net`. As long as no
        // local player exists it is passed over.
        if (seat)
            if (HotFix_Common::PlayerLocal* me = net.Player())
                seat->BeforeFrame(*me, net, out);
        step = true;
        return true;
    };
    const auto afterStep = [&] {
        // One digest for each 30 s of battle, at the first frame at or past the mark: 450 frames
        // come to 29.99 s, so frame 451 takes it. The mark moves on by a fixed 30 and does not
        // drift with the frame length. --quiet drops only the printed line; the checkpoints are
        // still taken, so two runs stay comparable.
        if (GameData::g_fixGameLogicTime >= nextProgress) {
            nextProgress = nextProgress + Fix64(30);
            r.checkpoints.push_back(session.Digest());
            if (!options.quiet)
                out << ProgressLine() << std::endl;
        }
    };

    // The tutorial's pointers over the scene (only the tutorial's map calls
    // them); made before the scene, so that they go after it.
    TutorialOverlays tutorialOverlays;
    std::unique_ptr<BattleScene> scene;
    bool windowClosed = false;
    if (!viaScene) {
        // `content` is moved into the session and must not be used after this. A failed start is
        // reported like any other refusal.
        if (std::optional<std::string> fault = session.Start(start, std::move(content), runtime))
            return refuse(*fault);
        // Start has returned by now, so the filler can be set at once and stays for the whole
        // loop. Each frame record is copied, so the recording does not depend on the packet that
        // was handed in.
        if (!replay && !options.recordFile.empty())
            net.SetLocalFrameFiller([&](Packet::SingleFramePacket& frame) { *recording.add_frames() = frame; });
        // The loop ends when beforeStep returns false. A turn without a step simply goes round
        // again, which gives an adventure's page its next turn.
        for (bool step = false; beforeStep(step);) {
            if (step) {
                // The hook is called with false right before a step and with true right after it.
                // The digest and the progress line come later, in afterStep, so a caller that
                // times the step does not count them. The scene's path keeps the same order.
                if (options.aroundStep)
                    options.aroundStep(false);
                session.Step();
                if (options.aroundStep)
                    options.aroundStep(true);
                afterStep();
            }
        }
    } else {
        // The scene's flow loads the map over its frames, starts the battle
        // through the same session and steps it once per rendered frame.
        BattleSetup setup;
        setup.session = &session;
        setup.start = std::make_shared<const Packet::GameInitPacket>(start);
        setup.content = std::move(content);
        setup.online = online;
        bool over = false;
        bool recordingFrames = false;
        // The scene calls this from within a rendered frame and cannot leave the loop below by
        // itself. `over` carries the end out to that loop, which sees it when the frame returns;
        // the false `step` keeps that frame from stepping.
        setup.beforeStep = [&] {
            bool step = false;
            if (!beforeStep(step))
                over = true;
            // From the battle's first step on: starting the battle empties the filler.
            if (step && !recordingFrames && !replay && !options.recordFile.empty()) {
                // Set once, so that later steps do not install the filler again.
                recordingFrames = true;
                net.SetLocalFrameFiller([&](Packet::SingleFramePacket& frame) { *recording.add_frames() = frame; });
            }
            if (step && options.aroundStep)
                options.aroundStep(false);
            return step;
        };
        setup.afterStep = [&] {
            if (options.aroundStep)
                options.aroundStep(true);
            afterStep();
        };
        setup.tutorial = &tutorialOverlays;
        // The scene's overlays and screens come from the bundles, as the
        // client's start-up routes them.
        SimpleLoader::InstallUiRequestLoaders();
        // The battle canvas carries the battle scene's host, as a battle
        // scene opened from the screens does.
        // The tutorial's pointers are read before the battle begins: a lesson
        // shows its finger in the frame that asks for it, however slowly the
        // bundles are read (their read takes wall time, a frame none).
        if (tutorial) {
            tutorialOverlays.Preload();
            // The wait is bounded in wall time and renders frames meanwhile. If the pointers are
            // still missing afterwards, that is only logged and the tutorial begins all the same.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!tutorialOverlays.Ready() && std::chrono::steady_clock::now() < until)
                if (!sceneDriver.frame(*runtime)) {
                    out << "the window was closed before the battle began\n";
                    return kExitOk;
                }
            if (!tutorialOverlays.Ready())
                EngineTools::LogError("the tutorial's pointers were not read within 30 s: they show late");
        }
        // `setup` is moved into the scene, so the callbacks and the content are reached only
        // through it from here on.
        scene = std::make_unique<BattleScene>(*runtime, std::move(setup), &BattleUI::AddTo);
        scene->Start();
        // Loading takes a frame per stage and per grid column, then 0.2 s.
        constexpr std::int64_t kLoadingFrames = 20000;
        // Each turn renders one frame, and the logic step happens inside it through the callbacks
        // in `setup`. A stall also makes beforeStep return false, so `over` is set in that case
        // too.
        for (std::int64_t n = 0; !over && !stalled; ++n) {
            if (!sceneDriver.frame(*runtime)) {
                windowClosed = true;
                // No logic yet means the battle never began: there is no hash or result to report,
                // and closing the window is no error. Later on the loop is only left, and the
                // report below covers what was played.
                if (!session.LogicOrNull()) {
                    out << "the window was closed before the battle began\n";
                    return kExitOk;
                }
                r.frames = GameData::g_uGameLogicFrame - 1;
                break;
            }
            const BattleMediator& flow = scene->Mediator();
            if (flow.LoadFailed())
                return refuse("the battle scene could not load the battle (see the error log)");
            // The count matters only until the flow is playing; a long battle may pass 20000
            // rendered frames without tripping it. It turns a loading that never ends into an
            // error instead of an endless run.
            if (flow.State() != BattleInitState::Playing && n > kLoadingFrames)
                return refuse("the battle scene did not reach its battle after " + std::to_string(n) + " frames");
        }
    }
    // Reached from both paths. A stalled battle prints neither result nor hash, because its state
    // belongs to no proper end.
    if (stalled)
        return refuse(*stalled);
    r.ended = GameData::g_bBattleEnd.load() || AdventureFinished();
    r.localPlayer = net.Player() ? net.Player()->m_nPlayerId : 0;
    // An online battle that ended uses the digest kept at its end; any other takes the state as it
    // stands now, after the last step.
    r.hash = endState ? endState->first : session.Digest();
    r.outcome = HotFix_Common::ModeOutcome::Of(session.Map());
    r.result = net.GameResult();
    // The filler refers to the local `recording`, which is destroyed before the session that holds
    // the filler. From here on no further frame is added.
    net.SetLocalFrameFiller(nullptr);

    // A replay that stops short of its recording's end never shows the
    // recorded result as its own: the battle did not get there.
    const bool recordingDone = replay && r.frames >= recordedFrames;
    // A replay counts as cut short in two cases: it stopped before the last recorded frame, or it
    // played all of them without ending although the recording holds a result. A recording that
    // was itself stopped by a time limit holds no result, so reaching its last frame is a normal
    // end. This flag decides between exit codes 0 and 1.
    r.stoppedEarly = replay && !r.ended && (!recordingDone || start.gameresult_size() > 0);
    std::string stop;
    char text[160];
    // The order of the cases matters: a closed window comes first, since it can also leave a
    // replay short of its end. The text is printed only when there is no result to show.
    if (windowClosed && !r.ended) {
        stop = "the window was closed at " + Seconds(GameData::g_fixGameLogicTime) + " s of battle";
    } else if (r.ended && tutorial) {
        stop = "the tutorial is over (a tutorial gives no result)";
    } else if (r.ended) {
        stop = "the map ended the battle without a result";
    } else if (r.stoppedEarly && !recordingDone) {
        // maxTime can be read without a test here. Without it a replay's limit is the recording's
        // length, and the other ways to fall short, a closed window or a stall, have been dealt
        // with above.
        std::snprintf(text, sizeof text,
                      "stopped at the time limit of %.1f s, before the recording's end (frame %d of %d)",
                      *options.maxTime, r.frames, recordedFrames);
        stop = text;
    } else if (r.stoppedEarly) {
        stop =
            "the recording ends at frame " + std::to_string(recordedFrames) + " without the end of battle it records";
    } else if (recordingDone) {
        stop = "the recording ends here";
    } else {
        std::snprintf(text, sizeof text, "stopped at the time limit of %.1f s",
                      options.maxTime.value_or(kDefaultMaxSeconds));
        stop = text;
    }
    // A replay that stopped early passes null, so that its reason is printed and no result is
    // claimed for it.
    PrintResult(out, r.stoppedEarly ? nullptr : r.result.get(), stop);
    char hash[48];
    std::snprintf(hash, sizeof hash, "state hash 0x%016llx", static_cast<unsigned long long>(r.hash));
    out << hash << " after " << r.frames << " logic frames\n";

    // ParseOptions refuses --record together with --replay and --server, so what is written here
    // was played locally. A result is added only if there is one, and its presence is what makes a
    // later replay expect the battle to end.
    if (!options.recordFile.empty()) {
        if (r.result)
            *recording.add_gameresult() = *r.result;
        if (!WriteReplayFile(options.recordFile, recording, error))
            return refuse(error);
        // The opening frame 0 is not counted, so the number agrees with the logic frames reported
        // above when every step was recorded.
        out << "recorded " << recording.frames_size() - 1 << " frame records to " << options.recordFile << "\n";
    }

    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double battle = static_cast<double>(GameData::g_fixGameLogicTime.RawValue()) / 4096.0;
    char last[128];
    // The factor is battle time over wall time: 600 s simulated in 2 s print as "300x". A wall
    // time of zero prints 0 rather than dividing by it.
    std::snprintf(last, sizeof last, "simulated %.1f s of battle in %.2f s of wall time (%.0fx)", battle, wall,
                  wall > 0.0 ? battle / wall : 0.0);
    out << last << "\n";
    return r.stoppedEarly ? kExitStoppedEarly : kExitOk;
}

int BattleCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const SceneDriver* driver,
                  std::optional<std::chrono::steady_clock::time_point> started)
{
    std::string error;
    const std::optional<Options> options = ParseOptions(args, error);
    if (!options) {
        err << "client battle: " << error << "\n" << Usage();
        return kExitBadInput;
    }
    // The window itself comes with the driver. Without one this is refused before RunBattle, which
    // would otherwise fall back on a driver that renders without a window.
    if (options->window && !driver) {
        err << "client battle: --window needs a display\n";
        return kExitBadInput;
    }
    return RunBattle(*options, out, err, nullptr, driver, started);
}

std::optional<WindowOptions> TakeWindowOptions(std::vector<std::string>& args, std::string& error)
{
    // Takes its options out of `args`, so that ParseOptions, which would call them unknown, can
    // read the rest. On an error the options already taken are gone from `args`, so the caller
    // should give up and not parse what remains.
    WindowOptions taken;
    for (std::size_t i = 0; i < args.size();) {
        if (args[i] == "--debug") {
            taken.debug = true;
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
            // The index stays where it is: after the erase the next argument has moved into this
            // place, and counting up would skip it.
            continue;
        }
        if (args[i] != "--frames" && args[i] != "--screenshot") {
            ++i;
            continue;
        }
        if (i + 1 >= args.size()) {
            error = args[i] + " needs a value";
            return std::nullopt;
        }
        // Only a reference into `args`: the value has to be copied into `taken` before the erase
        // below moves the elements it refers to.
        const std::string& v = args[i + 1];
        if (args[i] == "--screenshot") {
            if (v.empty()) {
                error = "--screenshot needs a file name, not an empty one";
                return std::nullopt;
            }
            taken.screenshot = v;
        } else {
            long n = 0;
            // The whole text has to be a number above zero: "0", "-5" and "10s" are refused.
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (ec != std::errc() || end != v.data() + v.size() || n <= 0) {
                error = "--frames " + v + ": not a count";
                return std::nullopt;
            }
            taken.frames = n;
        }
        // Removes the option together with its value; the index again stays for the argument that
        // moves up. If an option is given twice, the later value replaces the earlier one.
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    }
    return taken;
}

int BattleEntry(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const WindowBattle& window,
                std::optional<std::chrono::steady_clock::time_point> started)
{
    // Help is given only when it is the sole argument. Beside others "--help" reaches ParseOptions
    // as an unknown option, and the usage is then printed to `err` with exit code 2.
    if (args.size() == 1 && args[0] == "--help") {
        out << Usage();
        return kExitOk;
    }
    // The raw arguments are searched before any parsing, because the choice between the window and
    // the plain run decides who parses them.
    const bool inWindow = std::find(args.begin(), args.end(), "--window") != args.end();
    const bool windowOnly = std::find_if(args.begin(), args.end(), [](const std::string& a) {
                                return a == "--frames" || a == "--screenshot";
                            }) != args.end();
    if (inWindow && !window) {
        err << "client battle: --window: this client is built without its window (CLIENT_WINDOW=OFF)\n";
        return kExitBadInput;
    }
    // The arguments are passed on as they came, --frames and --screenshot included, for the
    // window's side to take out.
    if (inWindow)
        return window(args);
    if (windowOnly) {
        err << "client battle: --frames and --screenshot go with --window\n" << Usage();
        return kExitBadInput;
    }
    // No driver is passed, so RunBattle picks one of its own if the options lead through the
    // scene.
    return BattleCommand(args, out, err, nullptr, started);
}

} // namespace BattleRunner

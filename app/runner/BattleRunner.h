#pragma once
// The headless battle runner behind `client battle`: builds a start packet
// from the shipped content (room type 1, map 1, a seed, the local player
// 1001 and computer players with decks), or reads a recorded battle, and
// runs it through the client's own path (the battle session: UDPManager in
// local or replay mode, BattleLogic and its lockstep loop, the computer
// players inside it, the map's rules) as fast as the machine allows. The
// local seat is a PlayerLocal played through its own input (LocalSeat.h): by
// the runner's computer player, or by a human script. It prints a progress
// line every 30 s of battle time, the result and the final state hash (the
// battle's digest, BattleDigest), and last how much battle time it simulated
// in how much wall time.
// Main thread only; one battle at a time (the battle globals are the run's).

#include "NetPacket.pb.h"
#include "battle/modes/maps/ModeOutcome.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace Engine {
class Runtime;
}

namespace BattleRunner {

// Exit codes: 0 a battle ran (to its end, its time limit, or a replay to its
// recording's end); 1 a replay stopped before its recording's end (its
// --max-time came first, or the recording ends without the end of battle it
// records); 2 bad options, a missing table or map, a bad recording or human
// script, an unwritable record file (nothing was simulated or written).
inline constexpr int kExitOk = 0;
inline constexpr int kExitStoppedEarly = 1;
inline constexpr int kExitBadInput = 2;

// A new battle's time limit when none is given.
inline constexpr double kDefaultMaxSeconds = 600.0;

struct Options {
    bool headless = true; // no window (the default without a display)
    // The battle runs through the battle scene (its flow, views and camera)
    // on the headless renderer: the same road as the window's.
    bool scene = false;
    // The battle scene in a window (the caller gives the SceneDriver).
    bool window = false;
    std::uint32_t seed = 1; // the battle's random seed
    // Battle seconds after which the run stops; none: 600 for a new battle,
    // the whole recording for a replay.
    std::optional<double> maxTime;
    std::string recordFile; // write the battle here (start packet and frames)
    std::string replayFile; // replay this recorded battle instead
    bool quiet = false;     // no progress lines
    // The battle mode: "1v1", "2v2", "3v3", "3v3-treasure" or "td"; none:
    // 1v1, or for a replay the recording's (given, it must be the recording's).
    std::optional<std::string> mode;
    // An adventure map by its table id, or the tutorial, instead of a mode.
    std::int32_t adventure = 0;
    bool tutorial = false;
    // The local seat plays this human script (HumanScript.h) instead of the
    // runner's computer player.
    std::string humanScript;
    // The person at the window plays the local seat (with --window).
    bool play = false;
    // Called right before (false) and right after (true) every step of the
    // battle loop (headless or through the scene), outside the runner's own
    // work: for tools that measure the steps (their time, their
    // allocations) and tests that look at the scene between steps.
    // GameData::g_uGameLogicFrame tells whether a step ran a logic frame.
    std::function<void(bool after)> aroundStep;
    // An online battle: the battle server at `server` ("HOST:PORT"), game
    // `game`, this client the seat of player `player`; the start data comes
    // from the server.
    std::string server;
    std::int32_t game = 0;
    std::int32_t player = 0;
};

// Longest battle a run may ask for: the loop's float clock counts frames
// exactly for about an hour.
inline constexpr double kMaxBattleSeconds = 3600.0;
// The local seat of every new battle.
inline constexpr std::int32_t kLocalPlayerId = 1001;

// The options after "battle"; none with `error` for an unknown option, a
// missing or bad value, or options that do not go together.
[[nodiscard]] std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
[[nodiscard]] std::string Usage();

// The start packet of a new battle with seed `seed` in `mode` (see Options):
// the local seat 1001 (no computer player in the battle: the runner plays it
// from outside, see LocalSeat.h) and on every other seat a computer player
// of the shipped tables.
[[nodiscard]] Packet::GameInitPacket MakeStartPacket(std::uint32_t seed, const std::string& mode = "1v1");

struct BattleReport {
    std::uint64_t hash = 0;                 // the final state hash
    std::vector<std::uint64_t> checkpoints; // the state hash at each progress line
    std::int32_t frames = 0;                // logic frames simulated
    bool ended = false;                     // the map ended the battle (else the time limit stopped it)
    bool stoppedEarly = false;              // a replay stopped before its recording's end
    std::int32_t localPlayer = 0;           // the id of the battle's local player (PlayerLocal), 0 for none
    HotFix_Common::ModeOutcome outcome;     // what the mode's rules came to (waves, crystals, dialogue units)
    std::shared_ptr<const Packet::GameResultPacket> result;
};

// How a battle through the scene gets its runtime and its rendered frames:
// none for --scene, which runs on the headless renderer with a stepped clock
// of 60 frames a second. The window gives its own (app/main.cpp).
struct SceneDriver {
    std::function<std::unique_ptr<Engine::Runtime>()> makeRuntime;
    // Set: the battle runs in this runtime instead (the screens' own, which
    // outlives the battle), and makeRuntime is not called.
    Engine::Runtime* runtime = nullptr;
    // One rendered frame; false once the window has been closed.
    std::function<bool(Engine::Runtime&)> frame;
};

// Runs one battle; the exit code. Lines go to `out`, faults to `err`. The
// wall time of the last line counts from `started` (the process's start, when
// the caller knows it), else from this call.
int RunBattle(const Options& options, std::ostream& out, std::ostream& err, BattleReport* report = nullptr,
              const SceneDriver* driver = nullptr,
              std::optional<std::chrono::steady_clock::time_point> started = std::nullopt);
// `client battle <args>`: ParseOptions, then RunBattle.
int BattleCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  const SceneDriver* driver = nullptr,
                  std::optional<std::chrono::steady_clock::time_point> started = std::nullopt);

// The options only a battle in a window takes: N frames on a stepped clock,
// the last one written to a PNG file; the debug panels over the battle.
struct WindowOptions {
    std::optional<long> frames;
    std::string screenshot;
    bool debug = false;
};
// Takes "--frames N", "--screenshot FILE" and "--debug" out of `args`; none
// with `error` for a bad value.
[[nodiscard]] std::optional<WindowOptions> TakeWindowOptions(std::vector<std::string>& args, std::string& error);

// A battle in a window, given the arguments after "battle".
using WindowBattle = std::function<int(const std::vector<std::string>&)>;
// `client battle <args>` as both executables start it: its --help, a battle
// in a window handed to `window` (empty where this client has none: an error
// that says so), every other battle run here by BattleCommand.
int BattleEntry(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const WindowBattle& window,
                std::optional<std::chrono::steady_clock::time_point> started = std::nullopt);

} // namespace BattleRunner

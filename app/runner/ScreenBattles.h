#pragma once
// The battles the client's screens start, and the start scene they begin
// on. The windowed client, its screen shots and the tests build the start
// scene with BuildStartScene, install one ScreenBattles as the process's
// BattleLauncher and call RunPending after every rendered frame: when the
// main screen has asked for a battle (Battle.Start from the hot-fix
// screens), or the adventure map for a stage's battle, it runs there, in
// the screens' own runtime, through the battle scene under BattleUI exactly
// as `client battle --window` (or --scene) runs it: the local seat played
// by the runner's computer player, or by the person at the window. The
// screens' objects are put away meanwhile; when the battle is over, what it
// left in the scene goes, the screens come back and the result screen of
// the mode opens over them (the main screen, or the adventure map a stage's
// battle was started from).
// Main thread only.

#include "hotfix/BattleLauncher.h"
#include "runner/BattleRunner.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

class StartAppUI;

namespace Engine {
class Runtime;
}

namespace ClientScreens {

// The start scene: a camera, the canvas that carries the start script (which
// boots the hot-fix assembly; its entry facade draws the start screen), the
// event system and the sound manager (AddSoundManager). Registers the shell's components in `runtime`
// and, when it has none, gives it the scene loader of the shipped scene
// bundles; has the start script bind the shell's data holders, and loads the
// shipped tables (a table that does not load is logged; its screens show ids).
StartAppUI& BuildStartScene(Engine::Runtime& runtime);

// Makes `code` (one of LocaleManager::Locale) the locale of the screens'
// texts: stored as the settings' choice (the one the locale manager selects
// when the SDK starts it) and its tables loaded; false for another code
// (nothing changed) or tables that do not load.
bool UseLocale(std::string_view code);
// The stored locale (or the system's), its tables loaded.
void UseStoredLocale();

// The host of the result screen after a battle in `mode`, by its outcome.
[[nodiscard]] std::string_view ResultHostFor(const BattleLauncher::Outcome& outcome) noexcept;

class ScreenBattles final : public BattleLauncher {
public:
    struct Config {
        std::uint32_t seed = 1;        // every battle's random seed
        std::optional<double> maxTime; // battle seconds; none: the battle command's limit
        bool window = false;           // the battle in the window (else on the headless renderer)
        bool play = false;             // the person at the window plays the local seat
    };

    // `frame` runs one rendered frame of `runtime` (false: the window was closed).
    ScreenBattles(Engine::Runtime& runtime, Config config, std::function<bool(Engine::Runtime&)> frame);

    bool RequestBattle(std::string_view mode) override;
    [[nodiscard]] std::optional<Outcome> LastOutcome() const override { return m_last; }
    // The seats of the start packet the battle command builds for `mode`;
    // the tutorial seats the local player alone.
    [[nodiscard]] std::vector<Seat> Seats(std::string_view mode) const override;
    // A stage starts the battle `client battle --adventure <stage>` runs:
    // the same start packet, so it computes the same.
    [[nodiscard]] std::optional<std::string> StageFault(std::int32_t stage) const override;
    bool RequestAdventure(std::int32_t stage) override;
    [[nodiscard]] std::vector<Seat> StageSeats(std::int32_t stage) const override;

    [[nodiscard]] bool Pending() const noexcept { return m_pending.has_value(); }
    // Runs the battle asked for, if any, to its end, then opens its result
    // screen; false when the window was closed during it. The battle's lines
    // go to `out`, its faults to `err`.
    bool RunPending(std::ostream& out, std::ostream& err);
    // The exit code and the report of the last battle run (BattleRunner's).
    [[nodiscard]] int LastExitCode() const noexcept { return m_lastCode; }
    [[nodiscard]] const BattleRunner::BattleReport& LastReport() const noexcept { return m_report; }

private:
    Engine::Runtime& m_runtime;
    Config m_config;
    std::function<bool(Engine::Runtime&)> m_frame;
    struct Request {
        std::string mode;       // a mode, or kAdventure
        std::int32_t stage = 0; // the adventure stage
    };
    // The stage's start packet (none, with `error`, for a stage that cannot start).
    [[nodiscard]] std::optional<Packet::GameInitPacket> StagePacket(std::int32_t stage, std::string& error) const;

    std::optional<Request> m_pending;
    std::optional<Outcome> m_last;
    int m_lastCode = 0;
    BattleRunner::BattleReport m_report;
};

} // namespace ClientScreens

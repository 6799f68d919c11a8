#pragma once
// What the hot-fix screens may ask of the client's battles, through the Lua
// table `Battle`: start a battle against computer players in one of the
// modes the main screen offers, or the battle of an adventure stage (a map
// of the adventure table) that the adventure map offers, and read how the
// last one went. The client installs one launcher for the process (the
// windowed client's screens); without one, Battle.Start is a script error
// that says so. The launcher is held weakly: it belongs to whoever
// installed it. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class BattleLauncher {
public:
    // The modes the screens may start, by the names the battle command takes
    // ("3v3-treasure" is the three against three treasure room, "td" the
    // tower defence rounds).
    [[nodiscard]] static std::span<const std::string_view> Modes() noexcept;
    [[nodiscard]] static bool IsMode(std::string_view name) noexcept;
    // The mode name of an adventure stage's battle (in Outcome::mode).
    static constexpr std::string_view kAdventure = "adventure";

    // How the last battle went, for the result screen.
    struct Outcome {
        std::string mode;       // its mode's name
        bool ended = false;     // the map ended it (else the time limit or the window stopped it)
        bool win = false;       // the local player's side won
        double seconds = 0.0;   // battle time simulated
        std::int32_t stage = 0; // the adventure stage of an adventure battle, else 0
    };

    // A seat of the battle a mode starts, for the loading screen's cards and
    // the card screen's deck.
    struct Seat {
        std::int32_t playerId = 0;
        std::string nickName;
        std::int32_t team = 0;
        bool local = false;              // the local player's seat
        std::vector<std::int32_t> cards; // the deck's card ids, in order
    };

    virtual ~BattleLauncher() = default;
    // Asks for a battle in `mode` (one of Modes()); it starts after the
    // current rendered frame. False when a battle is already asked for.
    virtual bool RequestBattle(std::string_view mode) = 0;
    // None before the first battle has run, and from a request until the
    // battle asked for has run.
    [[nodiscard]] virtual std::optional<Outcome> LastOutcome() const = 0;
    // The seats of a battle in `mode` (one of Modes()), in seat order.
    [[nodiscard]] virtual std::vector<Seat> Seats(std::string_view mode) const = 0;

    // Why the battle of adventure stage `stage` cannot start (the stage is
    // not in the adventure table, or the table does not load); none: it can.
    [[nodiscard]] virtual std::optional<std::string> StageFault(std::int32_t stage) const = 0;
    // Asks for the battle of adventure stage `stage`, as RequestBattle does
    // for a mode. False when a battle is already asked for, or when the
    // stage cannot start (logged with the reason; nothing is asked for).
    virtual bool RequestAdventure(std::int32_t stage) = 0;
    // The seats of the stage's battle, in seat order; none for a stage that
    // cannot start.
    [[nodiscard]] virtual std::vector<Seat> StageSeats(std::int32_t stage) const = 0;

    // The process's launcher (none: nothing is installed, or it is gone).
    static void Install(std::weak_ptr<BattleLauncher> launcher);
    [[nodiscard]] static std::shared_ptr<BattleLauncher> Installed();
};

#pragma once
// Error and warning lines of faults that can come back every logic frame. The
// first line of each kind in a battle is written, later ones are only
// counted; EndBattle writes one line per kind that came back, with its count,
// and forgets them all (ResetBattle and BattleLogic::stopBattle call it).
// Kinds are kept in the order first met, so the summary lines come in the
// same order on every run. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace HotFix_Common::detail {

class LogOnce {
public:
    LogOnce() = delete;

    // Writes `line` to the error (warning) log when `kind` is first met in
    // this battle, else counts it. True when the line was written.
    static bool Error(std::string_view kind, std::string_view line);
    static bool Warning(std::string_view kind, std::string_view line);
    // How often `kind` was met in this battle; 0 when never.
    [[nodiscard]] static std::int32_t Count(std::string_view kind) noexcept;
    // For every kind met more than once, in the order first met, one line at
    // the level of its first: "<kind>: <count> times in this battle". Then
    // every kind is forgotten.
    static void EndBattle();

private:
    struct Kind {
        std::string name;
        std::int32_t count = 0;
        bool error = false; // written as an error, else as a warning
    };
    static bool Met(std::string_view kind, bool error);

    // TODO(perf): linear scan; a battle meets a handful of kinds.
    static std::vector<Kind> s_kinds; // this battle's kinds, in the order first met
};

} // namespace HotFix_Common::detail

#pragma once
// The timed victory conditions of adventure maps, one shared table
// "Json/basic_adventure_victory.json" of positional rows [id, type, time,
// first text, second text]. Ids are single bits, so a map's descriptor selects
// its conditions by a mask (MapVictoryCondition); the map checks them every
// logic frame. Loaded once a run by the lobby side; read by every battle.
// Main thread (the load's callback runs there too).

#include "lockstep/Fix64.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace HotFix_Common {

class VictoryManager {
public:
    static constexpr const char* kTablePath = "Json/basic_adventure_victory.json";

    // The logic clock's rule of a row's type; any other type has no effect.
    static constexpr std::int32_t kLoseAtTime = 1; // lost when the logic time reaches `time`
    static constexpr std::int32_t kWinAtTime = 2;  // won when the logic time reaches `time`

    struct Condition {
        std::int32_t id = 0;
        std::int32_t type = 0;
        LockStep::Fix64 time;               // s
        std::array<std::string, 2> m_sDesc; // stored with the row; no battle step reads them

        // The localised description: text `id` of table "advictorydesc", no catalog.
        [[nodiscard]] std::string desc() const;
    };

    [[nodiscard]] static VictoryManager& Instance();

    // Starts loading the table through SimpleLoader::LoadTextAsync and answers
    // whether a load had completed before this call.
    bool Init();
    // The rows of `text`, replacing the list whole and setting Inited. A
    // malformed table is logged (table, row, column) and changes nothing;
    // returns the error then.
    std::optional<std::string> Load(std::string_view text);

    [[nodiscard]] static bool Inited() noexcept { return m_bInited; }
    // The first row with `id`, or none.
    [[nodiscard]] std::optional<Condition> GetCondition(std::int32_t id) const;
    // Every row whose id has all its bits inside `ids` (ids & id == id), in
    // table order; a row of id 0 is in every selection.
    [[nodiscard]] std::vector<Condition> GetConditions(std::int32_t ids) const;

    static inline std::vector<Condition> m_listVictory;
    static inline bool m_bInited = false;

private:
    VictoryManager() = default;
};

} // namespace HotFix_Common

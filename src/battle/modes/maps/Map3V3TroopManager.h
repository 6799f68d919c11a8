#pragma once
// The soldier waves of the three-against-three map, from the table
// "Json/basic_moba_troops.json": a cycle of waves, each due its gap after
// the one before; a spent wave goes to the back with a new due time, so the
// waves repeat for as long as the battle lasts. Every three-against-three
// map reloads the table when it is made, so a battle starts from the file's
// rows and times. Created lazily (the creation takes a lock); reading and
// spending run on the main thread.

#include "battle/core/MapRespawnList.h"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace HotFix_Common {

class Map3V3TroopManager {
public:
    static constexpr const char* kTablePath = "Json/basic_moba_troops.json";

    static Map3V3TroopManager& Instance();

    // Empties the table and reads the file into it. The error names the file
    // and the row and field at fault; the table is then left empty.
    std::optional<std::string> Init();
    // Appends the rows of `text` (a JSON array of [-, gap s, [[unit id,
    // level], ...], optional level-effect text]) and sets the inited flag.
    // A damaged text appends nothing and gives the error.
    std::optional<std::string> InitAsync(std::string_view text);

    // Empties the table (test benches; Init does it before reading).
    void Clear() noexcept { m_listTroop.clear(); }

    // The first wave, none when the table is empty.
    [[nodiscard]] const MapRespawnList* Current() const;
    // Spends the first wave: due again the last wave's time plus its own gap,
    // at the back of the cycle.
    void Next();

    [[nodiscard]] bool Inited() const noexcept { return m_bInited; }
    [[nodiscard]] static const std::vector<MapRespawnList>& Table() noexcept { return m_listTroop; }

private:
    Map3V3TroopManager() = default;

    static inline std::vector<MapRespawnList> m_listTroop;
    bool m_bInited = false;
};

} // namespace HotFix_Common

#pragma once
// The adventure map table "Json/basic_adventure.json": one row per adventure
// map with, nested in it, its scripted dialogues, their pages, the units the
// dialogues place and the actions those units perform while a page shows.
// Rows are positional JSON arrays; integer cells may be JSON numbers or
// strings of digits, decimal cells go through a 32-bit float to Fix64.
// Loaded once by whoever starts the battles (the hot-fix lobby, the runner,
// tests); the battle maps only read it. The dialogues and their parts are
// declared in AdMapDialogue.h.
//
// A malformed row stops the load with an std::runtime_error naming the table,
// the map, the dialogue, the page or unit and the column; the rows built
// before it stay and Inited() stays false.

#include "battle/modes/maps/AdMapDialogue.h"
#include "battle/modes/maps/MapObject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace HotFix_Common {

class AdventureMapBase {
public:
    std::int32_t MapId = 0;
    std::int32_t Group = 0;
    std::int32_t Boss_id = 0;
    std::int32_t Catalog = 0;
    std::string Victory;
    std::string Loots;
    std::int32_t Recovery = 0;
    std::vector<std::shared_ptr<AdMapDialogue>> DialogueList;

    // The first dialogue of this trigger, or none.
    [[nodiscard]] AdMapDialogue* GetDialogueByTrigger(std::int32_t trigger) const;
};

class AdventureMapManager {
public:
    static constexpr const char* kTablePath = "Json/basic_adventure.json";

    [[nodiscard]] static AdventureMapManager& Instance();

    // The text asset through the asset front, then InitAsync; a missing asset
    // throws like a malformed one.
    void Init();
    // Builds the table from its text (synchronously); throws on a malformed row.
    void InitAsync(std::string_view dataJson);

    [[nodiscard]] bool Inited() const noexcept { return m_bInited; }
    // All rows in file order; none before the first load.
    [[nodiscard]] const std::shared_ptr<std::vector<std::shared_ptr<AdventureMapBase>>>& list() const noexcept
    {
        return AdMapBaseList;
    }
    // The first row of this map id, or none.
    [[nodiscard]] AdventureMapBase* GetAdMapBaseByMapId(std::int32_t mapId) const;
    // Drops the table (tests).
    void Reset();

private:
    AdventureMapManager() = default;

    static inline std::shared_ptr<std::vector<std::shared_ptr<AdventureMapBase>>> AdMapBaseList;
    bool m_bInited = false;
};

} // namespace HotFix_Common

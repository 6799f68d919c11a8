#pragma once
// The adventure card pick, carried from the hot-fix screens into the
// battle: the map and boss ids, the server records in pairs, and the cards
// chosen (filled by the hot-fix screens, consumed by the adventure battle).
// Main thread, but for the first Instance() which any thread may make.

#include "services/ui/MapSelectCard.h"
#include "services/update/ScriptValue.h"

#include <span>
#include <vector>

class MapSelectCardsUtils {
public:
    [[nodiscard]] static MapSelectCardsUtils& Instance();

    int Map_id = 0;
    int Boss_id = 0;
    std::vector<std::vector<ScriptValue>> List; // two-element lists of server records
    std::vector<MapSelectCard> ListSelectCard;

    // Stores the ids and the records of `list` two at a time; an element that
    // is no server record (interpreter object) becomes none. Throws
    // std::invalid_argument, before changing anything, for an odd count.
    void SetData(int map_id, int boss_id, std::span<const ScriptValue> list);

private:
    MapSelectCardsUtils() = default;
};

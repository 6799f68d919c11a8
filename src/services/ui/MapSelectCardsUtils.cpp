/*
 * Groups a flat list of server records into pairs and keeps them with the map and boss ids in one
 * shared object.
 */
#include "services/ui/MapSelectCardsUtils.h"

#include <stdexcept>
#include <string>

MapSelectCardsUtils& MapSelectCardsUtils::Instance()
{
    static MapSelectCardsUtils s_instance;
    return s_instance;
}

void MapSelectCardsUtils::SetData(int map_id, int boss_id, std::span<const ScriptValue> list)
{
    if (list.size() % 2 != 0)
        throw std::invalid_argument("MapSelectCardsUtils::SetData: " + std::to_string(list.size()) +
                                    " records, not pairs");
    auto record = [](const ScriptValue& value) { return value.asObject() ? value : ScriptValue{}; };
    std::vector<std::vector<ScriptValue>> pairs;
    // Four records give {0,1} and {2,3}; an empty list gives no pairs. The pairs are built aside
    // and moved in last, so the stored data stays whole if building them throws. ListSelectCard is
    // left as it was.
    pairs.reserve(list.size() / 2);
    for (std::size_t i = 0; i < list.size(); i += 2)
        pairs.push_back({record(list[i]), record(list[i + 1])});
    Map_id = map_id;
    Boss_id = boss_id;
    List = std::move(pairs);
}

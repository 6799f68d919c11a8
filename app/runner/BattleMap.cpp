#include "runner/BattleMap.h"
#include "battle/core/GameData.h"
#include "battle/core/MapInfo.h"
#include "battle/model/card/CardsInHand.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/modes/maps/MapFactory.h"
#include "battle/net/UDPManager.h"

#include <utility>

namespace BattleRunner {

using HotFix_Common::GameData;
using HotFix_Common::TroopManager;

std::shared_ptr<HotFix_Common::MapObject> MakeBattleMap(const Packet::GameInitPacket& start,
                                                        const HotFix_Common::MapInfo& info, Engine::Runtime& runtime,
                                                        LoadedMap& map, HotFix_Common::UDPManager& net,
                                                        std::string& error)
{
    HotFix_Common::MapFactory::Made made =
        HotFix_Common::MapFactory::Create(static_cast<Packet::RoomType>(start.gametype()), info, &net);
    if (!made.map) {
        error = made.error.empty() ? "room type " + std::to_string(start.gametype()) + " has no map this client plays"
                                   : made.error;
        return nullptr;
    }
    const HotFix_Common::MapObject& m = *made.map;
    const MapNames names{m.AbName(), m.MapPath(), m.PositionPath(), m.AStarPath(), m.DataPath()};
    if (std::optional<std::string> fault = LoadMap(runtime, names, map)) {
        error = *fault;
        return nullptr;
    }
    map.skin = start.map();
    GameData::g_v2MapSize = map.size;
    GameData::g_v2MapCenter = map.centre;
    GameData::g_nMaxEnergy = made.maxEnergy;
    made.map->Init(map.level);
    return made.map;
}

void OnPlayersMade(HotFix_Common::MapObject& map) { map.OnBattleInited(); }

} // namespace BattleRunner

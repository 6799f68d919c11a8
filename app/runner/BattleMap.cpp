#include "runner/BattleMap.h"
#include "battle/core/GameData.h"
#include "battle/core/MapInfo.h"
#include "battle/model/nav/Terrain.h"
#include "battle/modes/maps/MapFactory.h"
#include "battle/modes/maps/MapLoader.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "lockstep/Fix64.h"

#include <cmath>

namespace BattleRunner {

using HotFix_Common::GameData;
using LockStep::Fix64;

std::shared_ptr<HotFix_Common::MapObject> MakeBattleMap(const Packet::GameInitPacket& start,
                                                        const HotFix_Common::MapInfo& info, Engine::Runtime& runtime,
                                                        HotFix_Common::UDPManager& net, std::string& error)
{
    HotFix_Common::MapFactory::Made made =
        HotFix_Common::MapFactory::Create(static_cast<Packet::RoomType>(start.gametype()), info, &net);
    if (!made.map) {
        error = made.error.empty() ? "room type " + std::to_string(start.gametype()) + " has no map this client plays"
                                   : made.error;
        return nullptr;
    }
    GameData::g_nMaxEnergy = made.maxEnergy;
    HotFix_Common::MapLoader::RegisterComponents(runtime.componentRegistry());
    std::optional<HotFix_Common::MapLoader::Loaded> loaded;
    std::string fault = "no reason given";
    {
        // The loader names what is missing in a log line: that line becomes the runner's message.
        Engine::LogCapture log;
        loaded = HotFix_Common::MapLoader::LoadNow(*made.map);
        for (const Engine::LogCapture::Line& line : log.lines())
            if (line.level == Engine::LogLevel::Error)
                fault = line.text;
    }
    if (!loaded) {
        error = "map " + std::to_string(info.MapSkin) + " does not load: " + fault;
        return nullptr;
    }
    const HotFix_Common::Terrain& grid = *loaded->terrain;
    GameData::g_v2MapSize = {grid.gridWidth, grid.gridHeight};
    // The grid object's position is the grid's centre; markers go to fixed
    // point by truncation of each coordinate times 4096.
    const Engine::Vector3& centre = loaded->grid->transform().localPosition();
    const auto raw = [](float v) { return Fix64::FromRaw(static_cast<std::int64_t>(std::trunc(v * 4096.0F))); };
    GameData::g_v2MapCenter = {raw(centre.x), raw(centre.z)};
    return made.map;
}

void OnPlayersMade(HotFix_Common::MapObject& map) { map.OnBattleInited(); }

} // namespace BattleRunner

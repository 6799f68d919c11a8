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

#include <vector>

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
    std::vector<Engine::LogCapture::Line> lines;
    {
        // The loader names what is missing in a log line: that line becomes the runner's message.
        Engine::LogCapture log;
        loaded = HotFix_Common::MapLoader::LoadNow(*made.map);
        lines = log.lines();
    }
    for (const Engine::LogCapture::Line& line : lines) {
        if (line.level == Engine::LogLevel::Error)
            fault = line.text;
        // A map that loads with flaws (a gap in a marker list, a missing lane
        // list) plays; its warnings and errors are shown all the same.
        if (loaded && line.level != Engine::LogLevel::Print)
            Engine::Log::write(line.level, line.text);
    }
    if (!loaded) {
        error = "map " + std::to_string(info.MapSkin) + " does not load: " + fault;
        return nullptr;
    }
    const HotFix_Common::Terrain& grid = *loaded->terrain;
    GameData::g_v2MapSize = {grid.gridWidth, grid.gridHeight};
    // The grid object's position is the grid's centre, through Fix64's own
    // conversion (each coordinate times 4096 truncated, the range guarded).
    const Engine::Vector3& centre = loaded->grid->transform().localPosition();
    GameData::g_v2MapCenter = {Fix64(centre.x), Fix64(centre.z)};
    return made.map;
}

void OnPlayersMade(HotFix_Common::MapObject& map) { map.OnBattleInited(); }

} // namespace BattleRunner

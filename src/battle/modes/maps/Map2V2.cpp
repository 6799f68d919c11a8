/*
 * Places heroes at their bases and reports the hero-count result for a battle on otherwise
 * base-map rules. OnBattleInit sizes one counter per base, and each respawn request reads and
 * raises its base's counter, so the set-up must run before the first placement. The hero-death
 * panel is a free function because the treasure map's death handler calls it too.
 */
#include "battle/modes/maps/Map2V2.h"

#include "battle/core/GameData.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/modes/maps/ModeResults.h"
#include "battle/net/UDPManager.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "services/util/EngineTools.h"

#include <algorithm>

namespace HotFix_Common {

Map2V2::Map2V2(const MapInfo& info, UDPManager* net) : MapObject(info, net) {}

void Map2V2::OnBattleInit()
{
    MapObject::OnBattleInit();
    m_listBaseCount.assign(m_listBases.size(), 0);
}

LockStep::FixVector3 Map2V2::GetHeroRespawnPosition(std::int32_t baseId, std::int32_t /*troopId*/,
                                                    std::int32_t /*index*/)
{
    if (baseId <= 0)
        return getRandomPosition();
    // Ids past the last base share that base: with two bases, id 5 becomes 2 and uses counter
    // entry 1.
    const auto b = std::min(baseId, static_cast<std::int32_t>(m_listBaseCount.size()));
    if (b <= 0) {
        // A map without bases: nowhere to count from.
        EngineTools::LogError("Map2V2: the map has no base positions; base " + std::to_string(baseId) +
                              " gets a random cell");
        return getRandomPosition();
    }
    LockStep::FixVector3 at = getBasePosition(b);
    // The offset is the count before this hero, so the first stands on the base itself and the
    // third two units along x.
    std::int32_t& count = m_listBaseCount[static_cast<std::size_t>(b - 1)];
    at.x = at.x + LockStep::Fix64(count);
    ++count;
    return at;
}

std::vector<MapObject::PlayerScorePacket> Map2V2::GetResult(std::int32_t /*value*/)
{
    return ModeResults::DeadHeroResult();
}

void Map2V2::OnHeroDie(UnitHero& hero)
{
    MapObject::OnHeroDie(hero);
    ShowHeroDieDialogue(*this, hero);
}

void ShowHeroDieDialogue(MapObject& map, const UnitHero& hero)
{
    if (GameData::g_bBattleEnd.load() || !map.m_canvas)
        return;
    const Player* owner = hero.m_player;
    if (!owner || owner->m_nPlayerId != map.Net().PlayerId())
        return;
    if (Engine::Transform* panel = map.m_canvas->transform().findChild("pnlDieDialogue"))
        panel->gameObject().setActive(true);
}

} // namespace HotFix_Common

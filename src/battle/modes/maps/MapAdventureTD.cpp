/*
 * Runs a wave defence in which each wave comes once. The constructor copies the two wave lists,
 * and OnBattleInited creates the team 2 player who owns the enemy units. OnLogic then takes due
 * waves off the front of each list: enemies appear at the bases, while buildings go to the first
 * player of team 1 around the origin. Only the front wave is tested, so the lists must be in order
 * of time. The battle is won when no enemy wave and no enemy unit is left.
 */
#include "battle/modes/maps/MapAdventureTD.h"

#include "battle/core/GameData.h"
#include "battle/core/MapInfo.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/UnitCreateParams.h"
#include "battle/modes/PlayerFactory.h"
#include "battle/modes/maps/AdventureMapSupport.h"

#include "services/assets/ABManager.h"
#include "services/util/EngineTools.h"

#include <array>

namespace HotFix_Common {

namespace {

using LockStep::Fix64;
using LockStep::FixVector3;

// The corners of a square around the origin, four units wide. Unit j of a building wave takes
// corner j.
const std::array<FixVector3, 4> buildingRespawnPosition = {
    FixVector3{Fix64(2), Fix64::Zero, Fix64(2)}, FixVector3{Fix64(-2), Fix64::Zero, Fix64(2)},
    FixVector3{Fix64(-2), Fix64::Zero, Fix64(-2)}, FixVector3{Fix64(2), Fix64::Zero, Fix64(-2)}};

void MakeWaveUnit(Player& owner, UnitCreateParams& ucp, std::int32_t level)
{
    // An unknown level gives null, and the unit is then made without a level effect.
    const std::shared_ptr<const CardLevel> cardLevel = AdventureMapSupport::LevelOf(ucp.unitId, level);
    static_cast<void>(owner.createUnit(ucp, 1, cardLevel ? cardLevel->m_levelEffect : nullptr, cardLevel, 0));
}

} // namespace

MapAdventureTD::MapAdventureTD(const MapInfo& info, UDPManager* net) : MapObject(info, net)
{
    m_strAbName = ABManager::BattleMap;
    m_bShowDrawCard = true;
    m_bCanDrawCard = true;
    // Copied because OnLogic erases spent waves and shifts the times of the others.
    if (info.RespawnList1)
        m_respawnListEnemy = *info.RespawnList1;
    if (info.RespawnList2)
        m_respawnListBuilding = *info.RespawnList2;
    CheckWaveUnits(m_respawnListEnemy, "the enemy waves of adventure map " + std::to_string(m_nId));
    CheckWaveUnits(m_respawnListBuilding, "the building waves of adventure map " + std::to_string(m_nId));
}

void MapAdventureTD::OnBattleInit() { MapObject::OnBattleInit(); }

void MapAdventureTD::OnBattleInited()
{
    TroopManager& tm = *GameData::g_troopManager;
    Troop* troop = tm.getTroop(2);
    // The factory needs a team to put the player in, so team 2 is added when the battle has none.
    if (!troop)
        troop = tm.addTroop(std::make_unique<Troop>(2));
    m_tdPlayer = PlayerFactory::create(nullptr, *troop, 0, &Net());
    MapObject::OnBattleInited();
}

FixVector3 MapAdventureTD::GetHeroRespawnPosition(std::int32_t /*baseId*/, std::int32_t troopId, std::int32_t index)
{
    // Every hero of team 1 shares this one point, whatever its index.
    if (troopId == 1)
        return {Fix64::FromRaw(-2048), Fix64::Zero, Fix64::Zero}; // -0.5
    const auto bases = static_cast<std::int32_t>(m_listBases.size());
    if (bases == 0)
        return FixVector3::Zero;
    // Wraps any index, negative ones too, onto base ids that start at 1. With three bases, index 4
    // gives base 2 and index -1 gives base 3.
    return getBasePosition(((index % bases) + bases) % bases + 1);
}

FixVector3 MapAdventureTD::GetBuildingRespawnPosition(std::int32_t index)
{
    // Infinity means that there is no such building point; OnLogic stops building when it gets it.
    return index >= 0 && index < 4 ? buildingRespawnPosition[static_cast<std::size_t>(index)] : FixVector3::Infinity;
}

void MapAdventureTD::OnLogic()
{
    const Fix64 now = GameData::g_fixGameLogicTime;
    // During a stop each due time moves on with the frame, so the remaining waits are kept. The
    // return also skips the victory check and the dialogue.
    if (AIStop) {
        for (auto* list : {&m_respawnListEnemy, &m_respawnListBuilding})
            for (MapRespawnList& wave : *list)
                wave.time = wave.time + GameData::g_fixFrameLen;
        return;
    }
    // Without the team 2 player the wave stays in the list. One wave at most is taken per tick, so
    // overdue ones follow on later ticks.
    if (!m_respawnListEnemy.empty() && now >= m_respawnListEnemy.front().time && m_tdPlayer) {
        const MapRespawnList wave = m_respawnListEnemy.front();
        m_respawnListEnemy.erase(m_respawnListEnemy.begin());
        ++m_nWavesSpawned;
        for (std::size_t j = 0; j < wave.List.size(); ++j) {
            UnitCreateParams ucp(wave.List[j].UnitId, CardType::Building);
            // The unit's place in the wave picks its base. On a map with three bases, five units
            // go to bases 1, 2, 3, 1 and 2.
            ucp.position = GetHeroRespawnPosition(0, m_tdPlayer->m_troop ? m_tdPlayer->m_troop->m_troopId : 2,
                                                  static_cast<std::int32_t>(j));
            ucp.moveToEmenyHero = true;
            ucp.UnitCreateType = UnitCreateType::Map;
            MakeWaveUnit(*m_tdPlayer, ucp, wave.List[j].Level);
        }
    }
    if (!m_respawnListBuilding.empty() && now >= m_respawnListBuilding.front().time) {
        const MapRespawnList wave = m_respawnListBuilding.front();
        m_respawnListBuilding.erase(m_respawnListBuilding.begin());
        const Troop* troop = GameData::g_troopManager->getTroop(1);
        // The wave is already off the list here, so if team 1 has no player it is lost and nothing
        // is built.
        Player* owner = troop && !troop->m_listPlayer.empty() ? troop->m_listPlayer.front().get() : nullptr;
        for (std::size_t j = 0; owner && j < wave.List.size(); ++j) {
            const FixVector3 at = GetBuildingRespawnPosition(static_cast<std::int32_t>(j));
            if (at == FixVector3::Infinity)
                break; // four building points: the rest of the wave is not built
            UnitCreateParams ucp(wave.List[j].UnitId, CardType::Building);
            ucp.position = at;
            MakeWaveUnit(*owner, ucp, wave.List[j].Level);
        }
    }
    // An empty list is not enough: the units of the last wave must be gone too. Building waves
    // still to come do not hold up the win. A map without enemy waves meets this test on its first
    // tick if the player has no units.
    if (m_respawnListEnemy.empty() && m_tdPlayer && m_tdPlayer->m_listUnits.empty())
        GameToEnd(1, false, nullptr);
    else
        CheckGameVictory();
    ShowAdventureMapDialogue();
}

} // namespace HotFix_Common

#include "runner/BattleMap.h"
#include "battle/core/GameData.h"
#include "battle/core/MapInfo.h"
#include "battle/model/card/CardsInHand.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/net/UDPManager.h"

#include <utility>

namespace BattleRunner {

using HotFix_Common::GameData;
using HotFix_Common::TroopManager;

DuelRules::DuelRules(MapMarkers markers, HotFix_Common::UDPManager& net) : m_markers(std::move(markers)), m_net(net)
{
    IsGameStartNeedWait = true;
    m_bCanDrawCard = true;
}

LockStep::FixVector3 DuelRules::GetHeroRespawnPosition(std::int32_t baseId, std::int32_t, std::int32_t)
{
    if (baseId < 1 || static_cast<std::size_t>(baseId) > m_markers.bases.size())
        return LockStep::FixVector3::Zero;
    return m_markers.bases[static_cast<std::size_t>(baseId - 1)];
}

void DuelRules::OnLogic()
{
    if (m_bEnded)
        return;
    for (const HotFix_Common::Troop* troop : GameData::g_troopManager->listTroops()) {
        if (troop->m_troopId == TroopManager::TreasureTroopId)
            continue;
        bool surrendered = false;
        for (const auto& p : troop->m_listPlayer)
            surrendered = surrendered || p->m_bSurrender;
        if (troop->IsDie() || surrendered) {
            GameToEnd(-1);
            return;
        }
    }
}

std::vector<DuelRules::PlayerScorePacket> DuelRules::GetResult(std::int32_t value) const
{
    std::vector<PlayerScorePacket> list;
    for (const HotFix_Common::Troop* troop : GameData::g_troopManager->listTroops()) {
        if (troop->m_troopId == TroopManager::TreasureTroopId)
            continue;
        std::int32_t flag = value != -1 ? value : (troop->IsDie() ? 0 : 1);
        for (const auto& p : troop->m_listPlayer) {
            if (p->m_bSurrender || p->m_bExit)
                flag = 0;
            PlayerScorePacket& record = list.emplace_back();
            record.set_playerid(p->m_nPlayerId);
            record.set_win(flag);
            record.set_race(static_cast<std::int32_t>(p->m_raceType));
            record.set_killunitamount(p->m_nKillUnitAmount);
            record.set_frame(p->m_frame);
        }
    }
    return list;
}

std::int32_t DuelRules::GetScore() const
{
    std::int32_t score = 0;
    for (const HotFix_Common::Troop* troop : GameData::g_troopManager->listTroops()) {
        if (troop->m_troopId == TroopManager::TreasureTroopId)
            continue;
        for (const auto& p : troop->m_listPlayer) {
            score += 200 * (p->m_cardsInHands.GetNormalCardCount() + p->getDecksCount());
            if (p->m_hero && !p->m_hero->m_bKilled)
                score += static_cast<std::int32_t>(p->m_hero->m_fixHp);
        }
    }
    return score;
}

void DuelRules::GameToEnd(std::int32_t win)
{
    if (m_bEnded)
        return;
    m_bEnded = true;
    GameData::g_bBattleEnd.store(true);
    const std::vector<PlayerScorePacket> list = GetResult(win);
    m_net.GameToEnd(&list, GetScore());
}

std::shared_ptr<HotFix_Common::MapObject> MakeBattleMap(const Packet::GameInitPacket& start,
                                                        const HotFix_Common::MapInfo&, const LoadedMap& map,
                                                        HotFix_Common::UDPManager& net, std::string& error)
{
    if (start.gametype() != Packet::ROOM_SINGLE) {
        error = "room type " + std::to_string(start.gametype()) + " is not played by the battle runner (only 1)";
        return nullptr;
    }
    GameData::g_nMaxEnergy = 99;
    return std::make_shared<DuelRules>(map.markers, net);
}

void OnPlayersMade(HotFix_Common::MapObject&) { GameData::g_troopManager->OnMapInited(); }

} // namespace BattleRunner

/*
 * Runs the preview battle as a four-state cycle stepped by OnLogic. Respawn moves each side's next
 * wave into its create list, Battling waits while units are placed and fight, Clean removes what
 * is left, and Cleaned adds a pause before the next Respawn. Each call places the units that are
 * due before it looks at the state, so the state tests see the field as it stands after placing.
 * The states share fixNextCommandTime as their timer, and fixBattleEndTime limits a fight.
 * UpdateRespawnList can restart the cycle from any state.
 */
#include "battle/modes/maps/MapCardView.h"

#include "battle/core/GameData.h"
#include "battle/core/MapInfo.h"
#include "battle/model/bullet/BulletFactory.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardLevel.h"
#include "battle/model/card/CardManager.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitCreateParams.h"
#include "battle/model/unit/UnitManager.h"
#include "battle/view/UnitController.h"

#include "services/assets/ABManager.h"
#include "services/util/EngineTools.h"

namespace HotFix_Common {

namespace {

// The first player of the troop, or null when the troop is missing or has no players. The pointer
// is borrowed: the troop's list keeps ownership, so it must not outlive that player.
Player* FirstOf(std::int32_t troopId)
{
    const Troop* troop = GameData::g_troopManager->getTroop(troopId);
    return troop && !troop->m_listPlayer.empty() ? troop->m_listPlayer.front().get() : nullptr;
}

// An absent list and a list with no waves count as the same thing throughout this map.
bool Empty(const std::optional<std::vector<MapRespawnList>>& list) { return !list || list->empty(); }

} // namespace

MapCardView::MapCardView(const MapInfo& info, UDPManager* net) : MapObject(info, net)
{
    m_strMapPath = "CardInfoBattleView";
    m_strAbName = ABManager::BattleMap;
    m_strAStarPath = "AStarCardInfo";
    m_strPositionPath = "PositionsNavHelp";
    m_strDataPath = "Level/MapNavHelp/mapnavhelp.bytes";
    IsGameStartNeedWait = false;
    GameData::g_bPosisionEnabled = false;
    // The waves are copied because StartWave rotates the lists and writes place times into them,
    // while the descriptor stays const.
    m_respawnList1 = info.RespawnList1;
    m_respawnList2 = info.RespawnList2;
    m_mapCardViewState = MapCardViewState::Respawn;
}

// The players are looked up only after the base set-up. Until then both pointers are null, which
// is why the other methods test them before use.
void MapCardView::OnBattleInited()
{
    MapObject::OnBattleInited();
    player1 = FirstOf(1);
    player2 = FirstOf(2);
    CacheRespawnList(m_respawnList1);
    CacheRespawnList(m_respawnList2);
}

// Stricter than the stop test in OnLogic: this needs waves on both sides, while OnLogic keeps
// running as long as one side has some.
bool MapCardView::HasRespawnUnit() const { return !Empty(m_respawnList1) && !Empty(m_respawnList2); }

void MapCardView::UpdateRespawnList(std::optional<std::vector<MapRespawnList>> list1,
                                    std::optional<std::vector<MapRespawnList>> list2)
{
    // Must come before the new lists are stored, since ClearMap resets both of them. The arguments
    // are taken by value, so they survive the clearing.
    ClearMap();
    m_respawnList1 = std::move(list1);
    m_respawnList2 = std::move(list2);
    // The Respawn test is a strict "earlier than now", so the first new wave starts on the first
    // call whose logic time is past this moment.
    fixNextCommandTime = GameData::g_fixGameLogicTime;
    m_mapCardViewState = MapCardViewState::Respawn;
    // OnLogic returns at once while this flag is set, so the new lists would never be played if it
    // stayed true.
    GameData::g_bBattleExit = false;
    CacheRespawnList(m_respawnList1);
    CacheRespawnList(m_respawnList2);
}

void MapCardView::ClearMap()
{
    if (player1)
        player1->RemoveImmediately();
    if (player2)
        player2->RemoveImmediately();
    if (GameData::g_bulletFactory)
        GameData::g_bulletFactory->Clear();
    m_respawnList1.reset();
    m_respawnList2.reset();
    m_currentCreateList1.clear();
    m_currentCreateList2.clear();
}

void MapCardView::CacheUnit()
{
    CacheRespawnList(m_respawnList1);
    CacheRespawnList(m_respawnList2);
}

void MapCardView::CacheRespawnList(const std::optional<std::vector<MapRespawnList>>& list)
{
    // Only reports unit ids without a row and changes nothing in the list. No list is valid input
    // and passes silently.
    if (!list)
        return;
    for (const MapRespawnList& wave : *list)
        for (const MapRespawnUnit& unit : wave.List)
            if (!UnitManager::Instance().getUnitBaseById(unit.UnitId))
                EngineTools::LogError("MapCardView: wave unit " + std::to_string(unit.UnitId) +
                                      " has no row in the unit table");
}

// Returns false only while the unit's time has not come. True tells the caller to take the entry
// off its list, whether the unit was created or dropped.
bool MapCardView::CreateUnit(Player& player, const MapRespawnUnit& respawnUnit)
{
    if (respawnUnit.placeTime > GameData::g_fixGameLogicTime)
        return false;
    const auto card = CardManager::Instance().getCardById(respawnUnit.UnitId);
    if (!card) {
        // The preview hands in card ids only; anything else is dropped.
        EngineTools::LogError("MapCardView: wave unit " + std::to_string(respawnUnit.UnitId) +
                              " is not in the card table; dropped");
        // Returning false here would keep the entry queued: the error would be logged again on
        // every call, and Battling would never end because a create list would never empty.
        return true;
    }
    UnitCreateParams ucp(respawnUnit.UnitId, card->m_cardType);
    // The wave's placeY is a ground coordinate and goes into z; the height is zero.
    ucp.position = {respawnUnit.placeX, LockStep::Fix64::Zero, respawnUnit.placeY};
    ucp.UnitCreateType = UnitCreateType::Card;
    std::shared_ptr<const CardLevel> level;
    // A level of 0 or less asks for no level data, so the unit is created with a null level and a
    // null effect.
    if (respawnUnit.Level > 0)
        level = card->getLevelEffect(respawnUnit.Level);
    for (const auto& unit : player.createUnit(ucp, 1, level ? level->m_levelEffect : nullptr, level, 0))
        if (unit->m_viewController)
            unit->m_viewController->ShowSpawn();
    return true;
}

// Stamps the front wave with absolute place times, queues copies of its units and moves the wave
// to the back. Lists [A, B] become [B, A], so the waves repeat without end and a single wave
// repeats itself.
void MapCardView::StartWave(std::optional<std::vector<MapRespawnList>>& list, std::vector<MapRespawnUnit>& create)
{
    if (Empty(list))
        return;
    const LockStep::Fix64 t = GameData::g_fixGameLogicTime;
    MapRespawnList wave = std::move(list->front());
    list->erase(list->begin());
    for (MapRespawnUnit& unit : wave.List) {
        // A delay of zero or less becomes raw 2048, which is 0.5 at 4096 raw steps per unit. At t
        // = 20 a delay of 1.5 gives 21.5, and a delay of 0 gives 20.5.
        unit.placeTime =
            t + (unit.placeDelay > LockStep::Fix64::Zero ? unit.placeDelay : LockStep::Fix64::FromRaw(2048));
        create.push_back(unit);
    }
    list->push_back(std::move(wave));
}

void MapCardView::OnLogic()
{
    if (GameData::g_bBattleExit)
        return;
    // With no waves on either side there is nothing to cycle through, so the battle pauses and
    // exits. One side with waves is enough to go on.
    if (Empty(m_respawnList1) && Empty(m_respawnList2)) {
        GameData::g_bPause = true;
        GameData::g_bBattleExit = true;
        return;
    }
    const auto place = [this](Player* p, std::vector<MapRespawnUnit>& list) {
        if (!p)
            return;
        // Walks from the back so that erasing an entry does not shift those still to be visited.
        // Units due in the same call are therefore placed last to first.
        for (std::size_t i = list.size(); i-- > 0;)
            if (CreateUnit(*p, list[i]))
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    };
    place(player1, m_currentCreateList1);
    place(player2, m_currentCreateList2);

    const LockStep::Fix64 t = GameData::g_fixGameLogicTime;
    switch (m_mapCardViewState) {
    case MapCardViewState::Battling: {
        // Right after Respawn neither side may have units yet. Without this test the fight would
        // count as over before its first unit was placed.
        const bool placing = !m_currentCreateList1.empty() || !m_currentCreateList2.empty();
        const bool bothHold = player1 && player2 && !player1->m_listUnits.empty() && !player2->m_listUnits.empty();
        // The fight ends when a side has no units or the time is past fixBattleEndTime, but not
        // before both create lists are empty.
        if (placing || (bothHold && fixBattleEndTime >= t))
            break;
        // Leaves the field as it is for 3 more seconds before Clean acts.
        fixNextCommandTime = t + LockStep::Fix64(3);
        m_mapCardViewState = MapCardViewState::Clean;
        break;
    }
    case MapCardViewState::Clean:
        if (fixNextCommandTime < t) {
            if (GameData::g_bulletFactory)
                GameData::g_bulletFactory->Clear();
            if (player1)
                player1->RemoveAfterDieView();
            if (player2)
                player2->RemoveAfterDieView();
            m_mapCardViewState = MapCardViewState::Cleaned;
            fixNextCommandTime = t + LockStep::Fix64(1);
        }
        break;
    case MapCardViewState::Cleaned:
        if (fixNextCommandTime < t) {
            m_mapCardViewState = MapCardViewState::Respawn;
            fixNextCommandTime = t + LockStep::Fix64(1);
        }
        break;
    case MapCardViewState::Respawn:
        if (fixNextCommandTime < t) {
            StartWave(m_respawnList1, m_currentCreateList1);
            StartWave(m_respawnList2, m_currentCreateList2);
            m_mapCardViewState = MapCardViewState::Battling;
            // If a wave starts at t = 20 and both sides survive, fighting lasts through 30, Clean
            // acts after about 33, Cleaned passes after about 34 and the next wave starts after
            // about 35.
            fixBattleEndTime = t + LockStep::Fix64(kBattleSeconds);
        }
        break;
    }
}

} // namespace HotFix_Common

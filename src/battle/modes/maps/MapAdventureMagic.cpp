// sim-float: the camera's move target is an engine vector
#include "battle/modes/maps/MapAdventureMagic.h"

#include "battle/core/GameData.h"
#include "battle/core/MapInfo.h"
#include "battle/model/player/Player.h"
#include "battle/model/player/PlayerCrystal.h"
#include "battle/model/player/PlayerLocal.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitCreateParams.h"
#include "battle/modes/PlayerFactory.h"
#include "battle/modes/maps/AdventureMapSupport.h"
#include "battle/modes/maps/MarkerOptions.h"
#include "battle/modes/maps/ModeMarkers.h"
#include "battle/net/UDPManager.h"

#include "NetPacket.pb.h"
#include "services/assets/ABManager.h"
#include "services/util/EngineTools.h"

namespace HotFix_Common {

namespace {

using LockStep::Fix64;
using LockStep::FixVector3;

// Asks for one unit and hands back the first made, or null when none was. The crystal members can
// therefore be null, and their readers below test for it.
std::shared_ptr<BattleUnitObject> MakeCrystal(Player& owner, std::int32_t id, const FixVector3& at)
{
    UnitCreateParams ucp(id, CardType::Crystal);
    ucp.position = at;
    const auto made = owner.createUnit(ucp, 1, nullptr, nullptr, 0);
    return made.empty() ? nullptr : made.front();
}

// An entry due comes back after the last one by its own gap.
template <class T>
void Recycle(std::vector<T>& list)
{
    // The list must not be empty. Entries with gaps 5 and 10 due at 5 and 15 rotate so that the
    // first returns at 20 and then the second at 30. A single entry is its own last one, so 5
    // becomes 10. The copy is taken before the erase, which would otherwise destroy the entry.
    T entry = list.front();
    entry.time = list.back().time + entry.incTime;
    list.erase(list.begin());
    list.push_back(std::move(entry));
}

// A missing crystal counts as width zero, and as x zero in CrystalX, so GetPlaceRect still gives a
// result without one.
Fix64 BodyWidth(const BattleUnitObject* crystal)
{
    return crystal && crystal->m_unitBase ? crystal->m_unitBase->m_unitBodyWidth : Fix64::Zero;
}

Fix64 CrystalX(const BattleUnitObject* crystal) { return crystal ? crystal->m_fixv3LogicPosition.x : Fix64::Zero; }

} // namespace

MapAdventureMagic::MapAdventureMagic(const MapInfo& info, UDPManager* net) : MapObject(info, net)
{
    m_strMapPath = "MapLevel4";
    m_strAbName = ABManager::BattleMapAdv;
    m_strAStarPath = "AStarMap4";
    m_strPositionPath = "PositionsFace2Face";
    m_strDataPath = "Level/Map4/map4.bytes";
    // OnBattleInited makes the crystals of both sides from this unit id.
    m_crystalId = 2007;
    m_bShowDrawCard = true;
    m_bCanDrawCard = false;
    m_bShowChangeCard = false;
    // The lists are copied because Recycle and the pause in OnLogic rewrite their times; the map
    // info keeps its own. A list that is absent leaves that side without waves or cards.
    if (info.RespawnList1)
        m_respawnList1 = *info.RespawnList1;
    if (info.RespawnList2)
        m_respawnList2 = *info.RespawnList2;
    if (info.CardList1)
        m_cardList1 = *info.CardList1;
    if (info.CardList2)
        m_cardList2 = *info.CardList2;
    CheckWaveUnits(m_respawnList1, "the side-1 waves of adventure map " + std::to_string(m_nId));
    CheckWaveUnits(m_respawnList2, "the side-2 waves of adventure map " + std::to_string(m_nId));
}

void MapAdventureMagic::OnBattleInit()
{
    // The base set-up does not run: the position check stays off.
    if (const Engine::Transform* list = ModeMarkers::Find(sceneObject, "RespawnList"))
        for (std::size_t i = 0; i < list->childCount(); ++i) {
            const Engine::Transform* child = list->child(i);
            // A marker without the component goes to side 2, the same as one whose TroopId is not
            // 1.
            const auto* point = child->gameObject().getComponent<MapRespawnPoint>();
            (point && point->TroopId == 1 ? m_respawnPointList1 : m_respawnPointList2)
                .push_back(ModeMarkers::Position(*child));
        }
    if (m_respawnPointList1.size() != m_respawnPointList2.size())
        EngineTools::LogError("MapAdventureMagic: map " + std::to_string(m_nId) + " has " +
                              std::to_string(m_respawnPointList1.size()) + " side-1 and " +
                              std::to_string(m_respawnPointList2.size()) +
                              " side-2 respawn markers; only the pairs get lanes");
    // Lane i joins marker i of one side to marker i of the other, in child order, and side 2 walks
    // it in reverse. With three markers against two, two lanes are made and the third marker gets
    // no units.
    const std::size_t pairs = std::min(m_respawnPointList1.size(), m_respawnPointList2.size());
    for (std::size_t i = 0; i < pairs; ++i) {
        m_soliderPath1.push_back(std::make_shared<HotFix_Common::MapPath>(
            std::vector<FixVector3>{m_respawnPointList1[i], m_respawnPointList2[i]}));
        m_soliderPath2.push_back(std::make_shared<HotFix_Common::MapPath>(
            std::vector<FixVector3>{m_respawnPointList2[i], m_respawnPointList1[i]}));
    }
}

void MapAdventureMagic::OnBattleInited()
{
    TroopManager& tm = *GameData::g_troopManager;
    // The first player of team 1 owns that side's crystal, waves and cards. If there is none,
    // player1 stays null and the side gets no crystal.
    if (const Troop* troop = tm.getTroop(1); troop && !troop->m_listPlayer.empty())
        player1 = troop->m_listPlayer.front().get();
    if (player1) {
        m_Crystal1 = MakeCrystal(*player1, m_crystalId, getBasePosition(1));
        const FixVector3 at = getBasePosition(1);
        // Only the camera takes the float values; the crystal keeps the fixed-point position.
        GameData::g_v3CameraMoveTo = {static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.z)};
    }
    Troop* troop2 = tm.getTroop(2);
    if (!troop2)
        troop2 = tm.addTroop(std::make_unique<Troop>(2));
    if (!troop2->m_listPlayer.empty()) {
        player2 = troop2->m_listPlayer.front().get();
    } else {
        // With nobody on team 2 a computer player is made to own its crystal, waves and cards. It
        // gets a fixed id from the header.
        Packet::PlayerPacket packet;
        packet.set_playerid(kSideTwoPlayerId);
        packet.set_aiopen(1);
        player2 = PlayerFactory::create(&packet, *troop2, 0, &Net());
    }
    if (player2)
        m_Crystal2 = MakeCrystal(*player2, m_crystalId, getBasePosition(2));
    // The base step comes last, when the players and crystals of both sides have been set up.
    MapObject::OnBattleInited();
}

// Releases at most one wave per call, the front one, once its time has come. If several are
// overdue they come out on successive ticks. Unit j of the wave goes to lane j modulo the number
// of lanes, and each full round of lanes moves the next units one step further along x.
void MapAdventureMagic::RespawnSide(std::vector<MapRespawnList>& list, const std::vector<FixVector3>& points,
                                    const std::vector<std::shared_ptr<HotFix_Common::MapPath>>& paths, Fix64 step,
                                    Player* owner)
{
    if (list.empty() || GameData::g_fixGameLogicTime < list.front().time)
        return;
    // The wave is copied and recycled before the owner and markers are checked. A side that cannot
    // spawn therefore logs once for each due wave, not on every tick, and its cycle keeps its
    // timing.
    const MapRespawnList wave = list.front();
    Recycle(list);
    const std::size_t k = std::min(points.size(), paths.size());
    if (!owner || k == 0) {
        EngineTools::LogError("MapAdventureMagic: a wave is due on a side without respawn markers; not made");
        return;
    }
    ++m_nWavesSpawned;
    for (std::size_t j = 0; j < wave.List.size(); ++j) {
        // With two lanes and a step of -3, units 0 and 1 stand on their markers, units 2 and 3
        // stand 3 lower in x, and unit 4 stands 6 lower on the first lane.
        const std::size_t m = j % k;
        UnitCreateParams ucp(wave.List[j].UnitId, CardType::Building);
        ucp.position = points[m] + FixVector3{step * Fix64(static_cast<std::int32_t>(j / k)), Fix64::Zero, Fix64::Zero};
        ucp.mapPath = paths[m];
        // The level may come back null; the unit is then made without a level effect.
        const std::shared_ptr<const CardLevel> level = AdventureMapSupport::LevelOf(ucp.unitId, wave.List[j].Level);
        static_cast<void>(owner->createUnit(ucp, 1, level ? level->m_levelEffect : nullptr, level, 0));
    }
}

// Follows the timing of RespawnSide: one grant per call, recycled before use. Without an owner the
// grant is dropped but the cycle goes on.
void MapAdventureMagic::GrantCards(std::vector<MapCardList>& list, Player* owner)
{
    if (list.empty() || GameData::g_fixGameLogicTime < list.front().time)
        return;
    const MapCardList grant = list.front();
    Recycle(list);
    if (!owner)
        return;
    for (const MapCard& card : grant.List)
        static_cast<void>(owner->addCardToDecks(card.CardId, 1, 0, card.Level, false));
}

void MapAdventureMagic::OnLogic()
{
    // While AIStop is set, every due time moves on by one frame. The wait left on each entry is
    // kept, so waves and cards do not pile up and arrive together afterwards. The victory check
    // and the dialogue are skipped as well.
    if (AIStop) {
        const auto later = [](auto& list) {
            for (auto& entry : list)
                entry.time = entry.time + GameData::g_fixFrameLen;
        };
        later(m_respawnList1);
        later(m_respawnList2);
        later(m_cardList1);
        later(m_cardList2);
        return;
    }
    // The sign of the step makes extra rows of side 1 spread towards lower x and those of side 2
    // towards higher x.
    RespawnSide(m_respawnList1, m_respawnPointList1, m_soliderPath1, Fix64(-3), player1);
    RespawnSide(m_respawnList2, m_respawnPointList2, m_soliderPath2, Fix64(3), player2);
    GrantCards(m_cardList1, player1);
    GrantCards(m_cardList2, player2);
    CheckGameVictory();
    ShowAdventureMapDialogue();
}

std::vector<MapObject::PlayerScorePacket> MapAdventureMagic::GetResult(std::int32_t value)
{
    // A value of 0 gives the win to team 2 and 1 gives it to team 1. Any other value is settled by
    // the first crystal alone: team 2 wins if it was killed, otherwise team 1, also when that
    // crystal was never made.
    std::int32_t winner = 0;
    if (value == 0)
        winner = 2;
    else if (value == 1)
        winner = 1;
    else
        winner = m_Crystal1 && m_Crystal1->bKilled() ? 2 : 1;
    std::vector<PlayerScorePacket> list;
    for (const Troop* troop : GameData::g_troopManager->listTroops()) {
        // The treasure team and the crystal player take no part in the score, so they get no
        // entry.
        if (troop->m_troopId == TroopManager::TreasureTroopId)
            continue;
        for (const auto& p : troop->m_listPlayer) {
            if (p->m_nPlayerId == PlayerCrystal::ID)
                continue;
            PlayerScorePacket& entry = list.emplace_back();
            entry.set_playerid(p->m_nPlayerId);
            entry.set_win(troop->m_troopId == winner ? 1 : 0);
            entry.set_killunitamount(0);
            entry.set_tdrounds(0);
            entry.set_nickname(p->m_name);
            entry.set_avatar(p->m_avatar);
            entry.set_frame(p->m_frame);
        }
    }
    return list;
}

// The result holds two x limits, not a point: x comes from the first crystal and y from the
// second. Both are shifted down by the body width for the local player and up for anyone else.
// With crystals at -10 and 10 and a width of 2, the local player gets -12 to 8 and the others -8
// to 12.
LockStep::FixVector2 MapAdventureMagic::GetPlaceRect(const Player& player)
{
    const BattleUnitObject* c1 = m_Crystal1.get();
    const BattleUnitObject* c2 = m_Crystal2.get();
    const bool local = &player == static_cast<const Player*>(Net().Player());
    if (local)
        return {CrystalX(c1) - BodyWidth(c1), CrystalX(c2) - BodyWidth(c2)};
    return {CrystalX(c1) + BodyWidth(c1), CrystalX(c2) + BodyWidth(c2)};
}

} // namespace HotFix_Common

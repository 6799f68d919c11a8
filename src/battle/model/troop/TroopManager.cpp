/*
 * Advances the battle by one logic frame and answers the lookups that tie teams, players and units
 * together. In a step the players take their operations first; then teams, halos, position
 * adjustment and the end-of-frame pass follow in that order, with the spatial index open around
 * them. The teams own their players, while the flat lists, the weight list and the local and
 * treasure pointers only refer to them, so teardown empties those first. Enemy lists are built on
 * first request and then kept on the team, so teams and players have to be added before they are
 * asked for.
 */
#include "battle/model/troop/TroopManager.h"

#include "battle/core/GameData.h"
#include "battle/core/PendingCommands.h"
#include "battle/detail/LogOnce.h"
#include "battle/model/buff/HaloManager.h"
#include "battle/model/player/Player.h"
#include "battle/model/player/PlayerLocal.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/unit/ArmorType.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/view/TroopViewBinder.h"
#include "battle/view/UnitController.h"

#include "NetPacket.pb.h"
#include "lockstep/Assert.h"
#include "services/util/EngineTools.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace HotFix_Common {

namespace {

using LockStep::Fix64;
using LockStep::FixVector3;

// When a packet carries two operations for one player, the first wins. The result points into the
// packet and is valid only as long as the packet is; null means the player has no operation in
// this frame.
const Packet::GameOpToClient* firstOpOf(const Packet::SingleFramePacket& packet, std::int32_t playerId)
{
    for (const Packet::GameOpToClient& op : packet.ops())
        if (op.playerid() == playerId)
            return &op;
    return nullptr;
}

} // namespace

// Dead units are kept until the battle's end: room for a battle's worth of
// them up front (the shipped battles keep up to 256), so that deaths do not
// grow the list. The lists of the world step that follow the number of units
// (the weight list, the grid's and the separation pass's) get room for as
// many living units, and those that follow the grid's cells or the teams room
// for the most there can be, so that a battle whose units grow in number
// does not grow them in its frames.
TroopManager::TroopManager() : m_haloManager(std::make_unique<HaloManager>())
{
    // These figures are room, not limits: a list that outgrows its reserve still works, at the
    // price of a reallocation within a frame.
    constexpr std::size_t kUnits = 1024;
    constexpr std::size_t kSeparationPairs = 8192;
    m_listRemovedUnits.reserve(kUnits);
    m_listUnitsOrderByWeight.reserve(kUnits);
    m_listIndexScratch.reserve(kUnits);
    m_listSeparationBodies.reserve(kUnits);
    m_listSeparationScratch.reserve(kUnits);
    m_listSeparationPairKeys.reserve(kSeparationPairs);
    m_listSeparationPairs.reserve(kSeparationPairs);
    m_listSeparationPairStart.reserve(kUnits + 1);
    m_listSeparationStart.reserve(static_cast<std::size_t>(kSeparationRows) + 1);
    m_listSeparationFill.reserve(static_cast<std::size_t>(kSeparationRows));
    m_listEnemyGridLists.reserve(static_cast<std::size_t>(UnitGrid::kMaxTeams) + 1);
}

// Defined here, where Troop and HaloManager are complete types, as deleting them through a
// unique_ptr requires.
TroopManager::~TroopManager() = default;

// ---- The world step -----------------------------------------------------------

void TroopManager::updateLogic(Fix64 dt, const Packet::SingleFramePacket* packet)
{
    // Every player's operation is applied before any team advances. This step
    // has no guard: an error here leaves the logic frame.
    if (packet) {
        // This pass only reports. A foreign operation is dropped because the next loop goes by
        // players, not by operations, and so never picks it up.
        for (const Packet::GameOpToClient& op : packet->ops()) {
            const std::int32_t id = op.playerid();
            const Player* owner = getPlayer(id);
            if (owner && owner->m_bFromStartData)
                continue;
            // Only players of the start data take operations from a frame record.
            const std::string what =
                "operation for player id " + std::to_string(id) + ", which is no player of the start data, ignored";
            // The first text leaves out the frame number, so it stays the same when the same id
            // turns up frame after frame; the second adds the frame.
            detail::LogOnce::Warning("TroopManager: " + what,
                                     "TroopManager: frame " + std::to_string(packet->frame()) + ": " + what);
        }
        for (const auto& troop : m_listTroops) {
            for (const auto& player : troop->m_listPlayer) {
                // Both calls are made for each player, with null when the player is not from the
                // start data or the packet has nothing for his id. Without a packet neither call
                // is made, which is not the same as a packet without operations.
                const Packet::GameOpToClient* op =
                    player->m_bFromStartData ? firstOpOf(*packet, player->m_nPlayerId) : nullptr;
                player->SetLastLogicOpt(op);
                player->OnSyncLastLogicFrame(op);
            }
        }
    }
    // The rest of the world step is skipped for this frame; the map's rules
    // still run and the frame still counts.
    const auto stepFault = [this](std::string_view what) {
        // An exception jumps over the closing call at the end of the try block, so the index is
        // closed here instead.
        EndSpatialIndex();
        detail::LogOnce::Error(std::string("TroopManager::updateLogic: ") + std::string(what),
                               std::string("TroopManager::updateLogic: frame ") +
                                   std::to_string(GameData::g_uGameLogicFrame) + ": " + std::string(what));
    };
    // Stands outside the try block, so an exception thrown while opening the index leaves the
    // function instead of reaching stepFault.
    BeginSpatialIndex();
    try {
        for (const auto& troop : m_listTroops)
            troop->updateLogic(dt);
        m_haloManager->updateLogic(dt);
        AdjustPositionPrepareAll();
        // Index loop: the list may change under the pass.
        for (std::size_t i = 0; i < m_listUnitsOrderByWeight.size(); ++i)
            m_listUnitsOrderByWeight[i]->AdjustPositionMove();
        // A loop of its own, so that the end-of-frame work of the first team already sees the last
        // team advanced and the position moves done.
        for (const auto& troop : m_listTroops)
            troop->LogicOnEnd(dt);
        // Has to come before the index is closed, as it checks the state the step has kept up.
        CLIENT_VALIDATE(SpatialIndexHoldsItsUnits(), "the unit grid lost track of a unit in the world step");
        EndSpatialIndex();
    } catch (const std::exception& e) {
        // Nothing is rolled back: if the second of three teams throws, the first has already
        // advanced by dt and the third has not.
        stepFault(e.what());
    } catch (...) {
        stepFault("an exception of no standard type");
    }
}

void TroopManager::recordLastPos()
{
    for (const auto& troop : m_listTroops)
        troop->recordLastPos();
}

void TroopManager::updateRenderPosition(RenderFraction interpolation)
{
    for (const auto& troop : m_listTroops) {
        troop->updateRenderPosition(interpolation);
        // Comes after the team's positions are updated. The cast is checked because the local flag
        // alone does not prove that the object is a PlayerLocal.
        for (const auto& player : troop->m_listPlayer)
            if (player->m_bLocal)
                if (auto* local = dynamic_cast<PlayerLocal*>(player.get()))
                    local->ShowCardList();
    }
}

// ---- Teams and players ----------------------------------------------------------

void TroopManager::Clear()
{
    // The teams go while the old halo manager still exists, since ClearTroopList empties its halo
    // list. That call alone leaves the battle totals as they are; only this method sets them back
    // to zero.
    ClearTroopList();
    m_haloManager = std::make_unique<HaloManager>();
    m_nTotalKillTimes = 0;
    m_nTotalDieTimes = 0;
    m_nTotalKillUnitEnergy = 0;
    m_nTotalDestroyTowerTimes = 0;
}

void TroopManager::ClearTroopList()
{
    // The teams own the players and their units: drop what points into them
    // first, then the kept units once nothing refers to them any more.
    // The halos' makers go with the teams: so do the halos. The records on
    // the units keep their halos alive until the units themselves go.
    if (m_haloManager)
        m_haloManager->m_listHalos.clear();
    EndSpatialIndex();
    // The grid lets go of every unit while they all still live.
    if (m_unitGrid.Built())
        m_unitGrid.Clear();
    m_listUnitsOrderByWeight.clear();
    m_ListPlayer.clear();
    m_listTroopPtrs.clear();
    m_treasureTroop = nullptr;
    LocalPlayer = nullptr;
    m_listTroops.clear();
    m_listRemovedUnits.clear();
}

// The owning list and the pointer list grow together and keep the same order, which decides whom
// the "first match" lookups below return. The argument must not be null, as its id is read at
// once.
Troop* TroopManager::addTroop(std::unique_ptr<Troop> troop)
{
    Troop* raw = troop.get();
    m_listTroops.push_back(std::move(troop));
    m_listTroopPtrs.push_back(raw);
    if (raw->m_troopId == TreasureTroopId)
        m_treasureTroop = raw;
    return raw;
}

// Returns the first team added when an id occurs twice, and null when there is none.
Troop* TroopManager::getTroop(std::int32_t troopId) const
{
    for (Troop* troop : m_listTroopPtrs)
        if (troop->m_troopId == troopId)
            return troop;
    return nullptr;
}

Troop* TroopManager::GetLocalTroop() const { return LocalPlayer ? LocalPlayer->m_troop : nullptr; }

// Picks the first other team in the order added: with teams 1, 2 and 3, team 3 gets 1 and team 1
// gets 2. The treasure team is passed over, so the result is null when it is the only other one.
Troop* TroopManager::GetEnemyTroop(const Troop& troop) const
{
    for (Troop* other : m_listTroopPtrs)
        if (other != &troop && other->m_troopId != TreasureTroopId)
            return other;
    return nullptr;
}

// A player without a team matches none of the entries, so he gets the first team that is not the
// treasure one.
Troop* TroopManager::GetEnemyTroop(const Player& player) const
{
    for (Troop* other : m_listTroopPtrs)
        if (other != player.m_troop && other->m_troopId != TreasureTroopId)
            return other;
    return nullptr;
}

// Unlike GetEnemyTroop, this includes the treasure team. The optional tells "not built yet" from
// "built and empty", so a lone team does not search again on each call.
const std::vector<Troop*>& TroopManager::getEnemyTroop(Troop& troop)
{
    if (!troop.EnemyTroops) {
        std::vector<Troop*> list;
        for (Troop* other : m_listTroopPtrs)
            if (other != &troop)
                list.push_back(other);
        troop.EnemyTroops = std::move(list);
    }
    return *troop.EnemyTroops;
}

const std::vector<Troop*>& TroopManager::getFriendTroop(Troop& troop) { return troop.FriendTroops; }

// Each team keeps two lists, and the flag picks one. With teams of two and three players and a
// treasure team of one, the first team gets four enemies with the flag set and three without it.
const detail::PoolList<Player*>& TroopManager::getEnemyPlayer(Troop& troop, bool hasTreasureTroop)
{
    std::optional<detail::PoolList<Player*>>& cache =
        hasTreasureTroop ? troop.EnemyPlayersHaveTreasure : troop.EnemyPlayersNoTreasure;
    if (!cache) {
        detail::PoolList<Player*> list;
        for (Troop* other : m_listTroopPtrs) {
            if (other == &troop || (!hasTreasureTroop && other->m_troopId == TreasureTroopId))
                continue;
            for (const auto& player : other->m_listPlayer)
                list.push_back(player.get());
        }
        cache = std::move(list);
    }
    return *cache;
}

const std::vector<std::unique_ptr<Player>>& TroopManager::getFriendPlayer(const Troop& troop) const
{
    return troop.m_listPlayer;
}

// An empty list serves as the sign that it is not built, so a player added after the first call
// shows up only once ClearCache has run. The result is a reference to the shared list, which
// ClearCache empties for whoever still holds it.
const std::vector<Player*>& TroopManager::getAllPlayer()
{
    if (m_ListPlayer.empty())
        for (Troop* troop : m_listTroopPtrs)
            for (const auto& player : troop->m_listPlayer)
                m_ListPlayer.push_back(player.get());
    return m_ListPlayer;
}

// Emptying is enough: the next getAllPlayer fills the list again.
void TroopManager::ClearCache() { m_ListPlayer.clear(); }

Player* TroopManager::getPlayer(std::int32_t playerId) const
{
    for (Troop* troop : m_listTroopPtrs)
        for (const auto& player : troop->m_listPlayer)
            if (player->m_nPlayerId == playerId)
                return player.get();
    return nullptr;
}

// Ids of 0 and below are passed over. The flag must match either way, so false finds the first
// player whose AI is off, not just any player.
Player* TroopManager::getAIPlayer(bool aiOpen) const
{
    for (Troop* troop : m_listTroopPtrs)
        for (const auto& player : troop->m_listPlayer)
            if (player->m_nPlayerId > 0 && player->m_bAiOpen == aiOpen)
                return player.get();
    return nullptr;
}

void TroopManager::OnMapInited()
{
    for (Troop* troop : m_listTroopPtrs)
        for (const auto& player : troop->m_listPlayer)
            player->OnMapInited();
}

bool TroopManager::CheckAllPlayerInitedSuccessed() const
{
    return std::all_of(m_listTroopPtrs.begin(), m_listTroopPtrs.end(),
                       [](const Troop* t) { return t->CheckAllPlayerInitedSuccessed(); });
}

// One dead team is enough, and the treasure team is asked like the others. A team without players
// counts as dead too, because Troop::IsDie finds no living hero in it.
bool TroopManager::IsGameEnd() const
{
    for (const Troop* troop : m_listTroopPtrs) {
        if (troop->IsDie()) {
            EngineTools::Log("game end++++++++++++++++++++++++++++++++++++++++++++++++");
            return true;
        }
    }
    return false;
}

void TroopManager::ShowCurrentStatus() const
{
    EngineTools::LogToFile("log:frame = " + std::to_string(GameData::g_uGameLogicFrame));
    for (const Troop* troop : m_listTroopPtrs)
        for (const auto& player : troop->m_listPlayer)
            for (const auto& unit : player->m_listUnits)
                unit->LogToFile();
}

// A hero without a view controller, as in a run without views, skips the skin but is still entered
// in the fog of war.
void TroopManager::UpdatePlayerHeroSkin()
{
    for (Troop* troop : m_listTroopPtrs) {
        for (const auto& player : troop->m_listPlayer) {
            if (!player->m_hero)
                continue;
            if (player->m_hero->m_viewController)
                player->m_hero->m_viewController->UpdateSkin();
            player->AddUnitToFogWar(*player->m_hero);
        }
    }
}

// In a replay the watched player is the first of team 2 and goes to the right panel, while the
// first of his enemies goes to the left. With teams 1 and 2, that is the first player of team 1.
// In a live battle both replay panels are hidden and the local player has his own.
void TroopManager::InitView(TroopViewBinder& binder)
{
    Player* watched = nullptr;
    if (GameData::g_bReplayMode) {
        if (Troop* second = getTroop(2); second && !second->m_listPlayer.empty())
            watched = second->m_listPlayer.front().get();
        binder.Hide("LocalPlayerInfo");
        if (watched)
            binder.ShowPlayer("ReplayPlayerInfoRight", *watched);
    } else {
        // The team's local player: a session has a network manager of its
        // own, so the process-wide one may know none.
        watched = LocalPlayer ? LocalPlayer : PendingCommands::Default().Player();
        binder.Hide("ReplayPlayerInfoRight");
        if (watched)
            binder.ShowPlayer("LocalPlayerInfo", *watched);
    }
    // Null when nobody is watched or the watched player has no team, and then the left panel is
    // hidden. Passing false keeps treasure players from being shown as the opponent.
    const detail::PoolList<Player*>* enemies =
        watched && watched->m_troop ? &getEnemyPlayer(*watched->m_troop, false) : nullptr;
    if (GameData::g_bReplayMode && enemies && !enemies->empty())
        binder.ShowPlayer("ReplayPlayerInfoLeft", *enemies->front());
    else
        binder.Hide("ReplayPlayerInfoLeft");
    // The binder is given teams in these three room types only. Without a local player, as a
    // replay may have it, both arguments are null.
    const Packet::RoomType room = GameData::g_GameType.load();
    if (room == Packet::ROOM_3V3 || room == Packet::ROOM_3V3_TREASURE || room == Packet::ROOM_2V2) {
        Troop* local = GetLocalTroop();
        binder.SetTroops(local, local ? GetEnemyTroop(*local) : nullptr);
    }
}

// ---- Halos ------------------------------------------------------------------------

void TroopManager::addHalo(std::shared_ptr<Halo> halo) { m_haloManager->addHalo(std::move(halo)); }

void TroopManager::HaloNeedUpdate(const Halo& halo) { m_haloManager->HaloNeedUpdate(halo); }

void TroopManager::ResetUnitHalo(BattleUnitObject& unit) { m_haloManager->ResetUnit(unit); }

// ---- Counters ---------------------------------------------------------------------

namespace {
// Wraps at either end without undefined behaviour: -2147483648 plus -1 gives 2147483647.
std::int32_t Plus(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
} // namespace

// Troop's counters of the same names call these after raising their own totals; a direct call
// raises the battle's total alone.
void TroopManager::AddKillTimes() { m_nTotalKillTimes = Plus(m_nTotalKillTimes, 1); }
void TroopManager::AddDieTimes() { m_nTotalDieTimes = Plus(m_nTotalDieTimes, 1); }
void TroopManager::AddKillunitEnergy(std::int32_t energy)
{
    m_nTotalKillUnitEnergy = Plus(m_nTotalKillUnitEnergy, energy);
}
void TroopManager::AddDestroyTowerTimes() { m_nTotalDestroyTowerTimes = Plus(m_nTotalDestroyTowerTimes, 1); }

// ---- Weight list ------------------------------------------------------------------

namespace {
// Units of these two types stand at the front of the weight list and are not sorted by weight.
bool Fixed(const BattleUnitObject& u) { return u.m_type == CardType::Building || u.m_type == CardType::Crystal; }
// A unit without a row weighs 0 and so ranks behind those of positive weight.
std::int32_t Weight(const BattleUnitObject& u) { return u.m_unitBase ? u.m_unitBase->m_unitWeight : 0; }
} // namespace

// Takes part only for these four card types, and adding a unit twice has no effect, so callers
// need not check first.
void TroopManager::AddUnitToOrderByWeight(BattleUnitObject* unit)
{
    const CardType type = unit->m_type;
    if (type != CardType::Soldier && type != CardType::Building && type != CardType::Hero && type != CardType::Crystal)
        return;
    // Tests one bit of the mask, so a unit that has other armour bits besides the flying one is
    // left out as well. A unit without a row counts as not flying.
    if (unit->m_unitBase && (unit->m_unitBase->m_unitArmor & ArmorType::Flying) != 0)
        return;
    if (std::find(m_listUnitsOrderByWeight.begin(), m_listUnitsOrderByWeight.end(), unit) !=
        m_listUnitsOrderByWeight.end())
        return;
    // The newest fixed unit comes first, and a mobile one goes to the end whatever its weight. Its
    // place by weight is given only by MoveUnitIndexByWeight.
    if (Fixed(*unit))
        m_listUnitsOrderByWeight.insert(m_listUnitsOrderByWeight.begin(), unit);
    else
        m_listUnitsOrderByWeight.push_back(unit);
}

// Does not add a unit that is missing from the list; AddUnitToOrderByWeight has to come first.
void TroopManager::MoveUnitIndexByWeight(BattleUnitObject* unit)
{
    const auto it = std::find(m_listUnitsOrderByWeight.begin(), m_listUnitsOrderByWeight.end(), unit);
    if (it == m_listUnitsOrderByWeight.end() || Fixed(*unit))
        return;
    // Taken out before the search for the new place, because erasing afterwards would invalidate
    // the position found.
    m_listUnitsOrderByWeight.erase(it);
    const std::int32_t weight = Weight(*unit);
    // Heavier units come first, and a unit goes behind those of equal weight: weight 3 put into 5,
    // 3, 1 lands between 3 and 1. Fixed units are skipped whatever they weigh, so nothing gets in
    // front of them. If no unit is lighter, the place is the end of the list.
    const auto before = std::find_if(m_listUnitsOrderByWeight.begin(), m_listUnitsOrderByWeight.end(),
                                     [&](const BattleUnitObject* u) { return !Fixed(*u) && Weight(*u) < weight; });
    m_listUnitsOrderByWeight.insert(before, unit);
}

// The list holds plain pointers, so a unit must be taken out before it is destroyed. Calling this
// for a unit that was never listed, such as a flying one, does nothing.
void TroopManager::RemoveUnitFromOrderByWeight(BattleUnitObject* unit)
{
    const auto it = std::find(m_listUnitsOrderByWeight.begin(), m_listUnitsOrderByWeight.end(), unit);
    if (it != m_listUnitsOrderByWeight.end())
        m_listUnitsOrderByWeight.erase(it);
}

// Sharing ownership keeps the unit's address valid for whoever still points at it, until
// ClearTroopList empties this list last of all. Null is ignored.
void TroopManager::KeepRemovedUnit(std::shared_ptr<BattleUnitObject> unit)
{
    if (unit)
        m_listRemovedUnits.push_back(std::move(unit));
}

} // namespace HotFix_Common

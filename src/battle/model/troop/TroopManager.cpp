#include "battle/model/troop/TroopManager.h"

#include "battle/core/GameData.h"
#include "battle/detail/LogOnce.h"
#include "battle/model/unit/ArmorType.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/buff/HaloManager.h"
#include "battle/model/player/Player.h"
#include "battle/model/player/PlayerLocal.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/core/PendingCommands.h"
#include "battle/view/TroopViewBinder.h"
#include "battle/view/UnitController.h"

#include "services/EngineTools.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

namespace HotFix_Common {

namespace {

using LockStep::Fix64;
using LockStep::FixVector3;

const Packet::GameOpToClient* firstOpOf(const Packet::SingleFramePacket& packet, std::int32_t playerId)
{
    for (const Packet::GameOpToClient& op : packet.ops())
        if (op.playerid() == playerId)
            return &op;
    return nullptr;
}

bool Attackable(const BattleUnitObject& u) { return !u.m_bKilled && u.canBeAttacked(); }

bool Invisible(const BattleUnitObject& u) { return u.checkStatus(Status::Invisible); }

bool ArmorPasses(const BattleUnitObject& u, std::int32_t mask)
{
    const std::int32_t armor = u.m_unitBase ? u.m_unitBase->m_unitArmor : 0;
    return armor != 0 && (mask == 0 || (armor & mask) == armor);
}

bool RacePasses(const BattleUnitObject& u, std::int32_t race)
{
    return race == 0 || (u.m_unitBase && u.m_unitBase->m_unitRace == race);
}

bool AntiStealth(const BattleUnitObject& u) { return u.m_unitBase && u.m_unitBase->m_unitAntiStealth; }

bool Excluded(std::span<BattleUnitObject* const> list, const BattleUnitObject* u)
{
    return !list.empty() && std::find(list.begin(), list.end(), u) != list.end();
}

// Below this raw offset on every axis no square of a difference wraps and no
// square root overflows, so the bound below holds.
constexpr std::int64_t kBoundedRaw = std::int64_t{1} << 30;
// From this raw offset on, the rounding of the squares and of the root loses
// less than two raw steps.
constexpr std::int64_t kBoundFrom = 8192;

// A lower bound of FixVector3::Distance(a, b) as it is computed: the root is
// taken by Newton steps from above, which never fall below the integer root,
// and the truncated squares lose less than one raw step each; so from
// kBoundFrom on the distance is at least the largest axis offset less 2 raw.
// None (no bound) when the offsets are large enough for the computation to
// wrap or fail: the plain computation decides those.
std::optional<Fix64> DistanceLowerBound(const FixVector3& a, const FixVector3& b)
{
    const auto offset = [](Fix64 p, Fix64 q) {
        const std::int64_t d = (p - q).RawValue();
        return d < 0 ? (d == std::numeric_limits<std::int64_t>::min() ? kBoundedRaw : -d) : d;
    };
    const std::int64_t dx = offset(a.x, b.x);
    const std::int64_t dy = offset(a.y, b.y);
    const std::int64_t dz = offset(a.z, b.z);
    if (dx >= kBoundedRaw || dy >= kBoundedRaw || dz >= kBoundedRaw)
        return std::nullopt;
    const std::int64_t largest = std::max({dx, dy, dz});
    if (largest < kBoundFrom)
        return Fix64::Zero;
    return Fix64::FromRaw(largest - 2);
}

} // namespace

TroopManager::TroopManager() : m_haloManager(std::make_unique<HaloManager>()) {}

TroopManager::~TroopManager() = default;

// ---- The world step -----------------------------------------------------------

void TroopManager::updateLogic(Fix64 dt, const Packet::SingleFramePacket* packet)
{
    // Every player's operation is applied before any team advances. This step
    // has no guard: an error here leaves the logic frame.
    if (packet) {
        for (const Packet::GameOpToClient& op : packet->ops()) {
            const std::int32_t id = op.playerid();
            const Player* owner = getPlayer(id);
            if (owner && owner->m_bFromStartData)
                continue;
            // Only players of the start data take operations from a frame record.
            const std::string what = "operation for player id " + std::to_string(id) +
                                     ", which is no player of the start data, ignored";
            detail::LogOnce::Warning("TroopManager: " + what,
                                     "TroopManager: frame " + std::to_string(packet->frame()) + ": " + what);
        }
        for (const auto& troop : m_listTroops) {
            for (const auto& player : troop->m_listPlayer) {
                const Packet::GameOpToClient* op =
                    player->m_bFromStartData ? firstOpOf(*packet, player->m_nPlayerId) : nullptr;
                player->SetLastLogicOpt(op);
                player->OnSyncLastLogicFrame(op);
            }
        }
    }
    try {
        for (const auto& troop : m_listTroops)
            troop->updateLogic(dt);
        m_haloManager->updateLogic(dt);
        // Index loops: the list may change under a pass (a unit settling).
        for (std::size_t i = 0; i < m_listUnitsOrderByWeight.size(); ++i) {
            BattleUnitObject* unit = m_listUnitsOrderByWeight[i];
            if (unit->m_type != CardType::Building && unit->m_type != CardType::Crystal)
                unit->AdjustPositionPrepare(m_listUnitsOrderByWeight);
        }
        for (std::size_t i = 0; i < m_listUnitsOrderByWeight.size(); ++i)
            m_listUnitsOrderByWeight[i]->AdjustPositionMove();
        for (const auto& troop : m_listTroops)
            troop->LogicOnEnd(dt);
    } catch (const std::exception& e) {
        // The rest of the world step is skipped for this frame; the map's rules
        // still run and the frame still counts.
        detail::LogOnce::Error(std::string("TroopManager::updateLogic: ") + e.what(),
                               std::string("TroopManager::updateLogic: frame ") +
                                   std::to_string(GameData::g_uGameLogicFrame) + ": " + e.what());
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
        for (const auto& player : troop->m_listPlayer)
            if (player->m_bLocal)
                if (auto* local = dynamic_cast<PlayerLocal*>(player.get()))
                    local->ShowCardList();
    }
}

// ---- Teams and players ----------------------------------------------------------

void TroopManager::Clear()
{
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
    m_listUnitsOrderByWeight.clear();
    m_ListPlayer.clear();
    m_listTroopPtrs.clear();
    m_treasureTroop = nullptr;
    LocalPlayer = nullptr;
    m_listTroops.clear();
    m_listRemovedUnits.clear();
}

Troop* TroopManager::addTroop(std::unique_ptr<Troop> troop)
{
    Troop* raw = troop.get();
    m_listTroops.push_back(std::move(troop));
    m_listTroopPtrs.push_back(raw);
    if (raw->m_troopId == TreasureTroopId)
        m_treasureTroop = raw;
    return raw;
}

Troop* TroopManager::getTroop(std::int32_t troopId) const
{
    for (Troop* troop : m_listTroopPtrs)
        if (troop->m_troopId == troopId)
            return troop;
    return nullptr;
}

Troop* TroopManager::GetLocalTroop() const { return LocalPlayer ? LocalPlayer->m_troop : nullptr; }

Troop* TroopManager::GetEnemyTroop(const Troop& troop) const
{
    for (Troop* other : m_listTroopPtrs)
        if (other != &troop && other->m_troopId != TreasureTroopId)
            return other;
    return nullptr;
}

Troop* TroopManager::GetEnemyTroop(const Player& player) const
{
    for (Troop* other : m_listTroopPtrs)
        if (other != player.m_troop && other->m_troopId != TreasureTroopId)
            return other;
    return nullptr;
}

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

const std::vector<Troop*>& TroopManager::getFriendTroop(Troop& troop)
{
    if (!troop.FriendTroops)
        troop.FriendTroops = std::vector<Troop*>{&troop};
    return *troop.FriendTroops;
}

const std::vector<Player*>& TroopManager::getEnemyPlayer(Troop& troop, bool hasTreasureTroop)
{
    std::optional<std::vector<Player*>>& cache =
        hasTreasureTroop ? troop.EnemyPlayersHaveTreasure : troop.EnemyPlayersNoTreasure;
    if (!cache) {
        std::vector<Player*> list;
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

const std::vector<Player*>& TroopManager::getAllPlayer()
{
    if (m_ListPlayer.empty())
        for (Troop* troop : m_listTroopPtrs)
            for (const auto& player : troop->m_listPlayer)
                m_ListPlayer.push_back(player.get());
    return m_ListPlayer;
}

void TroopManager::ClearCache() { m_ListPlayer.clear(); }

Player* TroopManager::getPlayer(std::int32_t playerId) const
{
    for (Troop* troop : m_listTroopPtrs)
        for (const auto& player : troop->m_listPlayer)
            if (player->m_nPlayerId == playerId)
                return player.get();
    return nullptr;
}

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
        watched = PendingCommands::Default().Player();
        binder.Hide("ReplayPlayerInfoRight");
        if (watched)
            binder.ShowPlayer("LocalPlayerInfo", *watched);
    }
    const std::vector<Player*>* enemies =
        watched && watched->m_troop ? &getEnemyPlayer(*watched->m_troop, false) : nullptr;
    if (GameData::g_bReplayMode && enemies && !enemies->empty())
        binder.ShowPlayer("ReplayPlayerInfoLeft", *enemies->front());
    else
        binder.Hide("ReplayPlayerInfoLeft");
    const Packet::RoomType room = GameData::g_GameType.load();
    if (room == Packet::ROOM_3V3 || room == Packet::ROOM_3V3_TREASURE || room == Packet::ROOM_2V2) {
        Troop* local = GetLocalTroop();
        binder.SetTroops(local, local ? GetEnemyTroop(*local) : nullptr);
    }
}

// ---- Halos ------------------------------------------------------------------------

void TroopManager::ResetUnitHalo(BattleUnitObject& unit) { m_haloManager->ResetUnit(unit); }

// ---- Counters ---------------------------------------------------------------------

namespace {
std::int32_t Plus(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
} // namespace

void TroopManager::AddKillTimes() { m_nTotalKillTimes = Plus(m_nTotalKillTimes, 1); }
void TroopManager::AddDieTimes() { m_nTotalDieTimes = Plus(m_nTotalDieTimes, 1); }
void TroopManager::AddKillunitEnergy(std::int32_t energy) { m_nTotalKillUnitEnergy = Plus(m_nTotalKillUnitEnergy, energy); }
void TroopManager::AddDestroyTowerTimes() { m_nTotalDestroyTowerTimes = Plus(m_nTotalDestroyTowerTimes, 1); }

// ---- Weight list ------------------------------------------------------------------

namespace {
bool Fixed(const BattleUnitObject& u) { return u.m_type == CardType::Building || u.m_type == CardType::Crystal; }
std::int32_t Weight(const BattleUnitObject& u) { return u.m_unitBase ? u.m_unitBase->m_unitWeight : 0; }
} // namespace

void TroopManager::AddUnitToOrderByWeight(BattleUnitObject* unit)
{
    const CardType type = unit->m_type;
    if (type != CardType::Soldier && type != CardType::Building && type != CardType::Hero && type != CardType::Crystal)
        return;
    if (unit->m_unitBase && (unit->m_unitBase->m_unitArmor & ArmorType::Flying) != 0)
        return;
    if (std::find(m_listUnitsOrderByWeight.begin(), m_listUnitsOrderByWeight.end(), unit) !=
        m_listUnitsOrderByWeight.end())
        return;
    if (Fixed(*unit))
        m_listUnitsOrderByWeight.insert(m_listUnitsOrderByWeight.begin(), unit);
    else
        m_listUnitsOrderByWeight.push_back(unit);
}

void TroopManager::MoveUnitIndexByWeight(BattleUnitObject* unit)
{
    const auto it = std::find(m_listUnitsOrderByWeight.begin(), m_listUnitsOrderByWeight.end(), unit);
    if (it == m_listUnitsOrderByWeight.end() || Fixed(*unit))
        return;
    m_listUnitsOrderByWeight.erase(it);
    const std::int32_t weight = Weight(*unit);
    const auto before = std::find_if(m_listUnitsOrderByWeight.begin(), m_listUnitsOrderByWeight.end(),
                                     [&](const BattleUnitObject* u) { return !Fixed(*u) && Weight(*u) < weight; });
    m_listUnitsOrderByWeight.insert(before, unit);
}

void TroopManager::RemoveUnitFromOrderByWeight(BattleUnitObject* unit)
{
    const auto it = std::find(m_listUnitsOrderByWeight.begin(), m_listUnitsOrderByWeight.end(), unit);
    if (it != m_listUnitsOrderByWeight.end())
        m_listUnitsOrderByWeight.erase(it);
}

void TroopManager::KeepRemovedUnit(std::shared_ptr<BattleUnitObject> unit)
{
    if (unit)
        m_listRemovedUnits.push_back(std::move(unit));
}

// ---- Target queries ---------------------------------------------------------------

Troop& TroopManager::TeamOf(const BattleUnitObject& unit, const char* query) const
{
    if (!unit.m_player || !unit.m_player->m_troop)
        throw std::runtime_error(std::string("TroopManager::") + query + ": unit " + unit.m_strUniqueId +
                                 " belongs to no team");
    return *unit.m_player->m_troop;
}

const std::vector<Troop*>* TroopManager::TroopsFor(Troop& own, TargetType side)
{
    switch (side) {
    case TargetType::All:
        return &m_listTroopPtrs;
    case TargetType::Friend:
        return &getFriendTroop(own);
    case TargetType::Enemy:
        return &getEnemyTroop(own);
    default:
        return nullptr;
    }
}

void TroopManager::AppendNode(BattleUnitObject& unit, const std::vector<Troop*>& troops, const TargetFilter& node,
                              Fix64 attackDistance, std::vector<TargetObject>& out) const
{
    for (const Troop* troop : troops)
        for (const auto& player : troop->m_listPlayer)
            for (const auto& candidate : player->m_listUnits) {
                BattleUnitObject& c = *candidate;
                if (!Attackable(c) || !ArmorPasses(c, node.m_stTargetArmor) || !RacePasses(c, node.m_stTargetRace))
                    continue;
                const Fix64 edge = TargetObject::EdgeDistance(unit.m_fixv3LogicPosition, c);
                if (edge <= attackDistance)
                    out.emplace_back(&c, edge);
            }
}

void TroopManager::getTargetInSkillRange(BattleUnitObject& unit, const TargetFilter& node, Fix64 attackDistance,
                                         std::vector<TargetObject>& out)
{
    getTargetInSkillRange(unit, std::span<const TargetFilter>(&node, 1), attackDistance, out);
}

void TroopManager::getTargetInSkillRange(BattleUnitObject& unit, std::span<const TargetFilter> nodes,
                                         Fix64 attackDistance, std::vector<TargetObject>& out)
{
    out.clear();
    for (const TargetFilter& node : nodes) {
        if (node.m_stTarget == TargetType::Self) {
            out.emplace_back(&unit, &unit);
            continue;
        }
        if (const std::vector<Troop*>* troops = TroopsFor(TeamOf(unit, "getTargetInSkillRange"), node.m_stTarget))
            AppendNode(unit, *troops, node, attackDistance, out);
    }
}

TargetObject TroopManager::getNearestTargetInSkillRange(BattleUnitObject& unit, std::span<const TargetFilter> nodes,
                                                        Fix64 attackDistance)
{
    TargetObject best(nullptr, Fix64::Zero);
    if (nodes.empty())
        return best;
    // The same entries in the same order as the list query, without the list.
    const bool enemySkill = nodes.front().m_stTarget == TargetType::Enemy;
    const bool seesAll = AntiStealth(unit);
    const auto consider = [&](BattleUnitObject& c, Fix64 distance) {
        if (enemySkill && Invisible(c) && !seesAll)
            return;
        if (!best.m_target || distance < best.m_distance) {
            best.m_target = &c;
            best.m_distance = distance;
        }
    };
    for (const TargetFilter& node : nodes) {
        if (node.m_stTarget == TargetType::Self) {
            consider(unit, TargetObject(&unit, &unit).m_distance);
            continue;
        }
        const std::vector<Troop*>* troops = TroopsFor(TeamOf(unit, "getNearestTargetInSkillRange"), node.m_stTarget);
        if (!troops)
            continue;
        for (const Troop* troop : *troops)
            for (const auto& player : troop->m_listPlayer)
                for (const auto& candidate : player->m_listUnits) {
                    BattleUnitObject& c = *candidate;
                    if (!Attackable(c) || !ArmorPasses(c, node.m_stTargetArmor) ||
                        !RacePasses(c, node.m_stTargetRace))
                        continue;
                    const Fix64 edge = TargetObject::EdgeDistance(unit.m_fixv3LogicPosition, c);
                    if (edge <= attackDistance)
                        consider(c, edge);
                }
    }
    return best;
}

void TroopManager::getTargetsInRange(BattleUnitObject& unit, Troop& troop, FixVector3 position, TargetType targetType,
                                     Fix64 attackDistance, std::int32_t armor, std::int32_t race, bool anti_stealth,
                                     std::span<BattleUnitObject* const> excludeList, std::vector<TargetObject>& out)
{
    out.clear();
    if (targetType == TargetType::Self) {
        out.emplace_back(&unit, &unit);
        return;
    }
    const std::vector<Troop*>* troops = TroopsFor(troop, targetType);
    if (!troops)
        return;
    for (const Troop* t : *troops)
        for (const auto& player : t->m_listPlayer)
            for (const auto& candidate : player->m_listUnits) {
                BattleUnitObject& c = *candidate;
                if (!Attackable(c) || !ArmorPasses(c, armor) || !RacePasses(c, race) || Excluded(excludeList, &c) ||
                    (!anti_stealth && Invisible(c)))
                    continue;
                const Fix64 edge = TargetObject::EdgeDistance(position, c);
                if (edge <= attackDistance)
                    out.emplace_back(&c, edge);
            }
}

TargetObject TroopManager::getNearestTarget(Troop& troop, FixVector3 position,
                                            std::span<BattleUnitObject* const> excludeList)
{
    TargetObject best(nullptr, Fix64::Zero);
    for (const Troop* t : getEnemyTroop(troop))
        for (const auto& player : t->m_listPlayer)
            for (const auto& candidate : player->m_listUnits) {
                BattleUnitObject& c = *candidate;
                if (best.m_target && m_bPrefilter) {
                    const std::optional<Fix64> bound = DistanceLowerBound(position, c.m_fixv3LogicPosition);
                    if (bound && *bound >= best.m_distance)
                        continue;
                }
                if (Invisible(c) || Excluded(excludeList, &c) || !Attackable(c))
                    continue;
                const Fix64 distance = FixVector3::Distance(position, c.m_fixv3LogicPosition);
                if (!best.m_target || distance < best.m_distance) {
                    best.m_target = &c;
                    best.m_distance = distance;
                }
            }
    return best;
}

TargetObject TroopManager::getNearestTargetInVision(BattleUnitObject& unit, Fix64 vision)
{
    const Fix64 range = vision == Fix64::Zero ? unit.m_fixVisionDistance : vision;
    const TargetFilter* filter = unit.NormalAttackFilter();
    const bool seesAll = AntiStealth(unit);
    const FixVector3 from = unit.m_fixv3LogicPosition;
    TargetObject best(nullptr, Fix64::Zero);
    for (const Troop* t : getEnemyTroop(TeamOf(unit, "getNearestTargetInVision")))
        for (const auto& player : t->m_listPlayer)
            for (const auto& candidate : player->m_listUnits) {
                BattleUnitObject& c = *candidate;
                // The bound first: a candidate it rules out could not win
                // whatever the other tests say, and it is the cheapest test.
                if (m_bPrefilter) {
                    const std::optional<Fix64> bound = DistanceLowerBound(from, c.m_fixv3LogicPosition);
                    if (bound && (*bound > range || (best.m_target && *bound >= best.m_distance)))
                        continue;
                }
                if (!Attackable(c) || (!seesAll && Invisible(c)))
                    continue;
                if (filter && (!ArmorPasses(c, filter->m_stTargetArmor) || !RacePasses(c, filter->m_stTargetRace)))
                    continue;
                const Fix64 distance = FixVector3::Distance(from, c.m_fixv3LogicPosition);
                if (distance <= range && (!best.m_target || distance < best.m_distance)) {
                    best.m_target = &c;
                    best.m_distance = distance;
                }
            }
    return best;
}

TargetObject TroopManager::getTargetInRectRange(BattleUnitObject& unit, std::int32_t x1, std::int32_t x2,
                                                std::int32_t y1, std::int32_t y2)
{
    const TargetFilter* filter = unit.NormalAttackFilter();
    if (!filter)
        throw std::runtime_error("TroopManager::getTargetInRectRange: unit " + unit.m_strUniqueId +
                                 " has no normal attack");
    const bool seesAll = AntiStealth(unit);
    const Fix64 left(x1);
    const Fix64 right(x2);
    const Fix64 bottom(y1);
    const Fix64 top(y2);
    TargetObject best(nullptr, Fix64::Zero);
    for (const Troop* t : getEnemyTroop(TeamOf(unit, "getTargetInRectRange")))
        for (const auto& player : t->m_listPlayer)
            for (const auto& candidate : player->m_listUnits) {
                BattleUnitObject& c = *candidate;
                if (!Attackable(c) || (!seesAll && Invisible(c)) || !ArmorPasses(c, filter->m_stTargetArmor) ||
                    !RacePasses(c, filter->m_stTargetRace))
                    continue;
                const FixVector3 p = c.m_fixv3LogicPosition;
                if (!(left < p.x && p.x < right && bottom < p.z && p.z < top))
                    continue;
                const Fix64 distance = FixVector3::Distance(unit.m_fixv3LogicPosition, p);
                if (distance < unit.m_fixVisionDistance && (!best.m_target || distance < best.m_distance)) {
                    best.m_target = &c;
                    best.m_distance = distance;
                }
            }
    return best;
}

TargetObject TroopManager::GetNearestBuilding(FixVector3 pos)
{
    TargetObject best(nullptr, Fix64::Zero);
    for (const Troop* t : m_listTroopPtrs)
        for (const auto& player : t->m_listPlayer)
            for (const auto& candidate : player->m_listUnits) {
                BattleUnitObject& c = *candidate;
                if (c.m_bKilled || !c.m_unitBase ||
                    (c.m_unitBase->m_unitType != CardType::ArsenalTower &&
                     c.m_unitBase->m_unitType != CardType::Building))
                    continue;
                const Fix64 distance = FixVector3::Distance(pos, c.m_fixv3LogicPosition);
                if (!best.m_target || distance < best.m_distance) {
                    best.m_target = &c;
                    best.m_distance = distance;
                }
            }
    return best;
}

const std::vector<Troop*>* TroopManager::getTargetTroops(BattleUnitObject& unit, const TargetFilter& node)
{
    if (node.m_stTarget != TargetType::All && node.m_stTarget != TargetType::Friend &&
        node.m_stTarget != TargetType::Enemy)
        return nullptr;
    return TroopsFor(TeamOf(unit, "getTargetTroops"), node.m_stTarget);
}

} // namespace HotFix_Common

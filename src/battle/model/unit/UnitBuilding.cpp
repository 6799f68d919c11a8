#include "battle/model/unit/UnitBuilding.h"

#include "battle/core/GameData.h"
#include "battle/core/IMapObject.h"
#include "battle/model/nav/Node.h"
#include "battle/model/nav/PathRequestManager.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/view/UnitController.h"

namespace HotFix_Common {

using LockStep::Fix64;
using LockStep::FixVector3;

namespace {

// The building that drops a target out of its reach at once.
constexpr std::int32_t kDropsFarTarget = 305;
constexpr std::int32_t kMaxWalkInSteps = 20;
constexpr std::int32_t kMaxClearLevel = 4;

Fix64 rowWidth(const BattleUnitObject& unit) { return unit.m_unitBase ? unit.m_unitBase->m_unitWidth : Fix64::Zero; }

bool isWall(const Node* node) { return node && !node->walkable; }

bool standsOn(const FixVector3& at)
{
    const Node* node = PathRequestManager::NodeFromWorldPoint(at);
    return node && node->walkable;
}

// The look of one push-out: from the centre's neighbour toward the body
// edge's cell along one axis; the first wall cell found moves the centre so
// that the body edge meets the wall's edge, when the centre then stands on
// walkable ground. Returns whether a wall cell was found (the other side is
// then not looked at).
template <class CellAt, class Coordinate, class Place>
bool pushOut(std::int32_t from, std::int32_t to, std::int32_t step, CellAt cellAt, Coordinate coordinate, Fix64 offset,
             Place place)
{
    for (std::int32_t i = from; step < 0 ? i >= to : i <= to; i += step) {
        const Node* cell = cellAt(i);
        if (!isWall(cell))
            continue;
        place(coordinate(*cell) + offset);
        return true;
    }
    return false;
}

} // namespace

UnitBuilding::UnitBuilding(const UnitCreateParams& ucp, Player* player, std::shared_ptr<const UnitBase> row,
                           std::shared_ptr<const CardLevelEffect> effect, std::shared_ptr<const CardLevel> cardLevel)
    : UnitSoldier(ucp, player, std::move(row), std::move(effect), std::move(cardLevel))
{
    m_type = CardType::Building;
}

Fix64 UnitBuilding::Width() const { return rowWidth(*this); }

void UnitBuilding::onCreate()
{
    m_movable = false;
    m_type = CardType::Building;
    m_beAttacked = true;
    OnInited();
    createFromTemplate("unit");
}

void UnitBuilding::OnLogic(Fix64 dt)
{
    UnitSoldier::OnLogic(dt);
    if (!m_unitBase || m_unitBase->m_id != kDropsFarTarget)
        return;
    if (!CanAttack()) {
        SetLockedAttackUnit(nullptr);
    } else if (BattleUnitObject* locked = m_lockedAttackUnit; locked &&
               FixVector3::Distance(locked->m_fixv3LogicPosition, m_fixv3LogicPosition) >
                   m_fixAttackDistance + rowWidth(*locked)) {
        SetLockedAttackUnit(nullptr);
    }
}

void UnitBuilding::onDie()
{
    UnitSoldier::onDie();
    IMapObject* map = GameData::g_map.get();
    if (m_unitBase && m_unitBase->m_unitType == CardType::Crystal) {
        if (map)
            map->GameToEnd(-1, false, nullptr);
        const auto view = m_viewController ? m_viewController->ViewPosition() : std::nullopt;
        GameData::g_v3CameraForceMoveTo = view ? *view : m_fixv3LogicPosition.ToVector3<Engine::Vector3>();
    }
    if (map)
        map->OnBuildingDie(*this);
}

FixVector3 UnitBuilding::RetrievePosition(FixVector3 pos)
{
    // 1. Walk in toward the own hero, at most 20 steps; after them the search
    //    goes on from the last point.
    const BattleUnitObject* hero = m_player ? m_player->m_hero.get() : nullptr;
    if (!PathRequestManager::CheckWalkable(FixVector3(pos.x, Fix64::Zero, pos.z)) && hero && !hero->m_bKilled) {
        const FixVector3 d = (hero->m_fixv3LogicPosition - pos).GetNormalized();
        for (std::int32_t i = 0; i < kMaxWalkInSteps; ++i) {
            pos = FixVector3(pos.x + d.x, Fix64::Zero, pos.z + d.z);
            if (PathRequestManager::CheckWalkable(pos))
                break;
        }
    }
    // 2. The centre cell stays that of this point.
    const Node* centre = PathRequestManager::NodeFromWorldPoint(pos);
    // 3. Clear of buildings and arsenal towers (crystals do not count), each
    //    tested against the point as moved so far; no fitting level keeps it.
    const Fix64 width = Width();
    for (const auto& troop : GameData::g_troopManager->m_listTroops)
        for (const auto& player : troop->m_listPlayer)
            for (const auto& unit : player->m_listUnits) {
                if (unit->m_bKilled || (unit->m_type != CardType::ArsenalTower && unit->m_type != CardType::Building))
                    continue;
                if (FixVector3::Distance(unit->m_fixv3LogicPosition, pos) >= rowWidth(*unit) + width)
                    continue;
                for (std::int32_t level = 1; level <= kMaxClearLevel; ++level) {
                    const FixVector3 p = GetNewPosition(pos, level);
                    if (p != FixVector3::Infinity) {
                        pos = p;
                        break;
                    }
                }
            }
    if (!centre)
        return pos;
    // 4. and 5. Out of walls, x before z: the low side first, the high side
    //    only when the low side found no wall.
    const Fix64 bw = m_unitBase ? m_unitBase->m_unitBodyWidth : Fix64::Zero;
    const Fix64 r = PathRequestManager::GetNodeRadius();
    const auto row = [&](std::int32_t x) { return PathRequestManager::NodeFormXY(x, centre->gridY); };
    const auto column = [&](std::int32_t y) { return PathRequestManager::NodeFormXY(centre->gridX, y); };
    const auto worldX = [](const Node& n) { return n.worldPosition.x; };
    const auto worldZ = [](const Node& n) { return n.worldPosition.z; };
    const auto placeX = [&](Fix64 b) {
        if (standsOn(FixVector3(b, pos.y, pos.z)))
            pos.x = b;
    };
    const auto placeZ = [&](Fix64 f) {
        if (standsOn(FixVector3(pos.x, pos.y, f)))
            pos.z = f;
    };
    const Node* left = PathRequestManager::NodeFromWorldPoint(FixVector3(pos.x - bw, pos.y, pos.z));
    const bool wallLeft = left && pushOut(centre->gridX - 1, left->gridX, -1, row, worldX, r + bw, placeX);
    if (!wallLeft)
        if (const Node* right = PathRequestManager::NodeFromWorldPoint(FixVector3(pos.x + bw, pos.y, pos.z)))
            pushOut(centre->gridX + 1, right->gridX, 1, row, worldX, -(r + bw), placeX);
    const Node* down = PathRequestManager::NodeFromWorldPoint(FixVector3(pos.x, pos.y, pos.z - bw));
    const bool wallDown = down && pushOut(centre->gridY - 1, down->gridY, -1, column, worldZ, r + bw, placeZ);
    if (!wallDown)
        if (const Node* up = PathRequestManager::NodeFromWorldPoint(FixVector3(pos.x, pos.y, pos.z + bw)))
            pushOut(centre->gridY + 1, up->gridY, 1, column, worldZ, -(r + bw), placeZ);
    return pos;
}

FixVector3 UnitBuilding::GetNewPosition(FixVector3 pos, std::int32_t level) const
{
    const Fix64 w = Width();
    for (const FixVector3& direction : GameData::g_directions)
        if (GetNewPositionByDirection(pos, direction, w, level))
            return pos + direction * w * level;
    return FixVector3::Infinity;
}

bool UnitBuilding::GetNewPositionByDirection(FixVector3 pos, FixVector3 dir, Fix64 w, std::int32_t level) const
{
    const FixVector3 p = pos + dir * w * level;
    const Node* at = PathRequestManager::NodeFromWorldPoint(p);
    if (!at || !at->buildable)
        return false;
    const Node* beyond = PathRequestManager::NodeFromWorldPoint(p + dir * w);
    if (!beyond || !beyond->buildable)
        return false;
    const TargetObject nearest = GameData::g_troopManager->GetNearestBuilding(p);
    if (!nearest.m_target)
        return true;
    return FixVector3::Distance(nearest.m_target->m_fixv3LogicPosition, p) >= w + rowWidth(*nearest.m_target);
}

} // namespace HotFix_Common

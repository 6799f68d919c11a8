// Movement of BattleUnitObject: the effective speed, walk requests and path
// following over the navigation grid, sliding along walls, separation from
// overlapping units with its contact history, and the knock-back step.
// Declared in the movement section of BattleUnitObject.h.

#include "battle/core/GameData.h"
#include "battle/detail/LogOnce.h"
#include "battle/model/buff/Halo.h"
#include "battle/model/nav/PathRequestManager.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/CollisionState.h"
#include "battle/model/unit/SeparationRoles.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitHero.h"

#include "lockstep/QuaternionUtils.h"
#include "lockstep/SeparationBound.h"
#include "lockstep/UnitWidthUtils.h"

#include <algorithm>
#include <string>

namespace HotFix_Common {

using LockStep::Fix64;
using LockStep::FixVector3;

namespace {

constexpr std::int64_t kSheepSpeedRaw = 1638; // 0.4
constexpr std::int64_t kLeastSpeedRaw = 409;  // 0.1
constexpr std::int32_t kBreakMove = 1;        // BreakType::Move
constexpr std::int32_t kMaxPushedFrames = 15;
constexpr std::int32_t kContactsToPush = 10;
constexpr std::size_t kNeighboursRoom = 8; // neighbours a unit's separation lists have room for at first

Fix64 percent(Fix64 a, Fix64 v) { return a * (Fix64(100) + v) / 100; }

Fix64 bodyWidth(const BattleUnitObject& u) { return u.m_unitBase ? u.m_unitBase->m_unitBodyWidth : Fix64::Zero; }

bool standsFirm(const BattleUnitObject& u) { return u.m_type == CardType::Building || u.m_type == CardType::Crystal; }

} // namespace

// ---- Contact history ------------------------------------------------------------

void CollisionState::CollisionData::Add(std::int32_t frame) noexcept
{
    if (m_first + m_count == static_cast<std::int32_t>(m_frames.size())) {
        // At the end of the room: the frames move to its start, and when
        // they fill it the oldest gives way.
        const auto first = m_frames.begin() + m_first;
        const std::int32_t drop = m_first == 0 ? 1 : 0;
        std::copy(first + drop, first + m_count, m_frames.begin());
        m_count -= drop;
        m_first = 0;
    }
    m_frames[static_cast<std::size_t>(m_first + m_count++)] = frame;
}

void CollisionState::CollisionData::RemoveFrame(std::int32_t frame) noexcept
{
    // Ascending: the frames before the window are the first ones.
    const std::int32_t from = frame - FrameCount;
    while (m_count > 0 && m_frames[static_cast<std::size_t>(m_first)] < from) {
        ++m_first;
        --m_count;
    }
}

bool CollisionState::AddCollision(BattleUnitObject* collision, std::int32_t frame)
{
    if (!collision || standsFirm(*collision))
        return false;
    for (CollisionData& data : m_list)
        if (data.Unit == collision) {
            data.Add(frame);
            data.RemoveFrame(frame);
            return static_cast<std::int32_t>(data.Frames().size()) > kContactsToPush;
        }
    // A new neighbour takes the first entry whose contacts have all left the
    // window (met again, that neighbour would count as met first), so that
    // a warm unit allocates nothing.
    for (CollisionData& data : m_list)
        if (data.Frames().empty() || data.Frames().back() < frame - FrameCount) {
            data.Unit = collision;
            data.Restart(frame);
            return false;
        }
    // Room for the neighbours of a crowd: a warm unit's list seldom grows again.
    if (m_list.empty())
        m_list.reserve(kNeighboursRoom);
    CollisionData& data = m_list.emplace_back();
    data.Unit = collision;
    data.Restart(frame);
    return false;
}

// ---- Speed ----------------------------------------------------------------------

bool BattleUnitObject::CanMove() const
{
    return m_movable && m_nDelayInBattle <= 0 && m_nDelayToAttack <= 0 && !checkStatus(Status::MoveDisabled) &&
        !checkStatus(Status::Frozen);
}

Fix64 BattleUnitObject::getMoveSpeed() const
{
    if (checkStatus(Status::Sheep))
        return Fix64::FromRaw(kSheepSpeedRaw);
    Fix64 s = m_fixBaseMoveSpeed;
    if (const auto it = m_dicEffects.find(18); it != m_dicEffects.end())
        s += it->second.Value;
    if (const auto it = m_dicEffects.find(19); it != m_dicEffects.end())
        s = s * it->second.Value;
    if (const Fix64 b = GetBuffEffectValue(18); b != Fix64::Zero)
        s += b;
    if (const Fix64 b = GetBuffEffectValue(19); b != Fix64::Zero)
        s = percent(s, b);
    // Halos change the speed by percentage only.
    for (const auto& onUnit : m_listHalo)
        if (const Fix64 h = onUnit->halo().GetEffectValue(19); h != Fix64::Zero)
            s = percent(s, h);
    return s < Fix64::Zero ? Fix64::FromRaw(kLeastSpeedRaw) : s;
}

// ---- Walk requests ----------------------------------------------------------------

MoveResult BattleUnitObject::MoveToTarget(BattleUnitObject* target, Fix64 threshold, bool forceMove)
{
    if (!CanMove())
        return MoveResult::SUCCESS;
    if (!target) {
        const std::string line = "BattleUnitObject::MoveToTarget: unit " + m_strUniqueId + " asked to walk to no unit";
        detail::LogOnce::Error("BattleUnitObject::MoveToTarget: no target", line);
        return MoveResult::FAILURE;
    }
    const Fix64 width = target->m_unitBase ? target->m_unitBase->m_unitWidth : Fix64::Zero;
    if (m_moveTarget != target) {
        m_moveTarget = target;
        m_moveTargetStartPosition = target->m_fixv3LogicPosition;
        return static_cast<MoveResult>(_FindPath(threshold, width, forceMove));
    }
    if (m_moveTargetStartPosition == FixVector3::Infinity ||
        FixVector3::Distance(target->m_fixv3LogicPosition, m_moveTargetStartPosition) > Fix64::One) {
        m_moveTargetStartPosition = target->m_fixv3LogicPosition;
        if (_FindPath(threshold, width, forceMove) != FindPathResult::SUCCESS)
            return MoveResult::ARRIVED;
        static_cast<void>(FollowPath(threshold));
        return MoveResult::SUCCESS;
    }
    return FollowPath(threshold);
}

MoveResult BattleUnitObject::MoveToPosition(FixVector3 position, Fix64 thresholdDistance, Fix64 correctOffset)
{
    if (!CanMove())
        return MoveResult::SUCCESS;
    m_moveTarget = nullptr;
    if (m_moveTargetStartPosition != FixVector3::Infinity &&
        FixVector3::Distance(position, m_moveTargetStartPosition) <= Fix64::One)
        return FollowPath(thresholdDistance);
    m_moveTargetStartPosition = position;
    if (FindPath(thresholdDistance, correctOffset, false) == FindPathResult::ARRIVED) {
        ClearPath();
        return MoveResult::ARRIVED;
    }
    return MoveResult::SUCCESS;
}

BattleUnitObject::FindPathResult BattleUnitObject::FindPath(Fix64 thresholdDistance, Fix64 correctOffset, bool)
{
    FixVector3 d = m_moveTargetStartPosition;
    if (d == FixVector3::Infinity) {
        const std::string line = "BattleUnitObject::FindPath: unit " + m_strUniqueId + " has no destination";
        detail::LogOnce::Error("BattleUnitObject::FindPath: no destination", line);
        return FindPathResult::FAILURE;
    }
    if (correctOffset > Fix64::Zero && !PathRequestManager::CheckWalkable(d))
        d = PathRequestManager::GetNewPosition2(d, (m_fixv3LogicPosition - d).GetNormalized(), correctOffset);
    if (FixVector3::DistanceAtMost(m_fixv3LogicPosition, d, thresholdDistance))
        return FindPathResult::ARRIVED;
    m_nPathIndex = 0;
    static const std::vector<FixVector3> noRoute;
    const std::vector<FixVector3>* found = PathRequestManager::RequestPathPoints(m_fixv3LogicPosition, d);
    OnPathFound(found ? *found : noRoute, found != nullptr, thresholdDistance);
    return FindPathResult::SUCCESS;
}

BattleUnitObject::FindPathResult BattleUnitObject::_FindPath(Fix64 threshold, Fix64 correctOffset, bool)
{
    if (FindPath(threshold, correctOffset, false) != FindPathResult::ARRIVED)
        return FindPathResult::SUCCESS;
    if (m_player)
        m_player->OnMovePositionFinish(m_moveTargetStartPosition);
    m_moveTarget = nullptr;
    m_moveTargetStartPosition = FixVector3::Infinity;
    return FindPathResult::ARRIVED;
}

void BattleUnitObject::OnPathFound(const std::vector<FixVector3>& waypoints, bool pathSuccessful,
                                   Fix64 thresholdDistance)
{
    if (!pathSuccessful)
        return;
    if (!m_path) {
        m_path.emplace();
        m_path->lookPoints = std::move(m_listSpareLookPoints);
    }
    m_path->Assign(waypoints, m_moveTargetStartPosition, thresholdDistance);
}

MoveResult BattleUnitObject::FollowPath(Fix64 thresholdDistance)
{
    if (!m_path)
        return static_cast<MoveResult>(FindPath(thresholdDistance, Fix64::Zero, false));
    const Fix64 s = getMoveSpeed();
    m_fixCurrentMoveSpeed = s;
    const Fix64 step = s * GameData::g_fixFrameLen;
    const auto& points = m_path->lookPoints;
    const auto arrive = [this] {
        ClearPath();
        m_fixCurrentMoveSpeed = Fix64::Zero;
        ResetSkillCoolDown(kBreakMove);
        return MoveResult::ARRIVED;
    };
    // A route without points (start and end in one cell) has nothing left to walk.
    if (points.empty())
        return arrive();
    m_nPathIndex = std::clamp(m_nPathIndex, 0, static_cast<std::int32_t>(points.size()) - 1);
    const Fix64 e = FixVector3::Distance(m_fixv3LogicPosition, points[static_cast<std::size_t>(m_nPathIndex)]);
    if (thresholdDistance > Fix64::Zero &&
        !FixVector3::SurelyAtLeast(m_fixv3LogicPosition, points.back(), thresholdDistance) &&
        FixVector3::Distance(m_fixv3LogicPosition, points.back()) < thresholdDistance)
        return arrive();
    if (m_nPathIndex >= m_path->finishLineIndex) {
        if (thresholdDistance == Fix64::Zero) {
            if (step >= e) {
                SetLogicPosition(points[static_cast<std::size_t>(m_nPathIndex)], true);
                return arrive();
            }
        } else if (e < thresholdDistance) {
            return arrive();
        }
    } else if (e < step) {
        ++m_nPathIndex;
    }
    const FixVector3 toward = points[static_cast<std::size_t>(m_nPathIndex)];
    const FixVector3 direction = (toward - m_fixv3LogicPosition).GetNormalized();
    m_v3CurrentFaceDirection = direction;
    const FixVector3 next = GetNextPosition(step, m_fixv3LogicPosition, direction, true);
    if (next.x == m_fixv3LogicPosition.x && next.z == m_fixv3LogicPosition.z)
        return MoveResult::FAILURE;
    SetLogicPosition(next, true);
    ResetHalo();
    ResetSkillCoolDown(kBreakMove);
    return MoveResult::SUCCESS;
}

FixVector3 BattleUnitObject::GetNextPosition(Fix64 distance, FixVector3 start, FixVector3 direction,
                                             bool changeDirection) const
{
    // No step leaves the grid: a point beyond its edge reads as the edge cell,
    // and a walkable edge cell would let a unit walk off the map along it. A
    // unit put beyond the edge (an exact placement) steps by the cells its
    // points read as, so that it can walk back.
    const bool onGrid = PathRequestManager::OnGrid(start);
    const auto open = [onGrid](const FixVector3& p) { return PathRequestManager::OpenStep(p, onGrid); };
    const FixVector3 full = start + FixVector3(direction.x * distance, Fix64::Zero, direction.z * distance);
    if (open(full))
        return full;
    if (!changeDirection)
        return FixVector3::Infinity;
    const FixVector3 alongX = start + FixVector3(direction.x * distance, Fix64::Zero, Fix64::Zero);
    if (open(alongX))
        return alongX;
    const FixVector3 alongZ = start + FixVector3(Fix64::Zero, Fix64::Zero, direction.z * distance);
    if (open(alongZ))
        return alongZ;
    return start;
}

void BattleUnitObject::ClearPath()
{
    if (m_type == CardType::Hero && m_player && m_player->m_bAiOpen)
        m_player->OnMovePositionFinish(m_moveTargetStartPosition);
    if (m_path) {
        m_listSpareLookPoints = std::move(m_path->lookPoints);
        m_path.reset();
    }
    m_moveTarget = nullptr;
    m_moveTargetStartPosition = FixVector3::Infinity;
    m_fixCurrentMoveSpeed = Fix64::Zero;
}

void BattleUnitObject::doAttackOrMove(Fix64)
{
    if (Attack(true))
        return;
    if (m_player && m_player->m_hero)
        static_cast<void>(MoveToTarget(m_player->m_hero.get(), GameData::g_fixMoveCompletedThreshold, false));
}

// ---- Knock-back -------------------------------------------------------------------

bool BattleUnitObject::UpdateBeatBack(Fix64 dt)
{
    if (!m_beatBackData)
        return false;
    BeatBackData& b = *m_beatBackData;
    const FixVector3 next = PathRequestManager::GetNewPosition(m_fixv3LogicPosition, b.Direction(), b.Speed() * dt);
    b.Speed(b.Speed() / 2);
    if (b.Speed() < Fix64::FromRaw(kLeastSpeedRaw)) {
        m_beatBackData.reset();
        ClearPath();
    }
    SetLogicPosition(next, false);
    return true;
}

// ---- Separation -------------------------------------------------------------------

void BattleUnitObject::AddAdjustMove(const AdjustMoveData& adjustMoveData)
{
    if (!CanMove())
        return;
    // Room for the pushes of a crowd at the first: the list seldom grows again.
    if (m_listAdjustMoveData.capacity() == 0)
        m_listAdjustMoveData.reserve(kNeighboursRoom);
    m_listAdjustMoveData.push_back(adjustMoveData);
}

bool BattleUnitObject::SeparatesAsLater() const
{
    return CanMove() && m_fixCurrentMoveSpeed <= Fix64::Zero && m_type != CardType::Hero;
}

bool BattleUnitObject::SeparatesAsEarlier() const { return SeparationRolesOf(*this).earlier; }

SeparationRoles SeparationRolesOf(const BattleUnitObject& unit)
{
    if (unit.m_type == CardType::Hero)
        return {false, false};
    const bool canMove = unit.CanMove();
    const bool firm = standsFirm(unit);
    const Fix64 speed = unit.m_fixCurrentMoveSpeed;
    return {!unit.m_bKilled && !unit.m_path && speed == Fix64::Zero && (canMove || firm),
            !firm && canMove && speed <= Fix64::Zero};
}

void BattleUnitObject::AdjustPositionPrepare(const std::vector<BattleUnitObject*>& list)
{
    m_listAdjustMoveData.clear();
    // The team manager's snapshot of the pass names the same pairs in the
    // same order, each past the box test of AdjustPositionPair and not
    // refused by SeparationBound (on the same places, widths, kinds and
    // roles: the pass moves nobody and changes nothing SeparatesAsLater
    // reads), and none for a unit that looks for no overlaps.
    if (const auto pairs = GameData::g_troopManager->SeparationCandidatesAt(this, m_nWeightIndex, list)) {
        if (pairs->empty())
            return;
        const Fix64 ownWidth = bodyWidth(*this);
        const Fix64 ownBound = UnitWidthUtils::ScaledWidthBound(ownWidth);
        for (const std::int32_t j : *pairs)
            AdjustPositionBoxed(*list[static_cast<std::size_t>(j)], ownWidth, ownBound);
        return;
    }
    if (!SeparatesAsLater())
        return;
    for (BattleUnitObject* other : list) {
        if (other == this)
            break;
        if (other->SeparatesAsEarlier())
            AdjustPositionPair(*other);
    }
}

void BattleUnitObject::AdjustPositionPair(BattleUnitObject& other)
{
    const Fix64 ownWidth = bodyWidth(*this);
    const Fix64 otherWidth = bodyWidth(other);
    const Fix64 w = otherWidth + ownWidth;
    if (Fix64::Abs(other.m_fixv3LogicPosition.x - m_fixv3LogicPosition.x) > w ||
        Fix64::Abs(other.m_fixv3LogicPosition.z - m_fixv3LogicPosition.z) > w)
        return;
    // The footprint factors are at most 1: a pair the squared distance
    // already tells apart (against the widths or the factors the offset's
    // ratio allows) never overlaps, so the root and the arctangent are skipped.
    if (LockStep::SeparationBound::Refuses(m_fixv3LogicPosition.x - other.m_fixv3LogicPosition.x,
                                           m_fixv3LogicPosition.z - other.m_fixv3LogicPosition.z, otherWidth,
                                           other.m_type, ownWidth, m_type))
        return;
    AdjustPositionBoxed(other, ownWidth, UnitWidthUtils::ScaledWidthBound(ownWidth));
}

void BattleUnitObject::AdjustPositionBoxed(BattleUnitObject& other, Fix64 ownWidth, Fix64 ownBound)
{
    const Fix64 dx = m_fixv3LogicPosition.x - other.m_fixv3LogicPosition.x;
    const Fix64 dz = m_fixv3LogicPosition.z - other.m_fixv3LogicPosition.z;
    // The footprint factors are at most 1: a pair at least the two widths
    // apart never overlaps whatever the angle, so the arctangent is skipped.
    const Fix64 otherWidth = bodyWidth(other);
    const Fix64 otherBound = UnitWidthUtils::ScaledWidthBound(otherWidth);
    const bool bounded = otherBound != Fix64::MaxValue && ownBound != Fix64::MaxValue;
    const Fix64 distance = UnitWidthUtils::PolarDistance(dx, dz);
    if (bounded && distance >= otherBound + ownBound)
        return;
    const LockStep::FixVector2 polar(distance,
                                     GameData::g_troopManager ? GameData::g_troopManager->m_polarAngles.Angle(dx, dz)
                                                              : UnitWidthUtils::PolarAngle(dx, dz));
    const Fix64 need = otherWidth * UnitWidthUtils::WidthScale(polar, other.m_type) +
        ownWidth * UnitWidthUtils::WidthScale(polar, m_type);
    if (distance >= need)
        return;
    const Fix64 overlap = need - distance;
    const auto frame = static_cast<std::int32_t>(GameData::g_uGameLogicFrame);
    if (m_collisionState.AddCollision(&other, frame))
        other.AddAdjustMove(AdjustMoveData(overlap, polar.y + 180));
    else
        AddAdjustMove(AdjustMoveData(overlap, polar.y));
}

void BattleUnitObject::AdjustPositionMove()
{
    if (m_listAdjustMoveData.empty()) {
        m_nContinuousAdjustMoveTimes = 0;
        return;
    }
    if (++m_nContinuousAdjustMoveTimes > kMaxPushedFrames)
        return;
    Fix64 sum;
    for (const AdjustMoveData& push : m_listAdjustMoveData)
        sum += push.MoveAngle;
    const Fix64 a = sum / static_cast<std::int32_t>(m_listAdjustMoveData.size());
    const Fix64 distance = getMoveSpeed() * GameData::g_fixFrameLen;
    const FixVector3 direction = QuaternionUtils::AngleAxisByUp(-a) * FixVector3(1, 0, 0);
    static_cast<void>(MoveDistanceOnDirection(distance, direction));
}

bool BattleUnitObject::MoveDistanceOnDirection(Fix64 distance, FixVector3 direction)
{
    const FixVector3 m = direction * distance;
    const FixVector3 p = m_fixv3LogicPosition;
    for (const FixVector3& candidate :
         {p + m, p + FixVector3(m.x, Fix64::Zero, Fix64::Zero), p + FixVector3(Fix64::Zero, Fix64::Zero, m.z)})
        if (PathRequestManager::CheckWalkable(candidate)) {
            SetLogicPosition(candidate, false);
            return true;
        }
    return false;
}

} // namespace HotFix_Common

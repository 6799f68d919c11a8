#include "battle/model/skill/SkillTargetData.h"

#include "battle/core/GameData.h"
#include "battle/detail/BlockPool.h"
#include "battle/detail/LogOnce.h"
#include "battle/model/bullet/BulletObject.h"
#include "battle/model/bullet/LineBulletObject.h"
#include "battle/model/card/CardLevel.h"
#include "battle/model/card/CardLevelBulletSkin.h"
#include "battle/model/skill/HurtObject.h"
#include "battle/model/skill/SkillData.h"
#include "battle/model/skill/SkillDefinitionIds.h"
#include "battle/model/skill/SkillFix.h"
#include "battle/model/skill/SkillTargetBase.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"

#include "lockstep/FixQuaternion.h"
#include "lockstep/QuaternionUtils.h"
#include "lockstep/UnitWidthUtils.h"
#include "services/util/EngineTools.h"

#include <algorithm>
#include <string>
#include <typeinfo>

namespace HotFix_Common {

using LockStep::Fix64;
using LockStep::FixVector3;

namespace {

// The candidates list the nodes of a battle share (see getTargets), with
// room for a battle's worth of units from the start, so that neither the
// first cast nor a crowd larger than any before grows it in a frame.
std::vector<TargetObject> s_sharedCandidates = [] {
    std::vector<TargetObject> list;
    list.reserve(1024);
    return list;
}();

std::int32_t armorOf(const BattleUnitObject& unit) noexcept
{
    return unit.m_unitBase ? unit.m_unitBase->m_unitArmor : 0;
}
std::int32_t raceOf(const BattleUnitObject& unit) noexcept { return unit.m_unitBase ? unit.m_unitBase->m_unitRace : 0; }
Fix64 widthOf(const BattleUnitObject& unit) noexcept
{
    return unit.m_unitBase ? unit.m_unitBase->m_unitWidth : Fix64::Zero;
}

// The segment test of Line and of each Cross arm. The bound test passes on
// either axis alone, so a unit level with the caster but behind it (within
// reach) is taken too: a rule of the battle, kept as it is.
bool onSegment(FixVector3 s, FixVector3 e, const BattleUnitObject& unit, Fix64 explode)
{
    const FixVector3 p = unit.m_fixv3LogicPosition;
    const Fix64 w = widthOf(unit);
    const Fix64 minX = Fix64::Min(s.x, e.x);
    const Fix64 maxX = Fix64::Max(s.x, e.x);
    const Fix64 minZ = Fix64::Min(s.z, e.z);
    const Fix64 maxZ = Fix64::Max(s.z, e.z);
    const bool inBounds = (minX <= p.x + w && p.x - w <= maxX) || (minZ <= p.z + w && p.z - w <= maxZ);
    return inBounds && FixVector3::distancePoint2Line(p, s, e) <= explode + w;
}

std::string nodeName(const SkillTargetBase& row)
{
    return "skill " + std::to_string(row.ID()) + " node " + std::to_string(row.stTargetId());
}

} // namespace

void* SkillTargetData::operator new(std::size_t size) { return detail::PooledObjects<SkillTargetData>::New(size); }
void SkillTargetData::operator delete(void* p, std::size_t size) noexcept
{
    detail::PooledObjects<SkillTargetData>::Delete(p, size);
}

SkillTargetData::SkillTargetData(SkillData* skill, const SkillTargetBase* skillTarget, const LevelEffects* effects,
                                 const CardLevel* cardLevel)
    : m_skill(skill), m_skillTargetBase(skillTarget), m_fixTargetDis(skillTarget->stTargetDistance()),
      m_fixDuration(skillTarget->stDuration()), m_fixInterval(skillTarget->stInterval()),
      m_fixAttackIdx(skillTarget->stAttackIndex()), m_bulletSkin(&skillTarget->BulletSkin())
{
    if (cardLevel && cardLevel->m_levelBulletSkin) {
        const CardLevelBulletSkin& level = *cardLevel->m_levelBulletSkin;
        const Level_BulletSkin* changes = nullptr;
        if (skill->catalog() == SkillBase::kCatalogMainSkill)
            changes = level.m_mainSkillBulletSkin.get();
        else if (skill->catalog() == SkillBase::kCatalogNormalAttack)
            changes = level.m_normalSkillBulletSkin.get();
        if (changes) {
            m_ownBulletSkin = *m_bulletSkin;
            m_ownBulletSkin->Combine(changes);
            m_bulletSkin = &*m_ownBulletSkin;
        }
    }
    m_listEffects = skillTarget->stHitEffects();
    m_listAttributes = skillTarget->hitAttributes();
    if (!effects)
        return;
    bool ownEffects = false;
    for (const auto& [id, v] : *effects) {
        switch (id) {
        case SkillLevelEffectId::kTargetDistance:
            m_fixTargetDis += Fix64(v) / Fix64(GameData::g_nDistanceRatio);
            break;
        case SkillLevelEffectId::kAttackIndex:
            m_fixAttackIdx += Fix64(v);
            break;
        case SkillLevelEffectId::kDuration:
            m_fixDuration += Fix64(v);
            break;
        case SkillLevelEffectId::kInterval:
            m_fixInterval += Fix64(v);
            break;
        default: {
            // Ids 9 and 22 land here too: a node named by them gets a hit effect of that id.
            if (!ownEffects) {
                m_ownEffects.assign(m_listEffects.begin(), m_listEffects.end());
                ownEffects = true;
            }
            const auto it = std::find_if(m_ownEffects.begin(), m_ownEffects.end(),
                                         [id = id](const HitEffect& e) { return e.id() == id; });
            if (it != m_ownEffects.end())
                it->value(it->value() + Fix64(v));
            else
                m_ownEffects.emplace_back(id, Fix64(v));
            break;
        }
        }
    }
    if (ownEffects)
        m_listEffects = m_ownEffects;
}

SkillTargetData::~SkillTargetData() = default;

BattleUnitObject& SkillTargetData::caster() const noexcept { return *m_skill->m_unit; }

// ---- Timing ------------------------------------------------------------------

void SkillTargetData::start(const TargetObject* target, Player* replaceMaker)
{
    BattleUnitObject& unit = caster();
    // A magic unit keeps the targets it was placed on.
    if (unit.m_type != CardType::Magic) {
        getTargets(m_listLockedTargets);
        if (!m_listLockedTargets.empty())
            unit.SetLockedAttackUnit(m_listLockedTargets.front().m_target);
    }
    m_nHurtIndex = 0;
    if (m_fixAttackIdx == Fix64::Zero) {
        SkillFix::doAction(*this, target, replaceMaker);
        return;
    }
    for (const Fix64 offset : m_skillTargetBase->stHitIndex())
        m_listHurt.push_back(m_fixAttackIdx + offset);
}

bool SkillTargetData::tick(Fix64 time)
{
    if (m_listHurt.empty() || m_listHurt.front() > time)
        return false;
    // Taken off before the action: the action may stop the skill, which
    // clears this list.
    m_listHurt.erase(m_listHurt.begin());
    SkillFix::doAction(*this, nullptr, nullptr);
    return true;
}

void SkillTargetData::LateHurtTime(Fix64 dt)
{
    for (Fix64& t : m_listHurt)
        t += dt;
}

void SkillTargetData::Destroy()
{
    // Every bullet of the node is finished and its view handed back; one
    // still listed takes its last step in the next bullet pass, where it may
    // still land, and then leaves the list.
    for (const auto& bullet : m_cacheBullets)
        bullet->Clear();
    m_cacheBullets.clear();
    for (const auto& child : m_listChildren)
        child->Destroy();
}

void SkillTargetData::AddChildTarget(std::unique_ptr<SkillTargetData> child)
{
    m_listChildren.push_back(std::move(child));
}

SkillTargetData* SkillTargetData::GetSkillTargetDataInChildById(std::int32_t id) const noexcept
{
    for (const auto& child : m_listChildren) {
        if (child->m_skillTargetBase->stTargetId() == id)
            return child.get();
        if (SkillTargetData* found = child->GetSkillTargetDataInChildById(id))
            return found;
    }
    return nullptr;
}

// ---- Selection -----------------------------------------------------------------

Fix64 SkillTargetData::AttackDistance() const noexcept
{
    switch (m_skillTargetBase->targetPos()) {
    case TargetPosType::Line:
    case TargetPosType::Fan:
    case TargetPosType::Circle:
        return m_fixTargetDis;
    default:
        return m_skill->m_fixAttackDistance;
    }
}

TargetFilter SkillTargetData::Filter() const noexcept
{
    TargetFilter f;
    f.m_stTarget = m_skillTargetBase->target();
    f.m_stTargetArmor = m_skillTargetBase->stTargetArmor();
    f.m_stTargetRace = m_skillTargetBase->stTargetRace();
    return f;
}

void SkillTargetData::getTargets(detail::PoolList<TargetObject>& out)
{
    out.clear();
    BattleUnitObject& unit = caster();
    const SkillTargetBase& row = *m_skillTargetBase;
    const TargetPosType shape = row.targetPos();
    Fix64 d = m_skill->m_fixAttackDistance;
    if ((shape == TargetPosType::Line || shape == TargetPosType::Fan || shape == TargetPosType::Circle) &&
        m_fixTargetDis != Fix64::Zero)
        d = m_fixTargetDis;

    // A scratch list, never the caller's: Cross takes entries out of it as
    // its arms claim them. The shapes write straight into `out`. The nodes
    // of a battle ask one at a time and share one list, so a new unit's
    // first cast grows none; a query reached from inside one (none is today)
    // would use the node's own.
    static bool s_sharedInUse = false;
    const bool shared = !s_sharedInUse;
    std::vector<TargetObject>& candidates = shared ? s_sharedCandidates : m_listCandidates;
    struct Release {
        bool held;
        ~Release()
        {
            if (held) {
                s_sharedCandidates.clear();
                s_sharedInUse = false;
            }
        }
    } release{shared};
    s_sharedInUse = true;
    GameData::g_troopManager->getTargetInSkillRange(unit, Filter(), d, candidates);
    const FixVector3 s = unit.m_fixv3LogicPosition;
    const Fix64 explode = row.stTargetExplode();

    switch (shape) {
    case TargetPosType::Single: {
        const bool skipInvisible = row.target() == TargetType::Enemy;
        const TargetObject* best = nullptr;
        for (const TargetObject& c : candidates) {
            if (!c.m_target || (skipInvisible && c.m_target->checkStatus(Status::Invisible)))
                continue;
            // Strictly nearer only: on equal distances the earlier candidate wins.
            if (!best || c.m_distance < best->m_distance)
                best = &c;
        }
        if (best)
            out.emplace_back(best->m_target, best->m_distance);
        break;
    }
    case TargetPosType::Line: {
        BattleUnitObject* aim = m_skill->m_startTarget;
        if (!aim) {
            // The definitions give this shape to skills cast at a unit; without
            // one there is no direction to draw the line in.
            const std::string line = "SkillTargetData: Line of " + nodeName(row) + " has no start target; no targets";
            detail::LogOnce::Warning(line, line);
            break;
        }
        const FixVector3 u = (aim->m_fixv3LogicPosition - s).GetNormalized();
        const FixVector3 e = s + u * d;
        for (const TargetObject& c : candidates)
            if (c.m_target && onSegment(s, e, *c.m_target, explode))
                out.push_back(c);
        break;
    }
    case TargetPosType::Fan: {
        BattleUnitObject* locked = unit.m_lockedAttackUnit;
        if (!locked) {
            const std::string line = "SkillTargetData: Fan of " + nodeName(row) + " has no locked unit; no targets";
            detail::LogOnce::Warning(line, line);
            break;
        }
        const Fix64 c = UnitWidthUtils::PolarCoordinate(s, locked->m_fixv3LogicPosition).y;
        const Fix64 lo = c - explode;
        const Fix64 hi = c + explode;
        const Fix64 full(360);
        for (const TargetObject& t : candidates) {
            if (!t.m_target)
                continue;
            const Fix64 a = UnitWidthUtils::PolarCoordinate(s, t.m_target->m_fixv3LogicPosition).y;
            const bool inside = (lo <= a && a <= hi) || (lo < Fix64::Zero && a - full >= lo) ||
                (lo >= Fix64::Zero && hi > full && a + full <= hi);
            if (inside)
                out.push_back(t);
        }
        break;
    }
    case TargetPosType::Cross: {
        for (std::int32_t k = 0; k < 4; ++k) {
            const FixVector3 dir = QuaternionUtils::AngleAxisByUp(Fix64(90 * k)) * unit.m_v3CurrentFaceDirection;
            const FixVector3 e = s + dir * d;
            // From the last to the first, taking each claimed unit out, so no
            // unit is taken by two arms.
            for (std::size_t i = candidates.size(); i-- > 0;) {
                if (candidates[i].m_target && onSegment(s, e, *candidates[i].m_target, explode)) {
                    out.push_back(candidates[i]);
                    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
                }
            }
        }
        break;
    }
    case TargetPosType::Circle:
    default:
        out.assign(candidates.begin(), candidates.end());
        break;
    }

    // The effective filters, in place and in order.
    const std::int32_t effectiveRace = row.stEffectiveRace();
    const std::int32_t effectiveArmor = row.stEffectiveArmor();
    std::erase_if(out, [&](const TargetObject& t) {
        const std::int32_t armor = t.m_target ? armorOf(*t.m_target) : 0;
        const std::int32_t race = t.m_target ? raceOf(*t.m_target) : 0;
        const bool raceOk = effectiveRace == 0 || effectiveRace == race;
        const bool armorOk = effectiveArmor == 0 || (armor != 0 && (armor & effectiveArmor) == armor);
        return !(raceOk && armorOk);
    });
}

bool SkillTargetData::checkTargetArmor(std::int32_t armor) const noexcept
{
    return CheckTargetArmor(armor, m_skillTargetBase->stTargetArmor());
}

bool SkillTargetData::checkRace(std::int32_t race) const noexcept
{
    const std::int32_t mine = m_skillTargetBase->stTargetRace();
    return mine == 0 || mine == race;
}

bool SkillTargetData::CheckTargetArmor(std::int32_t armor, std::int32_t skillTargetArmor) noexcept
{
    if (armor == 0)
        return false;
    return skillTargetArmor == 0 || (armor & skillTargetArmor) == armor;
}

bool SkillTargetData::CheckRace(std::int32_t race, std::int32_t skillTargetRace) noexcept
{
    return race == skillTargetRace || skillTargetRace == 0;
}

bool SkillTargetData::checkEffectiveArmor(std::int32_t armor) const noexcept
{
    return CheckTargetArmor(armor, m_skillTargetBase->stEffectiveArmor());
}

void SkillTargetData::DoChildAction(const TargetObject* target, SkillTargetData& parentTargetData)
{
    BattleUnitObject& unit = caster();
    const bool parentSingle = parentTargetData.m_skillTargetBase->targetPos() == TargetPosType::Single;
    // By index: the children never change, but an action may reach far.
    for (std::size_t i = 0; i < m_listChildren.size(); ++i) {
        SkillTargetData& child = *m_listChildren[i];
        const SkillTargetBase& row = *child.m_skillTargetBase;
        const bool hasTarget = target && target->m_target;
        if (!hasTarget && row.stForceOnParent())
            continue;
        switch (row.target()) {
        case TargetType::Self: {
            const TargetObject self(&unit, &unit);
            SkillFix::doAction(child, &self, nullptr);
            break;
        }
        case TargetType::Enemy:
            // A Single parent's unit is no target for a shaped child: it selects its own.
            if (parentSingle && row.targetPos() != TargetPosType::Single)
                SkillFix::doAction(child, nullptr, nullptr);
            else
                SkillFix::doAction(child, hasTarget ? target : nullptr, nullptr);
            break;
        case TargetType::All: {
            if (!hasTarget)
                break;
            const std::int32_t armor = armorOf(*target->m_target);
            if (armor == 0 || (row.stTargetArmor() != 0 && (armor & row.stTargetArmor()) != armor))
                break;
            SkillFix::doAction(child, target, nullptr);
            break;
        }
        case TargetType::Friend:
        default:
            SkillFix::doAction(child, hasTarget ? target : nullptr, nullptr);
            break;
        }
    }
}

void SkillTargetData::doAction(const TargetObject* targetObject, Player* replaceMaker)
{
    SkillFix::doAction(*this, targetObject, replaceMaker);
}

HurtObject SkillTargetData::makeHurtObject(std::span<const HitEffect> effects, BattleUnitObject* target)
{
    return SkillFix::makeHurtObject(*this, effects, target);
}

// ---- Bullet cache --------------------------------------------------------------

BulletObject* SkillTargetData::GetFreeBullet() const noexcept
{
    for (const auto& b : m_cacheBullets) {
        const BulletObject& bullet = *b;
        if (bullet.m_bKilled && typeid(bullet) == typeid(BulletObject))
            return b.get();
    }
    return nullptr;
}

LineBulletObject* SkillTargetData::GetFreeLineBullet() const noexcept
{
    for (const auto& b : m_cacheBullets) {
        const BulletObject& bullet = *b;
        if (bullet.m_bKilled && typeid(bullet) == typeid(LineBulletObject))
            return static_cast<LineBulletObject*>(b.get());
    }
    return nullptr;
}

void SkillTargetData::CacheBullet(std::shared_ptr<BulletObject> bo) { m_cacheBullets.push_back(std::move(bo)); }

void SkillTargetData::DebugInfo() const
{
    EngineTools::Log("skillTarget: " + std::to_string(m_skillTargetBase->ID()) + ", " +
                     std::to_string(m_skillTargetBase->stTargetId()) + ", " +
                     std::to_string(m_skillTargetBase->stParentId()));
    for (const auto& child : m_listChildren) {
        EngineTools::Log("child: ------");
        child->DebugInfo();
    }
}

} // namespace HotFix_Common

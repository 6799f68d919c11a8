// sim-float: skill time for the view controller, hit-skin render scale, scatter radii from the table ratio, 0.707 diagonal, view arguments
// The unit-changing effects of SkillFix: effect 27 (movement), 29 (copy or
// transformation), 31 (change of side) and skill 138's conversion. They move
// units, make units and hand units to other players while the executor walks
// its lists; the executor walks by index over lists these never change.

#include "battle/core/GameData.h"
#include "battle/core/MapPath.h"
#include "battle/model/buff/Buff.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardLevelEffect.h"
#include "battle/model/nav/PathRequestManager.h"
#include "battle/model/player/Player.h"
#include "battle/model/skill/SkillData.h"
#include "battle/model/skill/SkillDefinitionIds.h"
#include "battle/model/skill/SkillFix.h"
#include "battle/model/skill/SkillTargetBase.h"
#include "battle/model/skill/SkillTargetData.h"
#include "battle/model/skill/TargetObject.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitArsenalTower.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitCreateParams.h"
#include "battle/view/UnitController.h"

#include "lockstep/SRandom.h"
#include "services/assets/ABManager.h"

#include <array>

namespace HotFix_Common {

using LockStep::Fix64;
using LockStep::FixVector3;

namespace {

// The helpers answer 0 without a unit base; id 0 then matches none of the special units named in
// UnitId.
std::int32_t idOf(const BattleUnitObject& u) noexcept { return u.m_unitBase ? u.m_unitBase->m_id : 0; }
Fix64 bodyWidthOf(const BattleUnitObject& u) noexcept
{
    return u.m_unitBase ? u.m_unitBase->m_unitBodyWidth : Fix64::Zero;
}
Fix64 widthOf(const BattleUnitObject& u) noexcept { return u.m_unitBase ? u.m_unitBase->m_unitWidth : Fix64::Zero; }

// A target moved by an effect: stop its skill, record the position as the
// last one too (no slide on screen), and drop its path. A hero's render
// position would follow too; the hero of this model keeps none of its own.
void placeTarget(BattleUnitObject& target, FixVector3 position)
{
    target.SetLogicPosition(position, true);
    target.recordLastPos();
    target.ClearPath();
}

// Throws the target onto one of eight points of a ring around it, trying rings of 800, 600 and 400
// table units from the outside in. A smaller ring is used only when the larger has no walkable
// point. If all three fail the target is left alone, with its skill and path untouched.
void scatter(BattleUnitObject& target)
{
    // Float divisions of the table distances, truncated: R raw 43690, S raw 10922.
    const Fix64 radius(800.0f / static_cast<float>(GameData::g_nDistanceRatio));
    const Fix64 step(200.0f / static_cast<float>(GameData::g_nDistanceRatio));
    const FixVector3 p = target.m_fixv3LogicPosition;
    for (std::int32_t ring = 0; ring < 3; ++ring) {
        const Fix64 r = radius - step * ring;
        // The diagonal points use 0.707 of the radius on both axes, so they lie on the same ring
        // as the straight ones.
        const Fix64 q = r * 0.707;
        const std::array<FixVector3, 8> points{
            p + FixVector3(r, Fix64::Zero, Fix64::Zero), p + FixVector3(-r, Fix64::Zero, Fix64::Zero),
            p + FixVector3(Fix64::Zero, Fix64::Zero, r), p + FixVector3(Fix64::Zero, Fix64::Zero, -r),
            p + FixVector3(q, Fix64::Zero, q),           p + FixVector3(q, Fix64::Zero, -q),
            p + FixVector3(-q, Fix64::Zero, -q),         p + FixVector3(-q, Fix64::Zero, q),
        };
        std::vector<FixVector3> walkable;
        // Only the point itself is tested, not the way to it: a unit may be
        // thrown past a wall's corner. A rule of the battle, kept as it is.
        for (const FixVector3& point : points)
            if (PathRequestManager::CheckWalkable(point))
                walkable.push_back(point);
        if (walkable.empty())
            continue;
        // The index is used unchecked, so the range must leave out its upper bound. The draw
        // depends on the order of the points, which must stay the same for every client, and none
        // is made for a ring without walkable points.
        const auto index = LockStep::SRandom::Range(0, static_cast<std::int32_t>(walkable.size()));
        placeTarget(target, walkable[static_cast<std::size_t>(index)]);
        return;
    }
}

} // namespace

// The effect's value chooses the kind and must match exactly; values other than 1 to 4 do nothing.
void SkillFix::Movement(SkillTargetData& node, const HitEffect& effect, BattleUnitObject& target)
{
    BattleUnitObject& caster = *node.Skill()->m_unit;
    const Fix64 kind = effect.value();
    if (kind == Fix64(1)) {
        // Moving the caster inside its running skill ends that run.
        caster.SetLogicPosition(target.m_fixv3LogicPosition, true);
        caster.ClearPath();
    } else if (kind == Fix64(2)) {
        // The gap between the two bodies: at distance 10 with body widths 1 and 2 it is 7, and
        // moving that far brings the bodies into contact.
        const Fix64 d = FixVector3::Distance(caster.m_fixv3LogicPosition, target.m_fixv3LogicPosition) -
            bodyWidthOf(caster) - bodyWidthOf(target);
        const CardType targetType = target.m_unitBase ? target.m_unitBase->m_unitType : CardType::None;
        // Buildings and arsenal towers stay where they are, so the caster closes the gap; any
        // other target is drawn to the caster instead.
        if (targetType == CardType::Building || targetType == CardType::ArsenalTower) {
            const FixVector3 dir = (target.m_fixv3LogicPosition - caster.m_fixv3LogicPosition).GetNormalized();
            const FixVector3 to = caster.GetNextPosition(d, caster.m_fixv3LogicPosition, dir, true);
            caster.SetLogicPosition(to, true);
            caster.ClearPath();
        } else {
            // The direction is turned round here, from the target towards the caster.
            const FixVector3 dir = (caster.m_fixv3LogicPosition - target.m_fixv3LogicPosition).GetNormalized();
            FixVector3 to = target.GetNextPosition(d, target.m_fixv3LogicPosition, dir, false);
            // Infinity means that no position was found; the target then lands on the caster's own
            // position.
            if (to == FixVector3::Infinity)
                to = caster.m_fixv3LogicPosition;
            placeTarget(target, to);
        }
    } else if (kind == Fix64(3)) {
        scatter(target);
    } else if (kind == Fix64(4)) {
        // Shown on screen only; the target is not moved.
        if (target.m_viewController)
            target.m_viewController->ShowKnockOff();
    }
}

// Makes one unit with the target's id for the caster's player. HP and place depend on the caster's
// id, then buffs and, for a transformation, the tower membership are passed on. False lets the
// node go on with its next effect and does not tell whether a unit was made.
bool SkillFix::CopyOrTransform(SkillTargetData& node, const HitEffect& effect, BattleUnitObject& target)
{
    if (target.m_type != CardType::Soldier && target.m_type != CardType::Building && target.m_type != CardType::Hero)
        return false;
    BattleUnitObject& caster = *node.Skill()->m_unit;
    const std::int32_t casterId = idOf(caster);
    const std::int32_t targetId = idOf(target);
    // These pairs stop the node's whole action, whereas a target of the wrong type above only
    // skips this effect.
    if ((casterId == UnitId::kTransformer && targetId == UnitId::kTransformer) || targetId == UnitId::kUncopyable)
        return true;

    UnitCreateParams ucp(targetId, CardType::None);
    ucp.BaseDuration = caster.m_fixBaseDuration;
    ucp.ActuallyDuration = Fix64::Zero;
    ucp.Duration = Fix64::Zero;
    ucp.maxHp = Fix64::Zero;
    ucp.hp = Fix64::Zero;
    // Base and w together set where the unit appears: at the caster with no offset, unless a case
    // below moves it beside the target.
    FixVector3 base = caster.m_fixv3LogicPosition;
    Fix64 w;
    switch (casterId) {
    case UnitId::kTransformer:
        ucp.maxHp = target.m_fixOrignalHp;
        // The smaller of the two values: a caster with 300 HP turning into a unit of 200 starts
        // with 200, one with 120 keeps 120.
        ucp.hp = caster.m_fixHp > target.m_fixOrignalHp ? target.m_fixOrignalHp : caster.m_fixHp;
        ucp.UnitCreateType = UnitCreateType::Transform;
        ucp.DelayToAttack = 20;
        break;
    case UnitId::kCopyByHurt: {
        // Taken before doHurt, which may change the target's HP. With 200 HP and a value of 25 the
        // amount is 50, used for both the hurt and the new unit's HP.
        const Fix64 amount = target.m_fixHp * effect.value() / 100;
        HurtObject hurt;
        hurt.Damage(amount);
        hurt.SkillTarget(&node);
        hurt.Target(&target);
        target.doHurt(hurt);
        ucp.hp = amount;
        base = target.m_fixv3LogicPosition;
        w = widthOf(target);
        break;
    }
    case UnitId::kCopyByValue:
        // The maximum comes from the target's definition, not from its present HP, while the
        // starting HP is the effect's value.
        ucp.maxHp = Fix64(target.m_unitBase ? target.m_unitBase->m_unitHp : 0);
        ucp.hp = effect.value();
        base = target.m_fixv3LogicPosition;
        w = widthOf(target);
        break;
    default:
        break;
    }
    // The fallback when none of the four corners is walkable; it is used without a check of its
    // own.
    ucp.position = FixVector3(base.x, Fix64::Zero, base.z);
    // The corners are tried in a fixed order without a random draw. Base (10, 10) and width 2 give
    // (12, 12), (8, 8), (12, 8) and (8, 12). With w at 0 all four are the base itself.
    const std::array<FixVector3, 4> tries{
        FixVector3(base.x + w, Fix64::Zero, base.z + w), FixVector3(base.x - w, Fix64::Zero, base.z - w),
        FixVector3(base.x + w, Fix64::Zero, base.z - w), FixVector3(base.x - w, Fix64::Zero, base.z + w)};
    for (const FixVector3& p : tries)
        if (PathRequestManager::CheckWalkable(p)) {
            ucp.position = p;
            break;
        }
    // The new unit belongs to the caster's player, so the caster's map path comes first, as a
    // clone of its own; the target's is used only when the caster has none.
    if (caster.m_mapPath)
        ucp.mapPath = caster.m_mapPath->Clone();
    else if (target.m_mapPath)
        ucp.mapPath = target.m_mapPath;
    ucp.moveToEmenyHero = target.m_bMoveToEmenyHero;

    if (!caster.m_player)
        return false;
    // The card level and its effects come from the target, the unit being copied, and the effects
    // are cloned so that the two units do not share them.
    const auto made = caster.m_player->createUnit(
        ucp, 1, target.m_cardLevelEffect ? target.m_cardLevelEffect->Clone() : nullptr, target.m_cardLevel, 0);
    // The steps below need exactly one new unit; otherwise they are left out and the node goes on.
    if (made.size() != 1)
        return false;
    BattleUnitObject& u = *made.front();
    // Snapshots of the live buffs: giving u a buff changes only u's list.
    std::vector<SkillTargetData*> buffs;
    // The caster's buffs come first, then the target's, and buffs that have ended are left behind.
    for (const BattleUnitObject* from : {&caster, &target})
        for (const auto& b : from->m_listBuff)
            if (!b->m_bIsEnd)
                buffs.push_back(b->m_skillTarget);
    for (SkillTargetData* b : buffs)
        u.addBuff(*b);
    // Both copying casters also give the new unit the first node of their own main attack as a
    // buff.
    if (casterId == UnitId::kCopyByValue || casterId == UnitId::kCopyByHurt) {
        if (SkillData* main = caster.getMainAttackSkill())
            if (SkillTargetData* first = main->getMainTarget())
                u.addBuff(*first);
    } else if (casterId == UnitId::kTransformer) {
        if (SkillTargetData* keep = node.GetSkillTargetDataInChildById(4))
            u.addBuff(*keep);
        // The new unit takes the caster's place in a tower that still stands: it is linked to the
        // tower, the caster leaves the tower's list and the new unit enters it.
        if (caster.m_beckonUnit && !caster.m_beckonUnit->m_bKilled)
            if (auto* tower = dynamic_cast<UnitArsenalTower*>(caster.m_beckonUnit)) {
                u.m_beckonUnit = tower;
                tower->RemoveUnit(&caster);
                tower->AddUnit(&u);
            }
    }
    // Display only: without a view controller nothing is shown and the battle's result is the
    // same.
    if (caster.m_viewController)
        caster.m_viewController->ShowCachedAnimation(
            ABManager::AniBullets, casterId == UnitId::kCopyByValue ? "copy1" : "copy2",
            u.m_fixv3LogicPosition.ToVector3<Engine::Vector3>(), "die1", 1.0f, true, 1.0f);
    return false;
}

// Hands the target to the caster's player. The two flags of SetPlayer are never both set here: the
// last is for the one unit id with its own rule, the middle one for units whose main attack starts
// with a halo node.
void SkillFix::ChangeSide(SkillTargetData& node, BattleUnitObject& target)
{
    BattleUnitObject& caster = *node.Skill()->m_unit;
    if (idOf(target) == UnitId::kSideChangeEnters) {
        target.SetPlayer(caster.m_player, false, true);
    } else {
        // Stays false for a unit without a main attack or without a node in it.
        bool changeEnter = false;
        if (SkillData* main = target.getMainAttackSkill())
            if (SkillTargetData* first = main->getMainTarget())
                changeEnter = first->skillTargetBase().catalog() == SkillTargetCatalog::Halo;
        target.SetPlayer(caster.m_player, changeEnter, false);
    }
    // The target then follows a clone of the caster's map path, and its old route is dropped
    // because it was found for the former one. If the caster has no map path, the target keeps
    // both.
    if (caster.m_mapPath) {
        target.m_mapPath = caster.m_mapPath->Clone();
        target.ClearPath();
    }
}

// Walks the targets itself, so for this skill doAction neither shows hit skins nor applies effects
// one by one; made units and children still follow afterwards.
void SkillFix::Conversion(SkillTargetData& node, std::span<const TargetObject> targets)
{
    bool marked = false;
    // Only the presence of the mark counts, not its value or its place in the list.
    for (const HitEffect& e : node.Effects())
        marked = marked || e.id() == EffectId::kConversionMark;
    if (!marked)
        return;
    BattleUnitObject& caster = *node.Skill()->m_unit;
    SkillData* main = caster.getMainAttackSkill();
    // Looked up once, since it belongs to the caster and is the same for each converted unit.
    // Without a main attack the units change sides without a buff.
    SkillTargetData* buff = main ? main->getMainTarget() : nullptr;
    for (const TargetObject& t : targets) {
        BattleUnitObject* unit = t.m_target;
        if (!unit || !unit->m_unitBase || unit->m_unitBase->m_unitType != CardType::Soldier)
            continue;
        const auto& card = unit->m_unitBase->m_cardBase;
        // The limit is inclusive: a card costing 2 energy is converted, one costing 3 is not.
        // Units without a card are left alone.
        if (!card || card->m_nCardEnergy > 2)
            continue;
        // Given before the change of side, so the unit still belongs to its former player when the
        // buff arrives.
        if (buff)
            unit->addBuff(*buff);
        unit->SetPlayer(caster.m_player, false, false);
        // A converted soldier no longer counts among the units of the tower it came from.
        if (unit->m_beckonUnit)
            if (auto* tower = dynamic_cast<UnitArsenalTower*>(unit->m_beckonUnit))
                tower->RemoveUnit(unit);
        if (unit->m_mapPath) {
            // Unlike ChangeSide, the unit keeps its own map path and has it inverted for its new
            // side. The route already found led the old way, so it is dropped.
            unit->m_mapPath->Invert();
            unit->ClearPath();
        }
    }
}

} // namespace HotFix_Common

/*
 * Runs one action of a node from start to end: doAction settles a target list, then either hands
 * it to a bullet with a ready hurt object and stops, or applies the node to each target in list
 * order, makes units and cards, and last runs the children on what is left in the list. Damage is
 * worked out in makeHurtObject for both ways. Actions can start further actions, so each one works
 * on a list of its own, borrowed by depth. Random draws come from the shared SRandom, so the order
 * of steps and of list entries is part of the battle's result.
 */
#include "battle/model/skill/SkillFix.h"

#include "battle/core/GameData.h"
#include "battle/detail/BlockPool.h"
#include "battle/model/ai/AIAgainstCard.h"
#include "battle/model/bullet/BulletFactory.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardData.h"
#include "battle/model/nav/PathRequestManager.h"
#include "battle/model/player/Player.h"
#include "battle/model/skill/SkillData.h"
#include "battle/model/skill/SkillDefinitionIds.h"
#include "battle/model/skill/SkillTargetBase.h"
#include "battle/model/skill/SkillTargetData.h"
#include "battle/model/skill/TargetObject.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitArsenalTower.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitCreateParams.h"
#include "battle/model/unit/UnitTreasure.h"
#include "battle/view/UnitController.h"

#include "NetPacket.pb.h"
#include "lockstep/SRandom.h"
#include "lockstep/UnitWidthUtils.h"
#include "services/util/EngineTools.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>

namespace HotFix_Common {

using LockStep::Fix64;
using LockStep::FixVector3;
using LockStep::SRandom;

namespace {

// These three helpers answer 0 or None for a unit without a unit base, so callers can compare
// without a check of their own. In doAction an armour of 0 then rejects an aimed target.
std::int32_t armorOf(const BattleUnitObject& u) noexcept { return u.m_unitBase ? u.m_unitBase->m_unitArmor : 0; }
std::int32_t raceOf(const BattleUnitObject& u) noexcept { return u.m_unitBase ? u.m_unitBase->m_unitRace : 0; }
CardType unitTypeOf(const BattleUnitObject& u) noexcept
{
    return u.m_unitBase ? u.m_unitBase->m_unitType : CardType::None;
}

// Keeps, in order, the locked targets of a soldier's normal attack still within reach.
void keepInReach(const SkillTargetData& node, const BattleUnitObject& caster, detail::PoolList<TargetObject>& locked)
{
    const SkillTargetBase& row = node.skillTargetBase();
    // The slack allowed beyond the attack distance: the row's own distance for a circle, otherwise
    // the caster's extra attack distance. The caster must have a unit base here, which the call in
    // doAction ensures.
    const Fix64 extra =
        row.targetPos() == TargetPosType::Circle ? row.stTargetDistance() : caster.m_unitBase->m_unitExtraAtkDistance;
    std::erase_if(locked, [&](const TargetObject& t) {
        // Entries whose unit is gone leave the list as well.
        if (!t.m_target)
            return true;
        const auto polar =
            UnitWidthUtils::PolarCoordinate(caster.m_fixv3LogicPosition, t.m_target->m_fixv3LogicPosition);
        const Fix64 width = t.m_target->m_unitBase ? t.m_target->m_unitBase->m_unitWidth : Fix64::Zero;
        // The gap left after the caster's reach and the target's scaled width. With distance 10,
        // reach 6, width 1 and scale 1 it is 3: the target stays for an extra of 3 and is dropped
        // for an extra of 2.
        const Fix64 edge =
            polar.x - caster.m_fixAttackDistance - width * UnitWidthUtils::WidthScale(polar, unitTypeOf(*t.m_target));
        return edge > extra;
    });
}

// The ids that make doAction build a hurt object. They must match the ids summed in
// makeHurtObject: one missing here would be stored on the target as a lasting effect instead of
// counting as an amount.
bool isAmountId(std::int32_t id) noexcept
{
    return id == EffectId::kFlatHurt || id == EffectId::kDefinitionHpPercent || id == EffectId::kCurrentHpPercent ||
        id == EffectId::kFlatHurt2;
}

void energyEffect(const HitEffect& effect, BattleUnitObject& caster, Player* replaceMaker)
{
    // The cast drops the fraction, so a value of 0.5 also counts as 0 and takes the fallback
    // below.
    std::int32_t amount = static_cast<std::int32_t>(effect.value());
    if (amount == 0) {
        // An amount of 0 means the energy is decided now: a treasure with a set opening energy
        // gives that, any other caster draws at random. The draw comes before the player is
        // checked, so the random sequence moves on even when nobody receives the energy.
        const auto* treasure = dynamic_cast<const UnitTreasure*>(&caster);
        if (treasure && treasure->m_nOpenAddEnergy > 0)
            amount = treasure->m_nOpenAddEnergy;
        else
            amount = SRandom::Range(1, 6);
    }
    // Only the player an action runs for gets energy; later hits, children and
    // bullets have none, and then the energy goes nowhere.
    if (replaceMaker)
        replaceMaker->addEnergy(amount, true);
}

void makeUnits(SkillTargetData& node, BattleUnitObject& caster, detail::PoolList<TargetObject>& targets,
               Player* replaceMaker)
{
    const std::int32_t skillId = node.Skill()->skillId();
    for (const MakeUnitBase& make : node.skillTargetBase().stMakeUnits()) {
        switch (make.Type()) {
        case MakeUnitBase::MakeUnitType::ToUnits: {
            if (targets.empty() || !caster.m_player)
                break;
            UnitCreateParams ucp(make.UnitId(), CardType::None);
            ucp.maker = &caster;
            if (skillId == SkillId::kMakeOnRandomTargets || skillId == SkillId::kMakeFacingRandomTargets) {
                // A negative amount counts as 0, and no more units are made than there are
                // targets, because each draw uses one up.
                const std::size_t n = std::min(static_cast<std::size_t>(std::max(make.Amount(), 0)), targets.size());
                for (std::size_t k = 0; k < n; ++k) {
                    const auto i = static_cast<std::size_t>(SRandom::Next(static_cast<std::int32_t>(targets.size())));
                    const TargetObject picked = targets[i];
                    // Taking the pick out keeps a target from being drawn twice, and it also
                    // shortens the caller's list, so the node's children later run only on the
                    // targets not picked. Erasing keeps the order of the rest, on which the next
                    // draw depends. The entry was copied first because the erase shifts the list.
                    targets.erase(targets.begin() + static_cast<std::ptrdiff_t>(i));
                    // An entry without a unit still costs one draw, so fewer units than asked for
                    // may be made.
                    if (!picked.m_target)
                        continue;
                    if (skillId == SkillId::kMakeOnRandomTargets) {
                        ucp.position = picked.m_target->m_fixv3LogicPosition;
                        ucp.direction = FixVector3::Infinity;
                    } else {
                        ucp.position = caster.m_fixv3LogicPosition;
                        ucp.direction =
                            (picked.m_target->m_fixv3LogicPosition - caster.m_fixv3LogicPosition).GetNormalized();
                    }
                    caster.m_player->createUnit(ucp, 1, caster.getMakeUnitEffects(), nullptr, 0);
                }
                break;
            }
            // Outside the two random skills only the first target matters, and the full amount is
            // made in one call at one position.
            BattleUnitObject* first = targets.front().m_target;
            if (!first)
                break;
            if (skillId == SkillId::kMakeAtTargetForTower) {
                ucp.position = first->m_fixv3LogicPosition;
            } else {
                const Fix64 body = first->m_unitBase ? first->m_unitBase->m_unitBodyWidth : Fix64::Zero;
                ucp.position = PathRequestManager::GetNewPosition(first->m_fixv3LogicPosition,
                                                                  first->m_v3CurrentFaceDirection, body);
            }
            const auto made = caster.m_player->createUnit(ucp, make.Amount(), caster.getMakeUnitEffects(), nullptr, 0);
            // The tower is the one the caster itself belongs to; without one the units are still
            // made but join nothing.
            if (skillId == SkillId::kMakeAtTargetForTower && caster.m_beckonUnit)
                if (auto* tower = dynamic_cast<UnitArsenalTower*>(caster.m_beckonUnit))
                    for (const auto& u : made)
                        tower->AddUnit(u.get());
            break;
        }
        case MakeUnitBase::MakeUnitType::ToDecks:
            if (caster.m_player)
                caster.m_player->addCardToDecks(make.UnitId(), make.Amount(), 0, make.Level(), false);
            break;
        case MakeUnitBase::MakeUnitType::ToDecksRandom: {
            // The player the action runs for comes before the caster's own, unlike ToDecks above,
            // which goes by the caster's player alone.
            Player* player = replaceMaker ? replaceMaker : caster.m_player;
            if (!player)
                break;
            const auto card = player->GetRandomCard(static_cast<std::int32_t>(make.Race()),
                                                    static_cast<std::int32_t>(make.CardType()));
            if (!card) {
                EngineTools::Log("card is null");
                break;
            }
            player->addCardToDecks(card->m_nCardId, make.Amount(), 1, make.Level(), true);
            break;
        }
        case MakeUnitBase::MakeUnitType::ToUnitsRandom: {
            Player* player = replaceMaker ? replaceMaker : caster.m_player;
            if (!player)
                break;
            const auto card = player->GetRandomCardData();
            if (!card)
                break;
            UnitCreateParams ucp(card->m_cardBase->m_nCardId, CardType::None);
            ucp.position = caster.m_fixv3LogicPosition;
            ucp.UnitCreateType = UnitCreateType::Treasure;
            const std::shared_ptr<BattleUnitObject> placed = player->PlaceCardDataToBattle(
                *card, ucp, nullptr, static_cast<std::int32_t>(UnitCreateType::Treasure), 4);
            // Only units placed by a treasure in a single-player room are noted, and only for the
            // player the action runs for. The list takes a plain pointer and does not keep the
            // unit alive.
            if (placed && unitTypeOf(caster) == CardType::Treasure &&
                GameData::g_GameType.load() == Packet::RoomType::ROOM_SINGLE && replaceMaker)
                replaceMaker->m_listPickFromBox.push_back(placed.get());
            break;
        }
        default:
            break;
        }
    }
}

// Lends one action its target list from a stack of lists shared by every
// node, one per depth of actions started inside actions, and takes it back
// with its capacity when the action ends. A new unit's first action so finds
// a list already grown; only an action deeper than any before adds one. The
// lists and the stack take recycled blocks, so a list growing past its
// largest or a new depth gives the old block back instead of asking the heap.
class LentTargets {
public:
    // The list is moved out of the stack and held by value. A nested action may grow the stack and
    // move its slots, and references from list() must stay good through that.
    LentTargets() : m_list(Take()) {}
    // Lending is strictly last in, first out. The outer action holds slot 0 with depth 1, a nested
    // one slot 1 with depth 2; when the nested one ends, depth falls to 1 and its list returns to
    // slot 1. The destructor covers the early returns of doAction too.
    ~LentTargets() { Lists()[--Depth()] = std::move(m_list); }
    LentTargets(const LentTargets&) = delete;
    LentTargets& operator=(const LentTargets&) = delete;

    [[nodiscard]] detail::PoolList<TargetObject>& list() noexcept { return m_list; }

private:
    static detail::PoolList<detail::PoolList<TargetObject>>& Lists() noexcept
    {
        static detail::PoolList<detail::PoolList<TargetObject>> lists;
        return lists;
    }
    static std::size_t& Depth() noexcept
    {
        static std::size_t depth = 0;
        return depth;
    }
    static detail::PoolList<TargetObject> Take()
    {
        detail::PoolList<detail::PoolList<TargetObject>>& lists = Lists();
        // Depth counts the lists now lent, so it equals the stack's size only when all of them are
        // out.
        if (Depth() == lists.size())
            lists.emplace_back();
        detail::PoolList<TargetObject> list = std::move(lists[Depth()++]);
        // Clearing drops the entries of the previous action but keeps the capacity.
        list.clear();
        return list;
    }

    detail::PoolList<TargetObject> m_list;
};

} // namespace

// An aimed target is only checked, never replaced: if it fails, the action ends with no effects,
// units or children. Without an aimed target the node's locked targets or a fresh selection are
// used.
void SkillFix::doAction(SkillTargetData& node, const TargetObject* targetObject, Player* replaceMaker)
{
    BattleUnitObject& caster = *node.Skill()->m_unit;
    const SkillTargetBase& row = node.skillTargetBase();

    if (row.catalog() == SkillTargetCatalog::Halo) {
        // HurtIndex serves as the mark that the halo is already up, so repeated actions raise no
        // second one while it is not 0.
        if (node.HurtIndex() == 0) {
            caster.MakeHalo(node);
            node.HurtIndex(1);
        }
        return;
    }
    // Counted before the target is checked, so an action that is rejected below still counts.
    node.HurtIndex(node.HurtIndex() + 1);

    LentTargets lent;
    detail::PoolList<TargetObject>& targets = lent.list();
    if (targetObject && targetObject->m_target) {
        BattleUnitObject& unit = *targetObject->m_target;
        const std::int32_t armor = armorOf(unit);
        if (armor == 0)
            return;
        // Every armour bit of the unit must be in the row's mask; a mask of 0 accepts all. With
        // mask 3, armour 2 passes (2 & 3 is 2) and armour 4 fails (4 & 3 is 0). Armour 3 against
        // mask 2 fails too, since one bit is left over.
        if (row.stTargetArmor() != 0 && (armor & row.stTargetArmor()) != armor)
            return;
        // Race is compared for equality, not as a mask, and 0 on the row accepts all.
        if (row.stTargetRace() != 0 && row.stTargetRace() != raceOf(unit))
            return;
        if (!unit.canBeAttacked())
            return;
        targets.push_back(*targetObject);
    } else {
        // The locked list is copied because this action may drop entries from its own list.
        const std::span<const TargetObject> locked = node.ListLockedTargets();
        targets.assign(locked.begin(), locked.end());
        const bool firesBullets = row.stBulletSpeed() > Fix64::Zero;
        if (targets.empty()) {
            node.getTargets(targets);
        } else if (firesBullets) {
            // The bullets fly at the units locked at the start.
        } else if (unitTypeOf(caster) == CardType::Soldier && caster.m_unitBase->m_unitAtkDistance > Fix64::Zero &&
                   node.Skill()->catalog() == SkillBase::kCatalogNormalAttack) {
            // The type test in the condition proves that the caster has a unit base, which
            // keepInReach reads unchecked. The list may end up empty here, and no new selection
            // follows.
            keepInReach(node, caster, targets);
        } else {
            node.getTargets(targets);
        }
    }

    caster.OnSkillDoAction(*node.Skill(), static_cast<std::int32_t>(targets.size()));

    if (row.stBulletSpeed() > Fix64::Zero) {
        // The hurt object is built without a target, so the HP percentage effects add nothing to
        // its damage at this point. The return also skips the effects, made units and children
        // below.
        BulletFactory::CreateBullet(node, &caster, targets, makeHurtObject(node, node.Effects(), nullptr));
        return;
    }

    // A countered spell that hands its pairing on records what it hit directly.
    if (AIAgainstCard* pairing = caster.m_type == CardType::Magic ? caster.AgainstCardData() : nullptr)
        if (caster.m_unitBase && caster.m_unitBase->m_cardBase && (caster.m_unitBase->m_cardBase->m_nAISort & 4) != 0)
            for (const TargetObject& target : targets)
                if (target.m_target)
                    pairing->AddAgainstPassUnit(*target.m_target);

    if (!node.Effects().empty() || !node.Attributes().empty()) {
        if (row.catalog() == SkillTargetCatalog::Buff) {
            // A buff node is handed over whole, with its attributes; its effects are not looked at
            // one by one.
            for (std::size_t t = 0; t < targets.size(); ++t)
                if (targets[t].m_target)
                    targets[t].m_target->addBuff(node);
        } else if (node.Skill()->skillId() == SkillId::kConvertSoldiers) {
            Conversion(node, targets);
        } else {
            const std::span<const HitEffect> effects = node.Effects();
            for (std::size_t t = 0; t < targets.size(); ++t) {
                BattleUnitObject* unit = targets[t].m_target;
                if (!unit)
                    continue;
                if (unit->m_viewController)
                    unit->m_viewController->ShowHitSkin(node);
                for (std::size_t e = 0; e < effects.size(); ++e) {
                    const HitEffect& effect = effects[e];
                    const std::int32_t id = effect.id();
                    if (isAmountId(id)) {
                        // The effects after it ride inside the hurt object.
                        makeHurtObject(node, effects, unit).start();
                        // This leaves the effect loop, not just one case: the hurt object was
                        // built from the whole list, so going on would apply the later effects a
                        // second time. The next target follows.
                        break;
                    }
                    switch (id) {
                    case EffectId::kCasterGainsHp:
                        caster.DoAddHp(effect.value());
                        break;
                    case EffectId::kMovement:
                        Movement(node, effect, *unit);
                        break;
                    case EffectId::kCopyOrTransform:
                        // True ends everything: the remaining targets get nothing, and no units
                        // are made or children run.
                        if (CopyOrTransform(node, effect, *unit))
                            return;
                        break;
                    case EffectId::kChangeSide:
                        ChangeSide(node, *unit);
                        break;
                    case EffectId::kEnergy:
                        energyEffect(effect, caster, replaceMaker);
                        break;
                    default:
                        // Ids without a case here land on the target's own effect store.
                        unit->reckonEffect(effect, node);
                        break;
                    }
                }
            }
        }
    }

    // Runs once per action, not once per target, and even when the node has no effects or found no
    // targets.
    makeUnits(node, caster, targets, replaceMaker);

    if (targets.empty()) {
        // Children still run once when nothing was hit, or when makeUnits used up every target.
        node.DoChildAction(nullptr, node);
        return;
    }
    for (std::size_t t = 0; t < targets.size(); ++t) {
        // The children get the address of this copy, which is good only during the call.
        const TargetObject target = targets[t];
        node.DoChildAction(&target, node);
    }
}

// Amount effects are added into one damage figure, then changed by the caster's buffs and after
// that by its own effects; the other effects are carried along in the object. Nothing is applied
// until the caller starts it.
HurtObject SkillFix::makeHurtObject(SkillTargetData& node, std::span<const HitEffect> effects, BattleUnitObject* target)
{
    BattleUnitObject& caster = *node.Skill()->m_unit;
    const SkillTargetBase& row = node.skillTargetBase();
    HurtObject h;
    h.Target(target);
    // For catalogs other than Skill the hurt object names no maker.
    h.Maker(row.catalog() == SkillTargetCatalog::Skill ? &caster : nullptr);
    h.SkillTarget(&node);
    h.hurtType(row.stHurtType());

    // Starts at 0 and sums the amounts. A flat 50 and 10 percent of a definition HP of 205 give 50
    // + 20 = 70, the share being rounded down by itself.
    Fix64 damage;
    for (const HitEffect& e : effects) {
        switch (e.id()) {
        case EffectId::kFlatHurt:
        case EffectId::kFlatHurt2:
            damage += e.value();
            break;
        case EffectId::kDefinitionHpPercent:
            if (target) {
                const std::int32_t hp = target->m_unitBase ? target->m_unitBase->m_unitHp : 0;
                damage += Fix64::Floor(Fix64(static_cast<std::int32_t>(e.value())) * hp / 100);
            }
            break;
        // Reads the HP of this moment, so an earlier hit in the same action changes the result.
        case EffectId::kCurrentHpPercent:
            if (target)
                damage += Fix64::Floor(Fix64(static_cast<std::int32_t>(e.value())) * target->m_fixHp / 100);
            break;
        default:
            h.AddEffect(e);
            if (e.id() == EffectId::kRemoveDebuff)
                h.CanRemoveDebuff(true);
            break;
        }
    }

    // An object without an amount stays at 0, so an attack bonus cannot turn a pure effect hit
    // into damage.
    if (damage != Fix64::Zero) {
        // The caster's buffs: the flat value is subtracted whatever the sign,
        // so a flat attack bonus also lowers a heal (and can turn it into
        // damage): a rule of the battle, kept as it is.
        damage -= caster.GetBuffEffectValue(EffectId::kAttackFlat);
        // The percentage works on the already shifted value: -50 with a flat 10 becomes -60, and
        // with 20 percent -72.
        const Fix64 e4 = caster.GetBuffEffectValue(EffectId::kAttackPercent);
        if (e4 != Fix64::Zero)
            damage = damage * (Fix64(100) + e4) / 100;
    }
    // Sizes of 1 or less skip this step, so they are neither enlarged nor rounded.
    if (Fix64::Abs(damage) > Fix64::One) {
        // The caster's own effects enlarge the size of damage and healing alike.
        const std::int32_t s = damage > Fix64::Zero ? -1 : 1;
        Fix64 v = damage;
        const Fix64 e3 = caster.getEffect(EffectId::kAttackFlat);
        // Infinity means that the caster has no such effect. The second one is a factor, not a
        // percentage: -60 with a flat 5 and a factor of 1.2 gives -65, then -78.
        if (!Fix64::IsInfinity(e3))
            v = v - e3 * s;
        const Fix64 e4 = caster.getEffect(EffectId::kAttackPercent);
        if (!Fix64::IsInfinity(e4))
            v = v * e4;
        const Fix64 f = Fix64::Floor(v);
        // The caster's effects may shrink the amount but not flip its sign or bring it to 0. A
        // heal of 3 with a flat -5 would become -2, so it is held at 1.
        if (f / damage <= Fix64::Zero)
            damage = damage < Fix64::Zero ? Fix64(-1) : Fix64::One;
        else
            damage = f;
    }
    h.Damage(damage);
    // Only rows aimed at a single position pass on their explosion range.
    if (row.targetPos() == TargetPosType::Single)
        h.Explode(row.stTargetExplode());
    return h;
}

} // namespace HotFix_Common

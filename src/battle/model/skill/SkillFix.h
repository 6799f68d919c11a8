#pragma once
// The executor of one action of a skill-target node: it decides the node's
// targets, then fires bullets or applies the node to each target (a buff, a
// hurt object, or a special effect), makes the node's units or cards and runs
// the node's children; a halo node raises one halo around the caster instead.
// Static; main thread, inside the logic frame.
//
// Effect ids handled here (SkillDefinitionIds.h): 1, 2, 37, 42 hurt; 15 the
// caster gains HP; 27 movement, 29 copy or transformation, 31 change of side,
// 34 marks skill 138's conversion (SkillFixUnitChanges.cpp); 40 energy; 3 and
// 4 modify hurts; 44 rides in the hurt object. Any other id is stored on the
// target (BattleUnitObject::reckonEffect).
//
// Index (the operations live in two sources):
//   SkillFix.cpp             target choice, bullets, buffs, hurts, halos,
//                            made units and cards, the node's children
//   SkillFixUnitChanges.cpp  effects 27, 29, 31 and skill 138's conversion
//
// Actions reach far: they move and make units, hand units to other players
// and stop the caster's running skill. Every list walked here is walked by
// index over a list no action changes, or over a snapshot.

#include "battle/model/skill/HitEffect.h"
#include "battle/model/skill/HurtObject.h"

#include <span>
#include <vector>

namespace HotFix_Common {

class BattleUnitObject;
class Player;
class SkillTargetData;
class TargetObject;

class SkillFix {
public:
    SkillFix() = default;

    // `targetObject` aims at a unit, or none (the node selects); `replaceMaker`
    // is the player the action runs for, or none.
    static void doAction(SkillTargetData& node, const TargetObject* targetObject, Player* replaceMaker);
    // A new hurt object of the node from `effects` (may be empty) for `target`
    // (none allowed: a bullet's hurt object gets its target on arrival).
    [[nodiscard]] static HurtObject makeHurtObject(SkillTargetData& node, std::span<const HitEffect> effects,
                                                   BattleUnitObject* target);

    // ---- Unit-changing effects (SkillFixUnitChanges.cpp) -------------------
    // Effect 27, by its value: leap, close in, scatter, knock-off show.
    static void Movement(SkillTargetData& node, const HitEffect& effect, BattleUnitObject& target);
    // Effect 29; true when the whole action of the node ends here.
    [[nodiscard]] static bool CopyOrTransform(SkillTargetData& node, const HitEffect& effect, BattleUnitObject& target);
    // Effect 31.
    static void ChangeSide(SkillTargetData& node, BattleUnitObject& target);
    // Skill 138 in place of the per-target walk.
    static void Conversion(SkillTargetData& node, std::span<const TargetObject> targets);
};

} // namespace HotFix_Common

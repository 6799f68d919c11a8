#pragma once
// The definition ids with behaviour of their own in the skill code: skills,
// units and effect ids that the rules name. Every client must give them the
// same meaning; they live here, in one place, so the data and the code are
// read side by side.

#include <cstdint>

namespace HotFix_Common {

// Skill ids (SkillBase::m_skillId).
namespace SkillId {
// Keeps running through a stun (its time stands still), and a living unit's
// stopSkill leaves it running.
inline constexpr std::int32_t kRunsThroughStun = 100;
// ToUnits: each unit made on a target picked at random from the targets.
inline constexpr std::int32_t kMakeOnRandomTargets = 121;
// ToUnits: the units made at the first target's own position, joining the
// caster's arsenal tower.
inline constexpr std::int32_t kMakeAtTargetForTower = 126;
// ToUnits: each unit made at the caster, facing a target picked at random.
inline constexpr std::int32_t kMakeFacingRandomTargets = 130;
// With an effect 34: converts cheap soldiers to the caster's side.
inline constexpr std::int32_t kConvertSoldiers = 138;
} // namespace SkillId

// Unit ids (UnitBase::m_id).
namespace UnitId {
// Effect 29 casters: 16 copies with the target's definition HP set to the
// effect's value, 17 copies after taking a share of the target's HP.
inline constexpr std::int32_t kCopyByValue = 16;
inline constexpr std::int32_t kCopyByHurt = 17;
// Effect 29 caster that transforms into the target; never onto itself.
inline constexpr std::int32_t kTransformer = 631;
// Effect 31 target that changes sides entering the battle anew.
inline constexpr std::int32_t kSideChangeEnters = 636;
// Effect 29 never copies it: the whole action ends.
inline constexpr std::int32_t kUncopyable = 2001;
// The building whose destruction counts as a destroyed tower.
inline constexpr std::int32_t kTower = 2002;
} // namespace UnitId

// Effect ids the executor and the hurt objects handle themselves; every other
// id is stored on the target and combines by GameData::stateType.
namespace EffectId {
inline constexpr std::int32_t kFlatHurt = 1;
inline constexpr std::int32_t kDefinitionHpPercent = 2;
inline constexpr std::int32_t kAttackFlat = 3;
inline constexpr std::int32_t kAttackPercent = 4;
inline constexpr std::int32_t kHurtFlat = 7;    // all damage taken, flat
inline constexpr std::int32_t kHurtPercent = 8; // all damage taken, percentage
inline constexpr std::int32_t kAttackSpeed = 10;
inline constexpr std::int32_t kReflect = 12; // share of non-magic damage sent back
inline constexpr std::int32_t kCasterGainsHp = 15;
inline constexpr std::int32_t kMovement = 27;
inline constexpr std::int32_t kCopyOrTransform = 29;
inline constexpr std::int32_t kChangeSide = 31;
inline constexpr std::int32_t kConversionMark = 34;
inline constexpr std::int32_t kCurrentHpPercent = 37;
inline constexpr std::int32_t kEnergy = 40;
inline constexpr std::int32_t kUnlocksOnNewTarget = 41;
inline constexpr std::int32_t kFlatHurt2 = 42;
inline constexpr std::int32_t kReflectBuilding = 43; // share of building damage sent back
inline constexpr std::int32_t kRemoveDebuff = 44;
// Stored on the unit but acting at once (the unit's effect store).
inline constexpr std::int32_t kAlwaysStacks = 25;
inline constexpr std::int32_t kLoseAllHpToCaster = 26;
inline constexpr std::int32_t kMaxHp = 30;
inline constexpr std::int32_t kGrantStatus = 99;
} // namespace EffectId

// Card-level skill effect ids with a meaning of their own; any other id adds
// to the node's hit effect of that id.
namespace SkillLevelEffectId {
inline constexpr std::int32_t kTotalTime = 9;       // skill: length + v s
inline constexpr std::int32_t kTargetDistance = 17; // node: reach + v / ratio
inline constexpr std::int32_t kAttackIndex = 20;    // skill: length + v s, lead-in - v s; node: attack index + v s
inline constexpr std::int32_t kDuration = 21;       // node: duration + v s
inline constexpr std::int32_t kCooldown = 22;       // skill: cool-down + v
inline constexpr std::int32_t kInterval = 28;       // node: interval + v s
} // namespace SkillLevelEffectId

// The halo node whose effects units made by its bearer do not inherit.
inline constexpr std::int32_t kHaloNotInheritedNodeId = 109;

} // namespace HotFix_Common

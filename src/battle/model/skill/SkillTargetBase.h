#pragma once
// One node row of a skill's target tree, read from the positional JSON row of
// the unit table (28 cells). A node says whom it hits (side, shape, reach,
// armour and race filters), when (attack index and hit offsets), with what
// (hit effects, buff attributes, units to make, knock-back, bullets) and how
// it looks and sounds. Built once when the table is read, shared read-only by
// every unit that has the skill; the runtime node (SkillTargetData) copies
// what it changes.

#include "battle/model/bullet/BulletSkin.h"
#include "battle/model/skill/HitEffect.h"
#include "battle/model/skill/HitSkin.h"
#include "battle/model/skill/MakeUnitBase.h"
#include "battle/model/skill/TargetType.h"

#include "lockstep/Fix64.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace HotFix_Common {

// The node kind.
enum class SkillTargetCatalog : std::int32_t { Skill = 1, Buff = 2, Halo = 3 };
// The shape of a node's selection.
enum class TargetPosType : std::int32_t { Single = 1, Line = 2, Fan = 3, Circle = 4, Cross = 5 };
// Kinds of damage a hurt object carries (bit flags).
enum class HurtType : std::int32_t { Magic = 1, Far = 2, Near = 4, Building = 8 };

class SkillTargetBase {
public:
    static constexpr std::size_t kCells = 28;

    // `id` is the owning skill's id. Throws TableCellError (naming the node id
    // when cell 20 was read, and the column) for a row shorter than 28 cells,
    // a cell of the wrong kind, a nested row shorter than its layout or a
    // reach (cell 11) below 0.
    SkillTargetBase(std::int32_t id, std::string_view text);
    SkillTargetBase(std::int32_t id, detail::TableCell row);

    [[nodiscard]] std::int32_t ID() const noexcept { return m_nId; }
    [[nodiscard]] std::int32_t stTargetId() const noexcept { return m_stTargetId; }
    [[nodiscard]] std::int32_t stParentId() const noexcept { return m_stParentId; }
    [[nodiscard]] std::int32_t stCatalog() const noexcept { return m_stCatalog; }
    [[nodiscard]] std::int32_t stTarget() const noexcept { return m_stTarget; }
    [[nodiscard]] LockStep::Fix64 stAttackIndex() const noexcept { return m_stAttackIndex; }
    [[nodiscard]] const std::vector<LockStep::Fix64>& stHitIndex() const noexcept { return m_stHitIndex; }
    [[nodiscard]] const std::vector<HitSkin>& HitSkinList() const noexcept { return m_hitSkin; }
    [[nodiscard]] const std::vector<HitEffect>& stHitEffects() const noexcept { return m_stHitEffects; }
    [[nodiscard]] const std::vector<HitEffect>& hitAttributes() const noexcept { return m_hitAttributes; }
    [[nodiscard]] const std::vector<MakeUnitBase>& stMakeUnits() const noexcept { return m_stMakeUnits; }
    [[nodiscard]] LockStep::Fix64 stBeatBackDistance() const noexcept { return m_stBeatBackDistance; }
    [[nodiscard]] LockStep::Fix64 stBulletSpeed() const noexcept { return m_stBulletSpeed; }
    [[nodiscard]] const HotFix_Common::BulletSkin& BulletSkin() const noexcept { return m_bulletSkin; }
    [[nodiscard]] std::int32_t stTargetPos() const noexcept { return m_stTargetPos; }
    [[nodiscard]] LockStep::Fix64 stTargetDistance() const noexcept { return m_stTargetDistance; }
    [[nodiscard]] LockStep::Fix64 stTargetExplode() const noexcept { return m_stTargetExplode; }
    [[nodiscard]] std::int32_t stTargetArmor() const noexcept { return m_stTargetArmor; }
    [[nodiscard]] std::int32_t stTargetRace() const noexcept { return m_stTargetRace; }
    [[nodiscard]] std::int32_t stEffectiveArmor() const noexcept { return m_stEffectiveArmor; }
    [[nodiscard]] std::int32_t stEffectiveRace() const noexcept { return m_stEffectiveRace; }
    [[nodiscard]] std::int32_t stOverlay() const noexcept { return m_stOverlay; }
    [[nodiscard]] std::int32_t stOverlayId() const noexcept { return m_stOverlayId; }
    [[nodiscard]] LockStep::Fix64 stDuration() const noexcept { return m_stDuration; }
    [[nodiscard]] LockStep::Fix64 stInterval() const noexcept { return m_stInterval; }
    [[nodiscard]] std::int32_t stHurtType() const noexcept { return m_stHurtType; }
    [[nodiscard]] bool stForceOnParent() const noexcept { return m_stForceOnParent; }
    [[nodiscard]] std::int32_t BuffCanRemove() const noexcept { return m_nBuffCanRemove; }
    [[nodiscard]] const std::optional<std::string>& stHitAudio() const noexcept { return m_stHitAudio; }

    // The kind, side and shape as their enums (values outside the enums are
    // kept; the executor treats each as its rules say).
    [[nodiscard]] SkillTargetCatalog catalog() const noexcept { return static_cast<SkillTargetCatalog>(m_stCatalog); }
    [[nodiscard]] TargetType target() const noexcept { return static_cast<TargetType>(m_stTarget); }
    [[nodiscard]] TargetPosType targetPos() const noexcept { return static_cast<TargetPosType>(m_stTargetPos); }

private:
    std::int32_t m_nId;
    std::int32_t m_stTargetId = 0;
    std::int32_t m_stParentId = 0;
    std::int32_t m_stCatalog = 0;
    std::int32_t m_stTarget = 0;
    LockStep::Fix64 m_stAttackIndex;           // s of skill time; 0 acts once at the start
    std::vector<LockStep::Fix64> m_stHitIndex; // s, each added to the attack index
    std::vector<HitSkin> m_hitSkin;
    std::vector<HitEffect> m_stHitEffects;
    std::vector<HitEffect> m_hitAttributes;
    std::vector<MakeUnitBase> m_stMakeUnits;
    LockStep::Fix64 m_stBeatBackDistance; // world units per second
    LockStep::Fix64 m_stBulletSpeed;      // world units per second, whole
    HotFix_Common::BulletSkin m_bulletSkin;
    std::int32_t m_stTargetPos = 0;
    LockStep::Fix64 m_stTargetDistance; // world units
    LockStep::Fix64 m_stTargetExplode;  // Fan: half angle in degrees; else world units
    std::int32_t m_stTargetArmor = 0;
    std::int32_t m_stTargetRace = 0;
    std::int32_t m_stEffectiveArmor = 0;
    std::int32_t m_stEffectiveRace = 0;
    std::int32_t m_stOverlay = 0;
    std::int32_t m_stOverlayId = 0;
    LockStep::Fix64 m_stDuration; // s
    LockStep::Fix64 m_stInterval; // s
    std::int32_t m_stHurtType = 0;
    bool m_stForceOnParent = false;
    std::int32_t m_nBuffCanRemove = 0;
    std::optional<std::string> m_stHitAudio;
};

} // namespace HotFix_Common

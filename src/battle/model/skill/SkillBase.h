#pragma once
// One skill definition row of the unit table (13 positional cells): its id,
// catalog and trigger, view controller, length, sound, cool-down and break
// rules, reach, and its target tree as node rows in order. Built once when the
// unit table is read and shared read-only by every unit with the skill; the
// tree is checked here, so a node that names a missing parent fails the table
// load rather than a unit's creation in the middle of a battle.

#include "battle/model/skill/SkillAudio.h"
#include "battle/model/skill/SkillControllerData.h"
#include "battle/model/skill/SkillTargetBase.h"

#include "lockstep/Fix64.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace HotFix_Common {

enum class SkillTriggerType : std::int32_t {
    None = 0,
    OnEnter = 1,
    InBattle = 2,
    OnDie = 3,
    OnCreate = 4,
    OnStartAttack = 5,
    Always = 6,
};
enum class CDType : std::int32_t { Delay = 0, Immediately = 1 };
// Tested as bit masks: a break mask of 3 covers Move, BlockOut and BeatBack.
enum class BreakType : std::int32_t { Disable = 0, Move = 1, BlockOut = 2, BeatBack = 3 };
enum class BreakCD : std::int32_t { Default = 0, Reset = 1, Stop = 2 };

class SkillBase {
public:
    static constexpr std::size_t kCells = 13;
    // The table whose unit rows hold the skill rows; load errors name it.
    static constexpr const char* kTable = "Json/basic_cards_unit.json";
    // m_skillCatalog values.
    static constexpr std::int32_t kCatalogNormalAttack = 1;
    static constexpr std::int32_t kCatalogMainSkill = 2;

    // Throws TableCellError naming the table, the skill, the node and the
    // column for a short row, a cell of the wrong kind, a nested row shorter
    // than its layout, a reach (cell 9) below 0, or a node whose parent id
    // names no earlier node.
    explicit SkillBase(std::string_view text);
    explicit SkillBase(detail::TableCell row);

    [[nodiscard]] std::int32_t skillId() const noexcept { return m_skillId; }
    [[nodiscard]] const std::string& skillName() const noexcept { return m_skillName; }
    [[nodiscard]] std::int32_t skillCatalog() const noexcept { return m_skillCatalog; }
    [[nodiscard]] SkillTriggerType skillTrigger() const noexcept { return m_skillTrigger; }
    [[nodiscard]] const SkillControllerData& skillControllerData() const noexcept { return m_skillControllerData; }
    [[nodiscard]] LockStep::Fix64 skillTotalFrames() const noexcept { return m_skillTotalFrames; }
    [[nodiscard]] const std::optional<SkillAudio>& skillAudio() const noexcept { return m_skillAudio; }
    [[nodiscard]] std::int32_t skillCoolDown() const noexcept { return m_skillCoolDown; }
    [[nodiscard]] CDType skillCDType() const noexcept { return m_skillCDType; }
    [[nodiscard]] LockStep::Fix64 skillAtkDistance() const noexcept { return m_skillAtkDistance; }
    [[nodiscard]] std::int32_t skillBreakType() const noexcept { return m_skillBreakType; }
    [[nodiscard]] BreakCD skillBreakCD() const noexcept { return m_skillBreakCD; }
    [[nodiscard]] const std::vector<SkillTargetBase>& skillTargets() const noexcept { return m_skillTargets; }
    // The first node row, or none for a skill without nodes.
    [[nodiscard]] const SkillTargetBase* getMainTarget() const noexcept
    {
        return m_skillTargets.empty() ? nullptr : &m_skillTargets.front();
    }

    std::int32_t m_skillId = 0;
    std::string m_skillName;
    std::int32_t m_skillCatalog = 0;
    SkillTriggerType m_skillTrigger = SkillTriggerType::None;
    SkillControllerData m_skillControllerData;
    LockStep::Fix64 m_skillTotalFrames; // s of skill time
    std::optional<SkillAudio> m_skillAudio;
    std::int32_t m_skillCoolDown = 0; // whole s of the unit's clock
    CDType m_skillCDType = CDType::Delay;
    LockStep::Fix64 m_skillAtkDistance; // world units; 0: the unit's attack distance
    std::int32_t m_skillBreakType = 0;  // BreakType bit mask
    BreakCD m_skillBreakCD = BreakCD::Default;
    // Never resized after construction: the runtime nodes point into it.
    std::vector<SkillTargetBase> m_skillTargets;
};

} // namespace HotFix_Common

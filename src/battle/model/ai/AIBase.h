#pragma once
// One placement row of "Json/basic_ai.json": where a computer player places
// the card of its id, as placement rules in order of preference. Rows are
// read once by AIManager and shared read-only.

#include "battle/model/ai/AIEnums.h"

#include "lockstep/CardType.h"
#include "lockstep/Fix64.h"
#include "lockstep/FixVector3.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace HotFix_Common {

class BattleUnitObject;
class CardBase;
class Player;
class UnitBase;

// One placement rule: an array of 7 cells.
class AITargetBase {
public:
    // Throws TableCellError (with the column) for a malformed rule.
    explicit AITargetBase(const nlohmann::json& cells);
    // A rule built in code over given candidate units.
    AITargetBase() = default;

    [[nodiscard]] std::int32_t sort() const noexcept { return m_nSort; }
    [[nodiscard]] std::int32_t target() const noexcept { return m_nTarget; }
    [[nodiscard]] std::int32_t targetArmor() const noexcept { return m_nTargetArmor; }
    [[nodiscard]] AITargetState targetState() const noexcept { return m_nTargetState; }
    [[nodiscard]] const std::vector<std::vector<std::int32_t>>& targetUnit() const noexcept { return m_nTargetUnit; }
    [[nodiscard]] AITargetDistance targetDistance() const noexcept { return m_targetDistance; }
    [[nodiscard]] AITargetPositionType position() const noexcept { return m_nPosition; }

    std::int32_t m_nSort = 0;
    std::int32_t m_nTarget = 0; // TargetType: 0 all, 1 friends, 2 enemies; others disable the rule
    std::int32_t m_nTargetArmor = 0;
    AITargetState m_nTargetState = AITargetState::None;
    std::vector<std::vector<std::int32_t>> m_nTargetUnit; // unit id groups, tried group by group
    AITargetDistance m_targetDistance = AITargetDistance::Center;
    AITargetPositionType m_nPosition = AITargetPositionType::None;
    std::vector<BattleUnitObject*> ListTargets; // filled only by rules built in code
};

class AIBase {
public:
    // Builds the row from its JSON text; the card id must be in the card
    // table with a unit row. Throws TableCellError naming the column.
    explicit AIBase(const std::string& text);

    [[nodiscard]] std::int32_t cardId() const noexcept { return m_nCardId; }
    // The card row (AIBase::CardBase; lower case, as the row type has that name).
    [[nodiscard]] const std::shared_ptr<const CardBase>& cardBase() const noexcept { return m_cardBase; }
    [[nodiscard]] const std::shared_ptr<const UnitBase>& unitBase() const noexcept { return m_unitBase; }
    [[nodiscard]] const std::string& cardName() const noexcept { return m_sCardName; }
    [[nodiscard]] const std::vector<AITargetBase>& aiTargetList() const noexcept { return m_aiTargetList; }

    // The placement point for `player`'s card of this row: the first rule
    // (in order) that has living candidate units of its side, restricted to
    // its first unit-id group that matches any; the candidate nearest to the
    // hero (the earlier on ties), and the point on the way from the hero to
    // it no farther than the player's placement reach. Rules whose x would
    // fall below `limit` on catalog 6 maps are skipped. None when no rule
    // gives a point (this is the least form of the placement search).
    [[nodiscard]] std::optional<LockStep::FixVector3> getPlacePosition(Player& player, LockStep::Fix64 limit,
                                                                       CardType type, LockStep::Fix64 attackDistance,
                                                                       LockStep::Fix64 bodyWidth) const;

    std::int32_t m_nCardId = 0;
    std::shared_ptr<const CardBase> m_cardBase;
    std::shared_ptr<const UnitBase> m_unitBase;
    std::string m_sCardName;
    std::vector<AITargetBase> m_aiTargetList;
};

} // namespace HotFix_Common

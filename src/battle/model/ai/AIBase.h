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
    // A rule built in code over given candidate units; its id groups are empty.
    AITargetBase(std::int32_t sort, std::int32_t targetType, std::int32_t armor, std::int32_t targetState,
                 std::int32_t targetDistance, std::int32_t positionType, std::vector<BattleUnitObject*> listTargets);

    // A unit of armor flags `armor` passes the rule's mask: never with flags
    // 0, always with mask 0, else when every flag is in the mask.
    [[nodiscard]] bool checkTargetArmor(std::int32_t armor) const noexcept;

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
    std::vector<BattleUnitObject*> m_listTargets; // given candidates, filled only by rules built in code
};

// A candidate point of the placement search: the point the card would go
// to, the position it was formed around, and the count of the count-based
// point choices.
class AITargetPositionNode {
public:
    AITargetPositionNode(LockStep::FixVector3 c, LockStep::FixVector3 pt) noexcept : center(c), point(pt) {}

    LockStep::FixVector3 center;
    LockStep::FixVector3 point;
    std::int32_t amount = 0;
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

    // Where `player` places a card of `cardType` whose unit has the attack
    // distance and body width given: the first rule of `targetList` (in
    // order) that yields a node. A rule gathers candidate units of its side
    // within the player's placement reach of its hero (on catalog 6 maps:
    // with x above `min`), filters them by state and id groups, forms
    // candidate points on, around or on a ring near them, and picks one (at
    // random, by the units it would reach, or nearest the map's centre).
    // Every loop runs over the units and the at most 16 points per
    // candidate, so the search always ends; a candidate without any point
    // in reach yields the point at the reach from the hero away from it.
    // None when no rule yields. Draws from the battle's stream at most once
    // per call, only for the rule that yields.
    [[nodiscard]] static std::optional<AITargetPositionNode> getPlacePosition(
        Player& player, LockStep::Fix64 min, CardType cardType, LockStep::Fix64 unitAtkDistance,
        LockStep::Fix64 unitBodyWidth, const std::vector<AITargetBase>& targetList);

    std::int32_t m_nCardId = 0;
    std::shared_ptr<const CardBase> m_cardBase;
    std::shared_ptr<const UnitBase> m_unitBase;
    std::string m_sCardName;
    std::vector<AITargetBase> m_aiTargetList;
};

} // namespace HotFix_Common

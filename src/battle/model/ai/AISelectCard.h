#pragma once
// One card-choice row of "Json/basic_ai_card.json": under which battle
// situation (its conditions) a computer player of its AI type and race plays
// which hand card, and where. Rows are read once by AIManager and shared by
// every computer player; TargetPosition is the one scratch field, rewritten
// at every evaluation (main thread only).

#include "battle/model/ai/AIEnums.h"

#include "lockstep/Fix64.h"
#include "lockstep/FixVector3.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace HotFix_Common {

class Player;

// One (sign, effect id) pair of a condition.
class AISelectEffect {
public:
    AISelectEffect(AIEffectSign sign, std::int32_t id) noexcept : EffectSign(sign), EffectId(id) {}

    AIEffectSign EffectSign;
    std::int32_t EffectId;
};

class AISelectCard {
public:
    // One condition: an array of 10 cells plus (sign, effect) pairs.
    class AISelectCondition {
    public:
        // Throws TableCellError (with the column) for a malformed condition.
        explicit AISelectCondition(const nlohmann::json& cells);

        AIIncludeType Type = AIIncludeType::All;
        AISelectSide Side = AISelectSide::Friend;
        AISelectRange aISelectRange = AISelectRange::None;
        std::int32_t Catalog = 0; // bit mask, 0 any
        std::int32_t Sort = 0;    // bit mask, 0 any
        std::int32_t OwnId = 0;   // 0 or below any
        AISelectSign NumberSign = AISelectSign::None;
        LockStep::Fix64 Number;
        AISelectSign PointSign = AISelectSign::None;
        LockStep::Fix64 Point;
        std::vector<AISelectEffect> Effects;
    };

    // Builds the row from its JSON text (one element of the table). Throws
    // TableCellError naming the column (and the condition) for a malformed row.
    explicit AISelectCard(const std::string& text);

    // The row's conditions all hold for `player`. Conditions that count
    // nothing (range None) hold; the counting conditions are not evaluated in
    // this form and do not hold. Sets TargetPosition (Infinity: none).
    [[nodiscard]] bool Check(Player& player);
    // Drops what the evaluations of one card pass share.
    static void ClearCache() noexcept {}

    // "AISelectCard " + id + " " + description, for traces.
    [[nodiscard]] std::string ToString() const;

    std::int32_t AI = 0;
    std::int32_t Id = 0;
    std::vector<AISelectCondition> aISelectConditions;
    std::int32_t CardCatalog = 0;
    std::int32_t CardSort = 0;
    std::vector<std::int32_t> CardIds; // 0 entries dropped; empty: any; [-1]: place nothing
    std::vector<std::int32_t> Orders;
    std::int32_t Position = 0; // 1: at the unit the conditions gathered
    std::int32_t ChangeCard = 0;
    std::int32_t Energy = 0;
    std::int32_t RaceType = 0;
    std::string Desc;
    LockStep::FixVector3 TargetPosition = LockStep::FixVector3::Infinity;
};

} // namespace HotFix_Common

#pragma once
// One card-choice row of "Json/basic_ai_card.json": under which battle
// situation (its conditions) a computer player of its AI type and race plays
// which hand card, and where. Rows are read once by AIManager and shared by
// every computer player; TargetPosition is the one scratch field, rewritten
// at every evaluation (main thread only).

#include "battle/detail/BlockPool.h"
#include "battle/model/ai/AIEnums.h"

#include "lockstep/Fix64.h"
#include "lockstep/FixVector3.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace HotFix_Common {

class BattleUnitObject;
class Player;
class TroopManager;

// One (sign, effect id) pair of a condition.
class AISelectEffect {
public:
    AISelectEffect(AIEffectSign sign, std::int32_t id) noexcept : EffectSign(sign), EffectId(id) {}

    AIEffectSign EffectSign;
    std::int32_t EffectId;
};

class AISelectCard {
public:
    // What one condition counted: summed weights, summed weighted energies
    // and, for unit ranges, the counted units in order (in recycled blocks:
    // a count reaching more units than ever before takes no heap memory).
    class AISelectRangeResult {
    public:
        LockStep::Fix64 Number;
        LockStep::Fix64 Point;
        detail::PoolList<BattleUnitObject*> Targets;
        // "number = <Number>, point = <Point>".
        [[nodiscard]] std::string ToString() const;
    };

    // One condition: an array of 10 cells plus (sign, effect) pairs.
    class AISelectCondition {
    public:
        // Throws TableCellError (with the column) for a malformed condition.
        explicit AISelectCondition(const nlohmann::json& cells);
        AISelectCondition(AISelectSide side, AISelectRange range, std::int32_t catalog, std::int32_t sort,
                          std::int32_t ownid, AISelectSign numberSign, LockStep::Fix64 number, AISelectSign pointSign,
                          LockStep::Fix64 point, AIIncludeType type);
        // Appends an effect pair and extends the key.
        void AddEffect(std::int32_t effectSign, std::int32_t effectId);

        // The uncached count over `side`'s players of `player`'s battle.
        [[nodiscard]] AISelectRangeResult getSelectRangeResult(TroopManager& troopManager, Player& player,
                                                               AISelectSide side, AIIncludeType type) const;
        // The same count into `result`, whose target list keeps its storage.
        void fillSelectRangeResult(TroopManager& troopManager, Player& player, AISelectSide side, AIIncludeType type,
                                   AISelectRangeResult& result) const;
        // Both thresholds pass for `result`.
        [[nodiscard]] bool Check(const AISelectRangeResult& result) const;
        // 1, 0.75, 0.5 or 0.25 by the share of hit points left.
        [[nodiscard]] static LockStep::Fix64 GetRateByHp(const BattleUnitObject& unit);
        [[nodiscard]] const std::string& Key() const noexcept { return m_strKey; }
        // The cache slot of this condition's count for `side` and `type`:
        // equal keys share one slot. Looked up once per side and type, then
        // remembered; a new slot gets its place in the cache at once.
        [[nodiscard]] std::size_t CacheSlot(AISelectSide side, AIIncludeType type) const;
        [[nodiscard]] std::string ToString() const;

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

    private:
        void BuildKey();
        std::string m_strKey;
        // CacheSlot's answers for the three sides and the three include
        // types, kNoSlot until asked; cleared when the key changes.
        static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
        mutable std::size_t m_slots[3][3] = {
            {kNoSlot, kNoSlot, kNoSlot}, {kNoSlot, kNoSlot, kNoSlot}, {kNoSlot, kNoSlot, kNoSlot}};
    };

    // Builds the row from its JSON text (one element of the table), with the
    // cache slots its conditions are counted in (so that the first walk that
    // counts them makes no key). Throws TableCellError naming the column (and
    // the condition) for a malformed row.
    explicit AISelectCard(const std::string& text);

    // The row's conditions all hold for `player`, tested in order (the first
    // that fails ends the test, drawing nothing). With Position 1 the units
    // the conditions gathered name the point: the only one, or one drawn
    // from the battle's stream. Sets TargetPosition (Infinity: none).
    [[nodiscard]] bool Check(Player& player);
    // Drops the counts that the rows of one card-choice walk share (their
    // storage stays for the next walk).
    static void ClearCache() noexcept { ++m_nWalk; }
    // The count of `condition` for `side` and `type`, computed once per walk.
    [[nodiscard]] static const AISelectRangeResult& GetSelectRangeResult(const AISelectCondition& condition,
                                                                         Player& player, AISelectSide side,
                                                                         AIIncludeType type);

    // Id, description, the conditions and "[" order ids with "," "]", for traces.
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

private:
    // One count per slot; a slot counted in an earlier walk is stale. The
    // slots are numbered by side, include type and condition key
    // (m_dictSlots, a std::map: free of hashing). A deque keeps a returned
    // result in place while later slots are added. Main thread only.
    struct CachedResult {
        AISelectRangeResult result;
        std::uint64_t walk = 0;
    };
    static std::map<std::string, std::size_t> m_dictSlots;
    static std::deque<CachedResult> m_listCached;
    static std::uint64_t m_nWalk;
    // The units gathered by one Check, its storage kept between calls.
    static detail::PoolList<BattleUnitObject*> m_listGathered;
};

} // namespace HotFix_Common

#pragma once
// The four computer-player tables for the whole run: card-choice rows
// ("Json/basic_ai_card.json", by AI type), placement rows
// ("Json/basic_ai.json"), counter-card tables ("Json/basic_ai_troop.json",
// by group and races) and relation rules ("Json/basic_ai_relation.json").
// Loaded once before the first battle, after the card table; every computer
// player of every battle reads the same rows afterwards.
//
// A malformed file is a load error (logged through EngineTools and returned)
// naming the table, the row or key and the column; the table of that file
// and every table loaded before it stay as they were, and Inited stays false
// until all four load.
//
// Threads: the instance is made once, safely against concurrent first use;
// loading and queries run on the main thread.

#include "battle/model/ai/AIBase.h"
#include "battle/model/ai/AICardRelation.h"
#include "battle/model/ai/AISelectCard.h"
#include "battle/model/ai/AITroopChange.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace HotFix_Common {

class AIManager {
public:
    static constexpr const char* kSelectCardTable = "Json/basic_ai_card.json";
    static constexpr const char* kPlacementTable = "Json/basic_ai.json";
    static constexpr const char* kTroopTable = "Json/basic_ai_troop.json";
    static constexpr const char* kRelationTable = "Json/basic_ai_relation.json";

    using RaceMap = std::map<RaceType, std::shared_ptr<const AITroopChange>>;

    static AIManager& Instance();

    // The four files through the asset front, in table order, each handed to
    // its Init; stops at the first failure (a missing file is one) and
    // returns its error. None when all four loaded.
    std::optional<std::string> Init();
    std::optional<std::string> Init1(std::string_view dataJson); // card choice
    std::optional<std::string> Init2(std::string_view dataJson); // placement; needs the card table
    std::optional<std::string> Init3(std::string_view dataJson); // counter cards
    std::optional<std::string> Init4(std::string_view dataJson); // relations; sets Inited

    [[nodiscard]] bool Inited() const noexcept { return m_bInited; }

    // The rows of `aiType` (or, when it has none, of type 0) whose race is 0
    // or `raceType`, in file order; possibly empty.
    [[nodiscard]] std::vector<std::shared_ptr<AISelectCard>> getAISelectCard(std::int32_t aiType,
                                                                             std::int32_t raceType) const;
    // The first placement row of the card id in file order, or none.
    [[nodiscard]] std::shared_ptr<const AIBase> getAIById(std::int32_t id) const;
    // The race map of a group, or none.
    [[nodiscard]] const RaceMap* getGroupTroopChange(std::int32_t group) const;
    // The relation rule of an id, or none.
    [[nodiscard]] std::shared_ptr<const AICardRelation> getCardRelation(std::int32_t relation) const;

    // Empties every table (test isolation and the reset between runs).
    void Clear();

private:
    std::map<std::int32_t, std::vector<std::shared_ptr<AISelectCard>>> m_dictAISelectCard;
    std::vector<std::shared_ptr<const AIBase>> m_listAI;
    std::map<std::int32_t, RaceMap> m_dictAIGroupTroopChange;
    std::map<std::int32_t, std::shared_ptr<const AICardRelation>> m_dictAICardRelation;
    bool m_bInited = false;
};

} // namespace HotFix_Common

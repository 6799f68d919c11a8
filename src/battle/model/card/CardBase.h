#pragma once
// One card definition row of "Json/basic_cards.json": what the card is (id,
// kind, race, colour, energy cost, computer-player flags) and its levels.
// Read once from the positional JSON text of the row and shared read-only
// (CardManager owns the rows; holders keep them alive across a reload).

#include "battle/model/card/CardLevel.h"
#include "battle/model/unit/RaceType.h"

#include "lockstep/CardType.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace HotFix_Common {

class UnitBase;

class CardBase {
public:
    // Reads one row: a JSON array of at least 15 cells. A malformed row, or
    // an energy cost below 0, throws TableCellError naming the row id (once
    // read) and the column.
    explicit CardBase(std::string_view text);

    // The level of a card level: none for level 0 or a card without levels;
    // the last level for a level above it; else the first level of that
    // number, or none.
    [[nodiscard]] std::shared_ptr<const CardLevel> getLevelEffect(std::int32_t level) const;
    // The unit row with the card's id, or none.
    [[nodiscard]] std::shared_ptr<const UnitBase> getUnitBase() const;
    // The localised name (table "cardname", no catalog, the id in decimal):
    // "" when the table or catalog is missing, none when the id is.
    [[nodiscard]] std::optional<std::string> cardName() const;

    std::int32_t m_nCardId = 0;
    CardType m_cardType = CardType::None;
    std::int32_t m_nCardColor = 0;
    std::int32_t m_RaceType = 0;    // RaceType; 0 for cards of every race
    std::int32_t m_nCardEnergy = 0; // energy cost
    std::int32_t m_nCardNumber = 0;
    std::string m_sCardSkillDescription;
    bool m_bCardInList = false;                                    // may be drawn at random
    std::int32_t m_nAICatalog = 0;                                 // bit set
    std::int32_t m_nAISort = 0;                                    // bit set
    std::vector<std::shared_ptr<const CardLevel>> m_cardLevelList; // its count is the top level
    std::string m_sVoice;
    std::string m_sBattleView;
};

} // namespace HotFix_Common

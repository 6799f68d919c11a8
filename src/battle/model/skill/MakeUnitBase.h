#pragma once
// One make-unit row of a skill-target node: what the node makes when it acts
// (units in the battle, cards in a deck or a hand). The layout of the row
// depends on its first element; the executor and the hurt objects carry it
// out. Plain data, shared read-only with its definition row.

#include "battle/detail/TableCell.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace HotFix_Common {

class MakeUnitBase {
public:
    enum class MakeUnitType : std::int32_t { ToUnits = 1, ToDecks = 2, ToDecksRandom = 3, ToUnitsRandom = 4 };
    enum class MakeUnitRace : std::int32_t { All = 0, Human = 1, Orc = 2, Demon = 3, Me = 4 };
    enum class MakeUnitCardType : std::int32_t { None = 0, Solider = 1, Building = 2, Magic = 3, BuildingOrMagic = 4 };

    // [1, unitId, amount], [2, unitId, amount, level],
    // [3, race, amount, level, cardType], [4, race, amount, level]; any other
    // type keeps only the type and makes nothing. Throws TableCellError for a
    // row shorter than its type's layout or a cell that is no integer.
    explicit MakeUnitBase(std::string_view text);
    explicit MakeUnitBase(detail::TableCell row);

    // The type as stored: values outside 1..4 are kept as they are.
    [[nodiscard]] MakeUnitType Type() const noexcept { return m_type; }
    [[nodiscard]] MakeUnitRace Race() const noexcept { return m_race; }
    [[nodiscard]] std::int32_t UnitId() const noexcept { return m_unitId; }
    [[nodiscard]] std::int32_t Amount() const noexcept { return m_nAmount; }
    [[nodiscard]] std::int32_t Level() const noexcept { return m_nLevel; }
    [[nodiscard]] MakeUnitCardType CardType() const noexcept { return m_CardType; }

    // For logs.
    [[nodiscard]] std::string ToString() const;

private:
    MakeUnitType m_type{};
    MakeUnitRace m_race = MakeUnitRace::All;
    std::int32_t m_unitId = 0;
    std::int32_t m_nAmount = 0;
    std::int32_t m_nLevel = 0;
    MakeUnitCardType m_CardType = MakeUnitCardType::None;
};

} // namespace HotFix_Common

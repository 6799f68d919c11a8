#pragma once
// The card definition table for the whole run: one CardBase per row of
// "Json/basic_cards.json", grouped by kind (Soldier, Magic, Building, Hero)
// and, within a kind, by ascending energy cost in file order (a stable sort:
// the random picks choose by position, so every client must see one order).
// Loaded before the first battle, shared read-only afterwards; a reload
// builds a new table and replaces the old one, rows handed out stay valid.
//
// Threads: the instance is made once, safely against concurrent first use;
// loading and queries run on the main thread.

#include "battle/model/card/CardBase.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace HotFix_Common {

class CardManager {
public:
    static CardManager& Instance();

    // The text asset "Json/basic_cards.json" through the asset front, then
    // InitAsync. A missing asset is an error like a malformed one.
    std::optional<std::string> Init();
    // Loads the table from its text: a JSON array of rows, each a positional
    // array (or a string holding one). On any malformed row, or a row whose
    // kind is not 1 to 4, the previous table and the loaded flag stay as they
    // were and the error, naming the row, is logged and returned; none on
    // success.
    std::optional<std::string> InitAsync(std::string_view dataJson);

    [[nodiscard]] bool Inited() const noexcept { return m_bInited; }
    // Every row in table order; empty before the first load.
    [[nodiscard]] const std::vector<std::shared_ptr<const CardBase>>& list() const noexcept { return m_listCard; }
    // The rows of kind 1, 2, 3 and 4 at positions 0 to 3, each by energy.
    [[nodiscard]] const std::array<std::vector<std::shared_ptr<const CardBase>>, 4>& list_sort() const noexcept
    {
        return m_listSort;
    }

    // The first row with that id in table order, or none (also before any load).
    [[nodiscard]] std::shared_ptr<const CardBase> getCardById(std::int32_t cardId) const;
    // A row drawn from those that may be drawn at random and pass the filters:
    // race 0 or the row's race 0 or equal; type 0, equal to the row's kind, or
    // 4 for kinds 2 and 3; every catalog bit set in the row's AI catalog;
    // minEnergy <= energy <= maxEnergy. One draw of the battle's random stream
    // when there is a candidate, none otherwise.
    [[nodiscard]] std::shared_ptr<const CardBase> GetRandomCard(std::int32_t race, std::int32_t type,
                                                                std::int32_t catalog, std::int32_t minEnergy,
                                                                std::int32_t maxEnergy) const;
    // A row that is neither the table's first row nor a Hero card, drawn by
    // position until one fits; none (and no draw) when no row can fit.
    [[nodiscard]] std::shared_ptr<const CardBase> GetRandomCard() const;

private:
    std::vector<std::shared_ptr<const CardBase>> m_listCard;
    std::array<std::vector<std::shared_ptr<const CardBase>>, 4> m_listSort;
    bool m_bInited = false;
};

} // namespace HotFix_Common

#pragma once
// The unit definition table, in the least form the players and the unit
// factory need: rows by unit id, loaded from the text of
// "Json/basic_cards_unit.json". One instance for the run; loading and
// queries on the main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace HotFix_Common {

class UnitBase;

class UnitManager {
public:
    static UnitManager& Instance();

    // The table's text asset through the asset front; see InitAsync.
    [[nodiscard]] std::optional<std::string> Init();
    // Loads the table from its text: a JSON array of rows. Each row's card row
    // is looked up in the card table, so the card table loads first. On a
    // malformed row nothing changes and the error, naming the row, is
    // returned (and logged); none on success.
    [[nodiscard]] std::optional<std::string> InitAsync(std::string_view dataJson);

    // The first row with that id, or none.
    [[nodiscard]] std::shared_ptr<const UnitBase> getUnitBaseById(std::int32_t unitId) const;
    [[nodiscard]] bool Inited() const noexcept { return m_bInited; }

private:
    std::vector<std::shared_ptr<const UnitBase>> m_listUnit;
    bool m_bInited = false;
};

} // namespace HotFix_Common

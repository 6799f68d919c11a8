#pragma once
// The unit definition table "Json/basic_cards_unit.json": rows by unit id,
// loaded once per run after the card table (each row links its card row).
// One instance for the run; loading and queries on the main thread.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace HotFix_Common {

class UnitBase;

class UnitManager {
public:
    static UnitManager& Instance();

    // The table's text asset through the asset front; see InitAsync.
    [[nodiscard]] std::optional<std::string> Init();
    // Loads the table from its text: a JSON array of rows (a row may also be a
    // string holding its JSON text); the last row of an id wins. Each row's
    // card row is looked up in the card table, so the card table loads first.
    // Once every row is read, each unit a skill makes must have a row, and no
    // rows may make each other through skills that start when their unit is
    // made (trigger OnCreate): such a loop would make units without end
    // inside one creation. On a malformed row or either fault nothing changes
    // (the previous table stays) and the error, naming the table, row, row id
    // and column (and for a loop its rows), is returned (and logged); none on
    // success.
    [[nodiscard]] std::optional<std::string> InitAsync(std::string_view dataJson);

    // The row of that id, or none.
    [[nodiscard]] std::shared_ptr<const UnitBase> getUnitBaseById(std::int32_t unitId) const;
    [[nodiscard]] bool Inited() const noexcept { return m_bInited; }

private:
    std::map<std::int32_t, std::shared_ptr<const UnitBase>> m_listUnit;
    bool m_bInited = false;
};

} // namespace HotFix_Common

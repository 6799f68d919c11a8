#include "battle/model/unit/UnitManager.h"

#include "battle/detail/TableCells.h"
#include "battle/model/card/CardManager.h"
#include "battle/model/unit/UnitBase.h"

#include "services/EngineTools.h"
#include "services/SimpleLoader.h"

namespace HotFix_Common {

UnitManager& UnitManager::Instance()
{
    static UnitManager instance;
    return instance;
}

std::optional<std::string> UnitManager::Init()
{
    const std::optional<std::string> text = SimpleLoader::LoadText("Json/basic_cards_unit.json", false);
    if (!text) {
        std::string error = "UnitManager: \"Json/basic_cards_unit.json\" not found";
        EngineTools::LogError(error);
        return error;
    }
    return InitAsync(*text);
}

std::optional<std::string> UnitManager::InitAsync(std::string_view dataJson)
{
    std::map<std::int32_t, std::shared_ptr<const UnitBase>> rows;
    std::size_t index = 0;
    using detail::TableCellError;
    using detail::TableCells;
    bool inRows = false;
    try {
        const nlohmann::json table = TableCells::parseArray(TableCells::parse(dataJson, "unit table"), "unit table");
        inRows = true;
        for (; index < table.size(); ++index) {
            auto row = std::make_shared<UnitBase>(TableCells::text(table[index]));
            row->m_cardBase = CardManager::Instance().getCardById(row->m_id);
            const std::int32_t id = row->m_id;
            rows.insert_or_assign(id, std::move(row));
        }
    } catch (TableCellError& e) {
        if (inRows)
            e.setRow(static_cast<std::int32_t>(index));
        e.setTable("Json/basic_cards_unit.json");
        std::string error = e.what();
        EngineTools::LogError(error);
        return error;
    } catch (const std::exception& e) {
        std::string error = "\"Json/basic_cards_unit.json\" row " + std::to_string(index) + ": " + e.what();
        EngineTools::LogError(error);
        return error;
    }
    m_listUnit = std::move(rows);
    m_bInited = true;
    return std::nullopt;
}

std::shared_ptr<const UnitBase> UnitManager::getUnitBaseById(std::int32_t unitId) const
{
    const auto it = m_listUnit.find(unitId);
    return it == m_listUnit.end() ? nullptr : it->second;
}

} // namespace HotFix_Common

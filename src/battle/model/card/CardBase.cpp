#include "battle/model/card/CardBase.h"

#include "battle/detail/JsonCells.h"
#include "battle/model/unit/UnitManager.h"

#include "services/LocaleManager.h"

namespace HotFix_Common {

namespace {

std::int32_t IntAt(const nlohmann::json& row, std::size_t index)
{
    const std::string what = detail::Position(index);
    return detail::CellInt(detail::At(row, index, what), what);
}

} // namespace

CardBase::CardBase(std::string_view text)
{
    const nlohmann::json row = detail::CellArray(detail::ParseJson(text, "card row"), "card row");
    if (row.size() < 15)
        throw std::runtime_error("card row: " + std::to_string(row.size()) + " positions, at least 15 expected");
    m_nCardId = IntAt(row, 0);
    m_cardType = static_cast<CardType>(IntAt(row, 2));
    m_nCardColor = IntAt(row, 3);
    m_RaceType = IntAt(row, 4);
    m_nCardEnergy = IntAt(row, 5);
    m_nCardNumber = IntAt(row, 6);
    m_sCardSkillDescription = detail::CellText(row[8]);
    m_bCardInList = IntAt(row, 9) == 1;
    m_nAICatalog = IntAt(row, 10);
    m_nAISort = IntAt(row, 11);
    const nlohmann::json levels = detail::CellArray(row[12], detail::Position(12));
    const CardLevel* previous = nullptr;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::string what = detail::Position(12) + " level entry " + std::to_string(i);
        const nlohmann::json entry = detail::CellArray(levels[i], what);
        if (entry.size() < 3)
            throw std::runtime_error(what + ": fewer than 3 elements");
        try {
            auto level = std::make_shared<const CardLevel>(previous, detail::CellInt(entry[0], what),
                                                           detail::CellText(entry[1]), detail::CellText(entry[2]),
                                                           m_nCardId);
            previous = level.get();
            m_cardLevelList.push_back(std::move(level));
        } catch (const std::runtime_error& e) {
            throw std::runtime_error(what + ": " + e.what());
        }
    }
    m_sVoice = detail::CellText(row[13]);
    m_sBattleView = detail::CellText(row[14]);
}

std::shared_ptr<const CardLevel> CardBase::getLevelEffect(std::int32_t level) const
{
    if (level == 0 || m_cardLevelList.empty())
        return nullptr;
    if (level > static_cast<std::int32_t>(m_cardLevelList.size()))
        return m_cardLevelList.back();
    for (const auto& l : m_cardLevelList)
        if (l->m_level == level)
            return l;
    return nullptr;
}

std::shared_ptr<const UnitBase> CardBase::getUnitBase() const
{
    return UnitManager::Instance().getUnitBaseById(m_nCardId);
}

std::optional<std::string> CardBase::cardName() const
{
    return LocaleManager::GetStringById("cardname", "", std::to_string(m_nCardId));
}

} // namespace HotFix_Common

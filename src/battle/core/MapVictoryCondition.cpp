/*
 * Copies the rows a mask selects from VictoryManager and joins their descriptions into one text,
 * looking the texts up again on each ShowText() call.
 */
#include "battle/core/MapVictoryCondition.h"

#include "services/locale/LocaleManager.h"

namespace HotFix_Common {

MapVictoryCondition::MapVictoryCondition(std::int32_t mask) : list(VictoryManager::Instance().GetConditions(mask)) {}

std::optional<std::string> MapVictoryCondition::ShowText() const
{
    if (list.empty())
        return std::nullopt;
    // A missing heading becomes empty text, so the conditions are still listed.
    std::string text = LocaleManager::GetStringById(LocaleManager::SYSTEM, "AdventureMap", "WinCondition").value_or("");
    text += "：\n";
    for (const Condition& c : list)
        text += "  " + c.desc() + "\n";
    return text;
}

} // namespace HotFix_Common

// sim-float: unit-table numbers read as floats before they become Fix64, view values of hit skins, controllers, sounds
#include "battle/model/skill/SkillControllerData.h"

#include "battle/detail/TableCells.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace HotFix_Common {

using detail::TableCellError;
using detail::TableCells;

SkillControllerData::SkillControllerData(std::string_view text)
{
    if (text.empty())
        return;
    const nlohmann::json o = TableCells::parseObjectText(text, "skill controller");
    if (o.contains("ctrl"))
        ctrl = TableCells::text(o["ctrl"]);
    if (o.contains("name"))
        animation = TableCells::text(o["name"]);
    if (o.contains("skin"))
        skin = TableCells::text(o["skin"]);
    if (o.contains("skin_delay")) {
        const std::string delay = TableCells::text(o["skin_delay"]);
        // from_chars: the same digits give the same float on every client,
        // whatever the locale.
        float v = 0.0f;
        const char* end = delay.data() + delay.size();
        const auto [ptr, ec] = std::from_chars(delay.data(), end, v);
        if (ec != std::errc() || ptr != end || !std::isfinite(v))
            throw TableCellError("skill controller \"skin_delay\" must be a number, got \"" + delay + '"');
        skin_delay = v;
    }
}

std::string SkillControllerData::ToString() const
{
    return "ctrl = " + ctrl + ", animation = " + animation + ", skin = " + skin;
}

} // namespace HotFix_Common

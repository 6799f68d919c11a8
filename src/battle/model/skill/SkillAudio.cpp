// sim-float: unit-table numbers read as floats before they become Fix64, view values of hit skins, controllers, sounds
#include "battle/model/skill/SkillAudio.h"

#include "battle/detail/TableCells.h"

namespace HotFix_Common {

using detail::TableCells;

SkillAudio::SkillAudio(std::string_view text)
{
    const nlohmann::json row = TableCells::parseArrayText(text, "skill audio");
    const std::int32_t frame = TableCells::integer(TableCells::at(row, 0, "skill audio"), "skill audio frame");
    m_strAudio = TableCells::text(TableCells::at(row, 1, "skill audio"));
    m_fAtTime = static_cast<float>(frame) * 0.03333f;
}

} // namespace HotFix_Common

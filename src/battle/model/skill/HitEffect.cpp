#include "battle/model/skill/HitEffect.h"

#include "battle/detail/SkillRowReader.h"

namespace HotFix_Common {

HitEffect::HitEffect(std::string_view text) : HitEffect(SkillRowCell{SkillRowReader::parseArrayText(text, "hit effect row")})
{
}

HitEffect::HitEffect(SkillRowCell row)
    : m_id(SkillRowReader::integer(SkillRowReader::at(row.json, 0, "hit effect row"), "hit effect id")),
      m_value(SkillRowReader::integer(SkillRowReader::at(row.json, 1, "hit effect row"), "hit effect value"))
{
}

} // namespace HotFix_Common

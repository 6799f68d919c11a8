/*
 * Builds a hit effect from a table row: the text form parses the row and hands it to the row form,
 * which reads cell 0 as the id and cell 1 as the value.
 */
#include "battle/model/skill/HitEffect.h"

#include "battle/detail/TableCells.h"

namespace HotFix_Common {

using detail::TableCells;

HitEffect::HitEffect(std::string_view text)
    : HitEffect(detail::TableCell{TableCells::parseArrayText(text, "hit effect row")})
{}

HitEffect::HitEffect(detail::TableCell row)
    : m_id(TableCells::integer(TableCells::at(row.json, 0, "hit effect row"), "hit effect id")),
      m_value(TableCells::integer(TableCells::at(row.json, 1, "hit effect row"), "hit effect value"))
{}

} // namespace HotFix_Common

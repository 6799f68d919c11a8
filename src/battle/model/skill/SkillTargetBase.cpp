// sim-float: unit-table numbers read as floats before they become Fix64, view values of hit skins, controllers, sounds
#include "battle/model/skill/SkillTargetBase.h"

#include "battle/core/GameData.h"
#include "battle/detail/TableCells.h"
#include "battle/model/skill/SkillBase.h"

namespace HotFix_Common {

using detail::TableCellError;
using detail::TableCells;
using LockStep::Fix64;
using nlohmann::json;

namespace {

// Cells 5 and 27: one HitEffect per [id, value] element; any form other than
// an array gives no effects.
std::vector<HitEffect> effectRows(const json& cell)
{
    std::vector<HitEffect> out;
    if (!cell.is_array())
        return out;
    out.reserve(cell.size());
    for (const json& row : cell)
        out.emplace_back(detail::TableCell{row});
    return out;
}

} // namespace

SkillTargetBase::SkillTargetBase(std::int32_t id, std::string_view text)
    : SkillTargetBase(id, detail::TableCell{[&] {
                          try {
                              return TableCells::parseArrayText(text, "node row");
                          } catch (TableCellError& e) {
                              e.setSkillId(id);
                              e.setTable(SkillBase::kTable);
                              throw;
                          }
                      }()})
{}

SkillTargetBase::SkillTargetBase(std::int32_t id, detail::TableCell cellRow) : m_nId(id)
{
    const json& row = cellRow.json;
    std::int32_t column = -1;
    const auto cell = [&](std::int32_t c) -> const json& {
        column = c;
        return TableCells::at(row, static_cast<std::size_t>(c), "node row");
    };
    const auto integer = [&](std::int32_t c) { return TableCells::integer(cell(c), "cell"); };
    const auto number = [&](std::int32_t c) { return Fix64(TableCells::number(cell(c), "cell")); };
    const Fix64 ratio(GameData::g_nDistanceRatio);
    try {
        // A short row fails before any cell is read, whichever cell is missing.
        if (!row.is_array() || row.size() < kCells) {
            column = row.is_array() ? static_cast<std::int32_t>(row.size()) : -1;
            throw TableCellError(row.is_array() ? "node row has " + std::to_string(row.size()) + " cells, needs 28"
                                                : "node row must be an array, got " + TableCells::kindName(row));
        }
        // The node and parent ids first: a later error then names the node.
        m_stTargetId = integer(20);
        m_stParentId = integer(21);
        m_stCatalog = integer(0);
        m_stTarget = integer(1);
        m_stAttackIndex = number(2);
        if (const json& hits = cell(3); hits.is_array()) {
            for (const json& h : hits)
                m_stHitIndex.emplace_back(TableCells::number(h, "hit offset"));
        } else {
            m_stHitIndex.emplace_back(TableCells::number(hits, "cell"));
        }
        m_hitSkin = HitSkin::GetHitSkin(TableCells::text(cell(4)));
        m_stHitEffects = effectRows(cell(5));
        if (const json& makes = cell(6); makes.is_array()) {
            for (const json& m : makes)
                m_stMakeUnits.emplace_back(detail::TableCell{m});
        }
        m_stBeatBackDistance = Fix64(integer(7)) / 250.0f;
        // Integer division first: the speed is a whole number of world units.
        m_stBulletSpeed = Fix64(integer(8) / GameData::g_nDistanceRatio);
        m_bulletSkin = HotFix_Common::BulletSkin(TableCells::text(cell(9)));
        m_stTargetPos = integer(10);
        // A shape with a negative reach would never take a target.
        if (const std::int32_t reach = integer(11); reach < 0)
            throw TableCellError("reach " + std::to_string(reach) + " is below 0");
        m_stTargetDistance = Fix64(integer(11)) / ratio;
        // A fan's cell is its full angle in degrees; other shapes give a radius.
        m_stTargetExplode = m_stTargetPos == static_cast<std::int32_t>(TargetPosType::Fan) ? Fix64(integer(12)) / 2.0f
                                                                                           : Fix64(integer(12)) / ratio;
        m_stTargetArmor = integer(13);
        m_stTargetRace = integer(14);
        m_stEffectiveArmor = integer(15);
        m_stEffectiveRace = integer(16);
        m_stOverlay = integer(17);
        m_stOverlayId = integer(22);
        m_stDuration = number(18);
        m_stInterval = number(19);
        m_stHurtType = integer(23);
        m_stForceOnParent = integer(24) == 1;
        m_nBuffCanRemove = integer(25);
        if (std::string audio = TableCells::text(cell(26)); audio != "null")
            m_stHitAudio = std::move(audio);
        m_hitAttributes = effectRows(cell(27));
    } catch (TableCellError& e) {
        if (column >= 0)
            e.setColumn(column);
        if (column != 20 && row.is_array() && row.size() >= kCells)
            e.setNodeId(m_stTargetId);
        e.setSkillId(id);
        e.setTable(SkillBase::kTable);
        throw;
    }
}

} // namespace HotFix_Common

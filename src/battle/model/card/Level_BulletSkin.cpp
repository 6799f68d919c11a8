// sim-float: view scales, table values read as floats, joystick hundredths in single precision, result scores, developer colour
#include "battle/model/card/Level_BulletSkin.h"

#include "battle/detail/TableCells.h"

namespace HotFix_Common {

using detail::TableCells;

namespace {

std::vector<std::int32_t> IntList(const nlohmann::json& cell, std::string_view what)
{
    const nlohmann::json list = TableCells::parseArray(cell, what);
    std::vector<std::int32_t> out;
    out.reserve(list.size());
    for (const nlohmann::json& v : list)
        out.push_back(TableCells::integerOrText(v, what));
    return out;
}

} // namespace

Level_BulletSkin::Level_BulletSkin(std::string_view text)
{
    if (text.empty() || text == "null")
        return;
    const nlohmann::json entry =
        TableCells::parseArray(TableCells::parse(text, "level bullet skin"), "level bullet skin");
    // An entry has the form [catalog, object]. For example, [1, {"split": [10, 20]}] gives catalog
    // 1, type 3 and the split list 10, 20.
    m_catalog = TableCells::integerOrText(TableCells::at(entry, 0, "level bullet skin"), "level bullet skin catalog");
    const nlohmann::json object =
        TableCells::parseObject(TableCells::at(entry, 1, "level bullet skin"), "level bullet skin");
    if (object.contains("skin"))
        m_skin = detail::SharedPiece<std::string>(TableCells::text(object["skin"]));
    if (object.contains("split")) {
        m_type = 3;
        m_split = detail::SharedPiece(IntList(object["split"], "level bullet skin split"));
    }
    // The hurt factor and the hit split type are read only together with hit_split. Without it
    // they keep their initial values.
    if (!object.contains("hit_split"))
        return;
    m_hitSplit = detail::SharedPiece(IntList(object["hit_split"], "level bullet skin hit_split"));
    if (object.contains("hit_split_hurt")) {
        // A percentage turned into a factor in single precision, as every
        // client converts it.
        const float percent = static_cast<float>(TableCells::integerOrText(object["hit_split_hurt"], "hit_split_hurt"));
        // A table value of 75 becomes 0.75.
        m_hitSplitHurt = LockStep::Fix64(percent / 100.0F);
    }
    if (object.contains("hit_split_type"))
        m_hitSplitType = TableCells::integerOrText(object["hit_split_type"], "hit_split_type");
}

// Fills each field on its own, so one skin can mix values from several levels: an entry with only
// a skin name, above one with a split list and type 3, keeps its name and takes the list and the
// type. The catalog is not compared here; the caller has to pair skins of the same catalog.
void Level_BulletSkin::Concat(const Level_BulletSkin* bullet)
{
    if (!bullet)
        return;
    if (m_type == 0)
        m_type = bullet->m_type;
    // An empty name counts as not given.
    if (!m_skin || m_skin.get()->empty())
        m_skin = bullet->m_skin;
    if (!m_split)
        m_split = bullet->m_split;
    if (!m_hitSplit)
        m_hitSplit = bullet->m_hitSplit;
    // Negative infinity marks a factor that was not given, so an explicit 0 is kept and not
    // replaced from below. For the hit split type, 0 itself is that mark, so an explicit 0 there
    // does take the lower level's value.
    if (LockStep::Fix64::IsNegativeInfinity(m_hitSplitHurt))
        m_hitSplitHurt = bullet->m_hitSplitHurt;
    if (m_hitSplitType == 0)
        m_hitSplitType = bullet->m_hitSplitType;
}

} // namespace HotFix_Common

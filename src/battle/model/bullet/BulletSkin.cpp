// sim-float: unit-table numbers read as floats before they become Fix64, view values of hit skins, controllers, sounds
#include "battle/model/bullet/BulletSkin.h"

#include "battle/core/GameData.h"
#include "battle/detail/TableCells.h"
#include "battle/model/card/Level_BulletSkin.h"

#include <cstdio>

namespace HotFix_Common {

using detail::TableCellError;
using detail::TableCells;
using nlohmann::json;

namespace {

// The cell must hold an array and each element is converted by the integer reader, with `what`
// naming the cell in an error. An empty array gives an empty list, which is not the same as no
// list: Combine and ToString treat the two differently.
std::vector<std::int32_t> integers(const json& cell, const char* what)
{
    const json array = TableCells::parseArray(cell, what);
    std::vector<std::int32_t> out;
    out.reserve(array.size());
    for (const json& v : array)
        out.push_back(TableCells::integer(v, what));
    return out;
}

// A type cast from a table number may match no enumerator; the switch then falls through to
// "unknown", so logging such a skin still works.
const char* TypeName(BulletSkin::BulletType type) noexcept
{
    switch (type) {
    case BulletSkin::BulletType::None:
        return "None";
    case BulletSkin::BulletType::SINGLE:
        return "SINGLE";
    case BulletSkin::BulletType::LINE:
        return "LINE";
    case BulletSkin::BulletType::SPLIT:
        return "SPLIT";
    }
    return "unknown";
}

const char* SplitTypeName(BulletSkin::BulletSplitType type) noexcept
{
    switch (type) {
    case BulletSkin::BulletSplitType::None:
        return "None";
    case BulletSkin::BulletSplitType::Angle:
        return "Angle";
    case BulletSkin::BulletSplitType::Nearest:
        return "Nearest";
    }
    return "unknown";
}

// Keeps a missing list apart from an empty one in the log: none prints "null", an empty list "()",
// and -15, 0, 15 prints "(-15,0,15)".
std::string ListText(const std::optional<std::vector<std::int32_t>>& list)
{
    if (!list)
        return "null";
    std::string text = "(";
    for (std::size_t i = 0; i < list->size(); ++i)
        text += (i ? "," : "") + std::to_string((*list)[i]);
    return text + ")";
}

} // namespace

std::string BulletSkin::ToString() const
{
    char offset[64];
    // The buffer is bounded, so very large offsets are cut short in the log instead of overrunning
    // it.
    std::snprintf(offset, sizeof offset, "(%.1f, %.1f)", static_cast<double>(m_offset.x),
                  static_cast<double>(m_offset.y));
    const std::string hurt = m_hitSplitHurt == LockStep::Fix64::NegativeInfinity ? "NaN" : m_hitSplitHurt.ToString();
    return std::string("bullet[type: ") + TypeName(m_type) + ", skin: " + m_skin.get().value_or("") +
        ", png: " + (m_bPng ? "True" : "False") + ", hit: " + m_hit.get().value_or("") + ", offset: " + offset +
        ", split: " + ListText(m_split.get()) + ", hitSplit: " + ListText(m_hitSplit.get()) + ", splitHurt: " + hurt +
        ", splitType: " + SplitTypeName(m_hitSplitType) + "]";
}

BulletSkin::BulletSkin(std::string_view text)
{
    // Returns before the hit-split defaults below are set, so such a skin has no hit-split list at
    // all, not an empty one.
    if (text.empty())
        return;
    const json o = TableCells::parseObjectText(text, "bullet skin");
    if (!o.contains("skin"))
        throw TableCellError("bullet skin has no \"skin\"");
    m_skin = detail::SharedPiece<std::string>(TableCells::text(o["skin"]));
    if (o.contains("png"))
        m_bPng = TableCells::boolean(o["png"], "bullet skin \"png\"");
    if (o.contains("hit"))
        m_hit = detail::SharedPiece<std::string>(TableCells::text(o["hit"]));
    if (o.contains("offset")) {
        const json offset = TableCells::parseArray(o["offset"], "bullet skin \"offset\"");
        // Both offsets are divided as floats, which is fine for a view value: with a ratio of 100,
        // a cell of [50, 20] would give (0.5, 0.2).
        const float ratio = static_cast<float>(GameData::g_nDistanceRatio);
        m_offset.x = TableCells::number(TableCells::at(offset, 0, "bullet skin \"offset\""), "bullet offset") / ratio;
        m_offset.y = TableCells::number(TableCells::at(offset, 1, "bullet skin \"offset\""), "bullet offset") / ratio;
    }
    // The only type this constructor sets is SPLIT. Without the key the type stays None until
    // Combine takes one from a level.
    if (o.contains("split")) {
        m_type = BulletType::SPLIT;
        m_split = detail::SharedPiece(integers(o["split"], "bullet skin \"split\""));
    }
    // Set ahead of the early return, so a skin without a hit split still carries a factor of one.
    m_hitSplitHurt = LockStep::Fix64::One;
    // The hurt factor and the split type are read only together with "hit_split"; without it they
    // are ignored, the list is empty and the split type stays None.
    if (!o.contains("hit_split")) {
        m_hitSplit = detail::SharedPiece(std::vector<std::int32_t>{});
        return;
    }
    m_hitSplit = detail::SharedPiece(integers(o["hit_split"], "bullet skin \"hit_split\""));
    // The cell is a whole percentage: 50 becomes 0.5. When the key is missing the factor stays at
    // one.
    if (o.contains("hit_split_hurt"))
        m_hitSplitHurt = LockStep::Fix64(
            static_cast<float>(TableCells::integer(o["hit_split_hurt"], "bullet skin \"hit_split_hurt\"")) / 100.0f);
    // Angle is the default once a hit split is given; a "hit_split_type" of 2 selects Nearest
    // instead.
    m_hitSplitType = BulletSplitType::Angle;
    if (o.contains("hit_split_type"))
        m_hitSplitType =
            static_cast<BulletSplitType>(TableCells::integer(o["hit_split_type"], "bullet skin \"hit_split_type\""));
}

// Each field has its own mark for "not set by the level": 0 for the two types, none or empty for
// the name, none for the lists, negative infinity for the hurt factor. The png flag, the hit name
// and the offset always stay those of the row.
void BulletSkin::Combine(const Level_BulletSkin* level)
{
    if (!level)
        return;
    if (level->m_type != 0)
        m_type = static_cast<BulletType>(level->m_type);
    if (level->m_skin && !level->m_skin.get()->empty())
        m_skin = level->m_skin;
    // An empty list counts as set, so a level can take away the row's angles. Replacing the list
    // leaves the bullet type alone; that follows the level's type only.
    if (level->m_split)
        m_split = level->m_split;
    if (level->m_hitSplit)
        m_hitSplit = level->m_hitSplit;
    // Zero is a usable factor, so it cannot mean "not set"; negative infinity does.
    if (!LockStep::Fix64::IsNegativeInfinity(level->m_hitSplitHurt))
        m_hitSplitHurt = level->m_hitSplitHurt;
    if (level->m_hitSplitType != 0)
        m_hitSplitType = static_cast<BulletSplitType>(level->m_hitSplitType);
}

} // namespace HotFix_Common

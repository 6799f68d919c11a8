// sim-float: unit-table numbers read as floats before they become Fix64, view values of hit skins, controllers, sounds
#include "battle/model/skill/HitSkin.h"

#include "battle/core/GameData.h"
#include "battle/detail/TableCells.h"

#include "engine/JsonText.h"

namespace HotFix_Common {

using detail::TableCellError;
using detail::TableCells;
using nlohmann::json;

// The cell nests JSON as text, so "buff" and its "skin" are each parsed again. A "hit" entry plus
// a buff "skin" array of two names gives three skins: one Hit, then two Buff.
std::vector<HitSkin> HitSkin::GetHitSkin(std::string_view text)
{
    std::vector<HitSkin> list;
    // An empty cell means no skins and is not an error.
    if (text.empty())
        return list;
    // Text the reader rejects fails the load: ending the list there would
    // drop the skins after the fault without a word.
    const json root = TableCells::parse(text, "hit skin");
    if (!root.is_object())
        throw TableCellError("hit skin must be an object, got " + TableCells::kindName(root));
    if (const auto hit = root.find("hit"); hit != root.end()) {
        HitSkin skin(HitType::Hit);
        skin.Create(TableCells::text(*hit));
        list.push_back(std::move(skin));
    }
    if (const auto buffCell = root.find("buff"); buffCell != root.end()) {
        // Kept as text because each buff skin below reads the whole object again.
        const std::string buffText = TableCells::text(*buffCell);
        const json buff = TableCells::parse(buffText, "hit skin \"buff\"");
        if (!buff.is_object())
            throw TableCellError("hit skin \"buff\" must be an object, got " + TableCells::kindName(buff));
        // Without a "skin" array the buff object gives no skins, whatever other keys it holds.
        if (const auto names = buff.find("skin"); names != buff.end()) {
            const json array = TableCells::parse(TableCells::text(*names), "hit skin \"buff\" \"skin\"");
            if (!array.is_array())
                throw TableCellError("hit skin \"buff\" \"skin\" must be an array, got " + TableCells::kindName(array));
            for (const json& name : array) {
                // Skins of one buff object share its height, scale and other settings and differ
                // only in name.
                HitSkin skin(HitType::Buff);
                skin.Create(buffText, TableCells::text(name));
                list.push_back(std::move(skin));
            }
        }
    }
    return list;
}

HitSkin& HitSkin::Create(std::string_view text)
{
    // Leaves the skin untouched, so not even the default animation name is added.
    if (text.empty())
        return *this;
    std::size_t tooDeepAt = 0;
    // Checked before parsing, so text nested too deep throws here and is not taken for a name.
    if (!Engine::JsonText::WithinDepth(text, Engine::JsonText::kMaxDepth, tooDeepAt))
        throw TableCellError("hit skin entry nested deeper than " + std::to_string(Engine::JsonText::kMaxDepth) +
                             " levels at byte " + std::to_string(tooDeepAt));
    // Text that is no JSON at all is a skin's name.
    const json o = json::parse(text, nullptr, false);
    // With exceptions off, the parser marks bad text as discarded. An unquoted fire_01 becomes the
    // name, while 12 is valid JSON and throws below. A bare name keeps the other fields as they
    // were and adds no animation.
    if (o.is_discarded()) {
        m_skin = std::string(text);
        return *this;
    }
    if (!o.is_object())
        throw TableCellError("hit skin entry must be an object or a name, got " + TableCells::kindName(o));
    const auto has = [&](const char* key) { return o.contains(key); };
    // In a buff object "skin" holds the array of names, so a Buff skin gets its name from the
    // two-argument Create.
    if (m_type == HitType::Hit && has("skin"))
        m_skin = TableCells::text(o["skin"]);
    // Here and below, a missing key keeps the field's current value, such as height 80 or m_bAdd
    // true on a new skin.
    if (has("h"))
        m_fHeight = TableCells::number(o["h"], "hit skin \"h\"");
    if (has("hide"))
        m_bHide = TableCells::boolean(o["hide"], "hit skin \"hide\"");
    if (has("scale"))
        m_fScale = TableCells::number(o["scale"], "hit skin \"scale\"");
    if (has("png"))
        m_bPng = TableCells::boolean(o["png"], "hit skin \"png\"");
    if (has("loop"))
        m_bLoop = TableCells::boolean(o["loop"], "hit skin \"loop\"");
    if (has("animation")) {
        // Names are appended to the list; an empty array adds none, and the default name is used
        // only when the key is missing.
        const json names = TableCells::parseArray(o["animation"], "hit skin \"animation\"");
        for (const json& name : names)
            m_animation.push_back(TableCells::text(name));
    } else {
        m_animation.emplace_back("animation");
    }
    // Without this key the field stays 0, which is neither Top nor Bottom.
    if (has("valign"))
        m_valign = static_cast<ValignType>(TableCells::integer(o["valign"], "hit skin \"valign\""));
    if (has("disappear"))
        m_bDisappear = TableCells::boolean(o["disappear"], "hit skin \"disappear\"");
    if (has("add"))
        m_bAdd = TableCells::boolean(o["add"], "hit skin \"add\"");
    if (has("size")) {
        const json size = TableCells::parseArray(o["size"], "hit skin \"size\"");
        // The array is ordered y, height, width in table units, and dividing by the distance ratio
        // gives world units. With a ratio of 100, [50, 200, 120] becomes y 0.5, height 2 and width
        // 1.2.
        const auto world = [&](std::size_t i) {
            const float v = TableCells::number(TableCells::at(size, i, "hit skin \"size\""), "hit skin size");
            return LockStep::Fix64(v / static_cast<float>(GameData::g_nDistanceRatio));
        };
        // Checked from the last element: a short array fails before any field changes.
        m_skinBodyWidth = world(2);
        m_skinHeight = world(1);
        m_skinY = world(0);
    }
    if (has("parent"))
        m_bParent = TableCells::boolean(o["parent"], "hit skin \"parent\"");
    return *this;
}

HitSkin& HitSkin::Create(std::string_view text, std::string skin)
{
    Create(text);
    // Set after the read, because a text that is a bare name would have filled m_skin itself.
    m_skin = std::move(skin);
    return *this;
}

} // namespace HotFix_Common

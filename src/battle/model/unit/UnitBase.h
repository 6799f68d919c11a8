#pragma once
// sim-float: view scales, table values read as floats, joystick hundredths in single precision, result scores, developer colour
// One unit definition row of "Json/basic_cards_unit.json": a positional JSON
// array of 26 columns (15 and 16 unread) with the unit's stats, body sizes,
// race and armour, hints for the computer player, its permanent effects and
// its skill rows. Read once and shared read-only by every unit made from it.

#include "battle/model/skill/HitEffect.h"

#include "lockstep/CardType.h"
#include "lockstep/Fix64.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace HotFix_Common {

class CardBase;
class SkillBase;

class UnitBase {
public:
    // A row with every field at its default; the reader fills it.
    UnitBase() = default;
    // Reads one row: a JSON array of 26 columns. A malformed row, hit points
    // not above 0, a reach below 0 (the unit's, a skill's or a node's), or an
    // effect id outside 0 to 44 and 99 in its attributes or its skills' hit
    // lists, throws TableCellError naming the row id and the column (a
    // skill's, for its rows).
    explicit UnitBase(std::string_view text);

    std::int32_t m_id = 0;
    std::shared_ptr<const CardBase> m_cardBase; // the card row of the same id, looked up at load time
    std::string m_unitName;
    std::string m_unitSkin;
    CardType m_unitType = CardType::None;
    std::string m_unitAtkDescription;          // card information only
    LockStep::Fix64 m_unitAtkDistance;         // world units
    float m_unitAtkDistanceDescription = 0.0F; // the same cell in table units, for the description
    std::int32_t m_unitHp = 0;
    LockStep::Fix64 m_unitAtkSpeed;      // card information only
    LockStep::Fix64 m_unitMoveSpeed;     // world units per second
    std::int32_t m_unitLiveDuration = 0; // s; 0 unlimited
    LockStep::Fix64 m_unitY;             // flying height
    LockStep::Fix64 m_unitHeight;
    LockStep::Fix64 m_unitBodyWidth;    // half extent on the ground
    LockStep::Fix64 m_unitWidth;        // radius of every distance test
    std::int32_t m_unitWeight = 0;      // separation order; heavier first
    std::int32_t m_unitRace = 0;        // RaceType
    std::int32_t m_unitArmor = 0;       // ArmorType flags
    float m_unitScale = 1.0F;           // view scale (table value x 1.1)
    std::int32_t m_unitRemoveDelay = 0; // views only
    std::int32_t m_unitInBattle = 0;    // views only
    LockStep::Fix64 m_unitVisionDistance;
    LockStep::Fix64 m_unitExtraAtkDistance;
    bool m_unitAntiStealth = false;
    std::int32_t m_nAICatalog = 0;
    std::int32_t m_nAISort = 0;
    std::int32_t m_bAIAvoid = 0;
    // Column 21: effects the unit always carries (getEffect merges the first of an id).
    std::vector<HitEffect> m_unitAddAttributes;
    // Column 25, in order: the first is the normal attack, the second the main skill.
    std::vector<std::shared_ptr<const SkillBase>> m_unitSkills;

    // The reach for card information: the localised close-range text up to 90
    // table units, else the reach / 40 in metres ("3" and the "Meter" text for 120).
    [[nodiscard]] std::string AtkDistanceDescription() const;

    // Effect ids a row may carry: the kind table's 0 to 44, and 99 (a status).
    [[nodiscard]] static bool IsKnownEffectId(std::int32_t id) noexcept;
};

} // namespace HotFix_Common

/*
 * Condenses a map's state into a few outcome numbers without changing the map. The map's concrete
 * type, found by dynamic casts, decides where waves and towers are read; crystals and dialogue
 * units are read through the base map.
 */
#include "battle/modes/maps/ModeOutcome.h"

#include "battle/model/unit/BattleUnitObject.h"
#include "battle/modes/maps/AdventureMapManager.h"
#include "battle/modes/maps/Map3V3.h"
#include "battle/modes/maps/MapAdventureMagic.h"
#include "battle/modes/maps/MapAdventureTD.h"
#include "battle/modes/maps/MapMultipleTD.h"
#include "battle/modes/maps/MapObject.h"

#include <algorithm>

namespace HotFix_Common {

namespace {

// Being killed is not enough: a unit removed with hp left does not count, nor does a missing one.
bool KilledByDamage(const BattleUnitObject* unit)
{
    return unit && unit->bKilled() && unit->m_fixHp <= LockStep::Fix64::Zero;
}

std::int32_t Waves(const MapObject& map)
{
    if (const auto* m = dynamic_cast<const Map3V3*>(&map))
        return m->WavesSpawned();
    if (const auto* m = dynamic_cast<const MapMultipleTD*>(&map)) {
        std::int32_t rounds = 0;
        // The stage index may pass the last stage, so it is capped: bases at 7 of 5 and 3 of 5
        // give 5 + 3 = 8.
        for (const MapTdBase& base : m->m_TdBase)
            rounds += std::min(base.StageIndex, base.MaxStage);
        return rounds;
    }
    if (const auto* m = dynamic_cast<const MapAdventureTD*>(&map))
        return m->WavesSpawned();
    if (const auto* m = dynamic_cast<const MapAdventureMagic*>(&map))
        return m->WavesSpawned();
    return 0;
}

std::int32_t DialogueUnits(const MapObject& map)
{
    const AdventureMapBase* row = AdventureMapManager::Instance().GetAdMapBaseByMapId(map.Id());
    const AdMapDialogue* dialogue = map.IsAdventure() && row
        ? row->GetDialogueByTrigger(static_cast<std::int32_t>(AdventureMapDialogueTrigger::BattleEnter))
        : nullptr;
    // Reached for a map that is no adventure, has no table row or has no battle-entry dialogue.
    if (!dialogue)
        return 0;
    // An entry counts only if it names a unit and that unit has been made.
    return static_cast<std::int32_t>(
        std::count_if(dialogue->m_listDialogueUnit.begin(), dialogue->m_listDialogueUnit.end(),
                      [](const AdMapDialogueUnit& entry) { return entry.UnitId != 0 && entry.Unit; }));
}

} // namespace

ModeOutcome ModeOutcome::Of(const MapObject& map)
{
    ModeOutcome outcome;
    outcome.waves = Waves(map);
    outcome.crystalsKilledByDamage =
        (KilledByDamage(map.m_Crystal1.get()) ? 1 : 0) + (KilledByDamage(map.m_Crystal2.get()) ? 1 : 0);
    // Other maps keep the field's default.
    if (const auto* m = dynamic_cast<const Map3V3*>(&map))
        outcome.towersKilledByDamage = m->TowersKilledByDamage();
    outcome.dialogueUnits = DialogueUnits(map);
    return outcome;
}

} // namespace HotFix_Common

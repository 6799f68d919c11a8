#pragma once
// sim-float: view scales, table values read as floats, joystick hundredths in single precision, result scores, developer colour
// The creation parameters of one unit, filled by the caller and read by
// UnitFactory::make; callers may reuse a record for further units.

#include "battle/model/skill/HitEffect.h"
#include "battle/model/skill/SkillEffectData.h"
#include "battle/model/unit/UnitCreateType.h"

#include "lockstep/CardType.h"
#include "lockstep/Fix64.h"
#include "lockstep/FixVector3.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace HotFix_Common {

class BattleUnitObject;
class MapPath;

class UnitCreateParams {
public:
    UnitCreateParams(std::int32_t id, CardType cardType) : unitId(id), type(cardType) {}

    std::int32_t unitId;            // row id; 0 makes no unit
    CardType type;                  // kind of card the unit is made for; Hero makes a hero
    LockStep::FixVector3 position;  // requested; the unit's kind may move it
    std::vector<HitEffect> effects; // not read by unit creation
    LockStep::Fix64 hpRatio;        // not read by unit creation
    LockStep::Fix64 maxHp;          // above 0: instead of the row's
    LockStep::Fix64 hp;             // above 0: current hit points, and level hp effects are skipped
    bool moveToEmenyHero = false;
    std::shared_ptr<MapPath> mapPath;  // the lane route the unit follows, or none
    BattleUnitObject* maker = nullptr; // the unit that made this one
    LockStep::FixVector3 direction = LockStep::FixVector3::Infinity;
    bool cacheView = false; // a preview unit parked out of sight
    bool EnableStrength = false;
    LockStep::Fix64 BaseDuration;     // s; above 0: instead of the row's life time
    LockStep::Fix64 ActuallyDuration; // s
    LockStep::Fix64 Duration;         // s
    HotFix_Common::UnitCreateType UnitCreateType = HotFix_Common::UnitCreateType::None;
    LockStep::Fix64 VisionDistance; // not 0: instead of the row's
    std::int32_t DelayInBattle = 0; // logic frames before the unit enters the battle
    std::int32_t DelayToAttack = 0; // logic frames before the unit may attack
    std::int32_t TreasureOpenAddEnergy = 0;
    bool ShowSpawn = true;
    std::string Skin;                                // instead of the row's when not empty
    float Scale = 1.0F;                              // view scale, times the row's
    std::map<std::int32_t, SkillEffectData> Effects; // not read by unit creation
};

} // namespace HotFix_Common

#pragma once
// The fog of war of the battle scene as the model sees it: the units that
// reveal the map. The fog of war hands the team manager a weak link to itself
// (TroopManager::FogWar), so a fog of war that is gone is simply absent.

namespace HotFix_Common {

class BattleUnitObject;

class FogWar {
public:
    virtual ~FogWar() = default;
    virtual void AddRevealer(BattleUnitObject& unit) = 0;
    virtual void RemoveRevealer(BattleUnitObject& unit) = 0;
};

} // namespace HotFix_Common

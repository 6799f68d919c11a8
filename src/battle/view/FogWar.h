#pragma once
// The fog of war of the battle scene as the model sees it: the units that
// reveal the map, and the fog switched off at the end of a battle. The scene
// installs its fog with the view set (BattleViews::Fog); without one the
// null fog does nothing. Main thread.

namespace HotFix_Common {

class BattleUnitObject;

class FogWar {
public:
    virtual ~FogWar() = default;
    // Listed once, in the order added.
    virtual void AddRevealer(BattleUnitObject& unit) = 0;
    virtual void RemoveRevealer(BattleUnitObject& unit) = 0;
    // The battle has ended: the fog plane is hidden.
    virtual void FogWarDisabled() = 0;
};

class NullFogWar final : public FogWar {
public:
    void AddRevealer(BattleUnitObject&) override {}
    void RemoveRevealer(BattleUnitObject&) override {}
    void FogWarDisabled() override {}
};

} // namespace HotFix_Common

#pragma once
// The view of a building: its model (the pool's Building object) in the
// side's colours, with the HP bar, its turrets aimed at the running skill's
// target and its range marker sized to the attack distance. Hidden from its
// death until removal; shown again before it goes back to the pool. Made by
// card type Building. Main thread.

#include "scene/unit/UnitControllerBase.h"

namespace HotFix_Common {

class DieView;

class BuildingController : public UnitControllerBase {
public:
    void InitView(Engine::GameObject& view) override;
    void OnAnimationLoaded() override;
    void UpdateSkin() override;
    void OnDie() override;
    void OnRemoveAfterDieView() override;
    void OnRemove() override;

protected:
    // The model's container, shown or hidden as a whole.
    void ShowContainer(bool shown);
    // goAnimation from the view object's record (or its placeholder).
    void BindModel(Engine::GameObject& view);
    // A model drawn as a skeleton (the kit's structures) falls at its death:
    // a die view with nothing of its own to play gets a copy of the model's
    // skeleton in its effect object, which plays the death action there
    // while the model's container is hidden.
    void BindFall(DieView& die);
};

} // namespace HotFix_Common

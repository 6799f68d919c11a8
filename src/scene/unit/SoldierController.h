#pragma once
// The view of a soldier (and, through HeroController, of a hero): the
// unit's skeleton in its side's skin ("blue" or "red"), standing back from
// the unit's centre by about 0.3 of its width, with the HP bar. Made by card
// type Soldier; the base behaviour is UnitControllerBase's. Main thread.

#include "scene/unit/UnitControllerBase.h"

#include <string>

namespace HotFix_Common {

class SoldierController : public UnitControllerBase {
public:
    void InitView(Engine::GameObject& view) override;
    void createAnimation() override;
    void UpdateSkin() override;
    void OnDie() override;
    // The unit whose view shows its puppet reach as a ground circle.
    static constexpr std::int32_t kPuppeteerId = 641;
    static inline const std::string kPuppeteerCircle = "PuppeterCircleView";

    // The bar's side colour components.
    void UpdateHpBar();

    // The unit's id, player and troop, for the developer's inspector.
    std::string DESC;
};

} // namespace HotFix_Common

#pragma once
// The view of a treasure: its box's skeleton standing until the unit dies,
// then playing "open" through the die view; removed when that ends. Made by
// card type Treasure. Main thread.

#include "scene/unit/UnitControllerBase.h"

namespace HotFix_Common {

class TreasureController : public UnitControllerBase {
public:
    void InitView(Engine::GameObject& view) override;
    void OnUpdate() override {}
    void ShowSpawn() override;
    void UpdateSkin() override {}
    void OnDie() override;
};

} // namespace HotFix_Common

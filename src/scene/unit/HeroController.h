#pragma once
// The view of a hero: a soldier view whose local hero (outside replays)
// moves by its predicted render positions. The hero's own parts (the card in
// its hand, the light, the strength bar) come with the hero view's work.
// Made by card type Hero. Main thread.

#include "scene/unit/SoldierController.h"

namespace HotFix_Common {

class HeroController : public SoldierController {
public:
    void OnRenderPositionUpdate() override;
};

} // namespace HotFix_Common

#pragma once
// A test script that marks its object as the local side's for the effect
// skins that ask their grandparent (they then choose "blue"). Main thread.

#include "battle/view/IUnitIsLocal.h"
#include "engine/Component.h"

namespace HotFix_Common {

class TestUnitIsLocal : public Engine::Component, public IUnitIsLocal {
public:
    [[nodiscard]] bool IsLocal() override { return true; }
};

} // namespace HotFix_Common

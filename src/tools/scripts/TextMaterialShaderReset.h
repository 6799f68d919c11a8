#pragma once
// Every rendered frame, when its object carries a mesh text label whose font
// (its own, else the runtime's default) has a material, gives that material the label package's mobile
// distance-field shader (found by name). Main thread.

#include "engine/Component.h"

namespace HotFix_Common {

class TextMaterialShaderReset : public Engine::Component {
protected:
    void update() override;
};

} // namespace HotFix_Common

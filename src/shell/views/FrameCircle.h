#pragma once
// A rotating gradient frame: every physics step the "_GradientAngle" of its
// raw image's material grows by speed degrees and wraps from above 180 to
// -180. The raw image gets its own copy of the material at the first update,
// so frames sharing a material turn independently.

#include "engine/Component.h"

#include <memory>
#include <string>

namespace Engine {
class Material;
}

class FrameCircle final : public Engine::Component {
public:
    static inline const std::string kAngleProperty = "_GradientAngle";

    std::shared_ptr<Engine::Material> _material;
    float speed = 7.2f; // degrees per physics step

protected:
    void start() override;
    void fixedUpdate() override;
};

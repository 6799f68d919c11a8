#pragma once
// A shadow-settings probe for a universal render pipeline: it logs the
// pipeline's shadow values and sets a short shadow distance with one
// cascade. The engine draws with no such pipeline (its renderers cast no
// shadows into the draw list), so the probe finds no settings and stays
// silent; it exists so that templates carrying it load. Main thread.

#include "engine/Component.h"

#include <memory>

namespace Engine {
class Material;
}

namespace HotFix_Common {

class ShadowDebug : public Engine::Component {
public:
    std::shared_ptr<Engine::Material> testMaterial;
};

} // namespace HotFix_Common

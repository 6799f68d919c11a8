#pragma once
// The lightmap test: when first updated it instantiates the template
// `obj1` (an object carrying saved lightmaps, a LightmapStore), hands it to
// the lightmap loader and switches the runtime's lightmaps to
// non-directional. A template that is missing or carries no store is
// logged; the mode is set all the same. Main thread.

#include "engine/Component.h"

#include <string>

namespace HotFix_Common {

class TestScript : public Engine::Component {
public:
    std::string obj1; // template name

protected:
    void start() override;
};

} // namespace HotFix_Common

#pragma once
// The side's gradient as the colour of the trail renderer on its object;
// the object is deactivated at once and activated again one frame later,
// which clears the trail drawn so far. At most one reactivation is pending
// per component. BlueMainTex and RedMainTex are kept for the templates that
// set them and are not read. Main thread.

#include "scene/effect/ChangeMagicColor.h"

#include "engine/Routine.h"
#include "engine/effects/Curves.h"

#include <memory>

namespace Engine {
class Texture;
}

namespace HotFix_Common {

class TrailRendererChangeColor : public ChangeMagicColor {
public:
    void SetColor(ColorSide side) override;
    // Template fields: "Blue", "Red" (gradients).
    void deserialize(const nlohmann::json& fields) override;
    [[nodiscard]] bool ReactivationPending() const noexcept { return m_reactivate.valid() && !m_reactivate.done(); }

    Engine::Gradient Blue;
    Engine::Gradient Red;
    std::shared_ptr<const Engine::Texture> BlueMainTex;
    std::shared_ptr<const Engine::Texture> RedMainTex;

private:
    Engine::RoutineHandle m_reactivate;
};

} // namespace HotFix_Common

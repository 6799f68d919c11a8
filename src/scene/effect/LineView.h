#pragma once
// A plain line between two transforms, redrawn every `interval` seconds of
// frame time rather than every frame: the string between a unit and what it
// throws. The line renderer on the same object comes with the component
// (added when missing). While the battle is paused the old line stays.
// Main thread.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector3.h"

#include <vector>

namespace Engine {
class LineRenderer;
class Transform;
} // namespace Engine

namespace HotFix_Common {

class LineView : public Engine::Component {
public:
    [[nodiscard]] Engine::LineRenderer* LineRender() const noexcept { return _lineRender.get(); }
    [[nodiscard]] const std::vector<Engine::Vector3>& Points() const noexcept { return _linePosList; }

    // Either end may be empty: it is drawn at the origin.
    Engine::Handle<Engine::Transform> StartPosition;
    Engine::Handle<Engine::Transform> EndPostion;
    float yOffset = 0.0F;  // added to the ends taken from a transform
    float interval = 0.5F; // s between redraws
    float nextTime = 0.0F; // s gathered since the last redraw
    bool Enabled = true;

protected:
    void awake() override;
    void update() override;

private:
    Engine::Handle<Engine::LineRenderer> _lineRender;
    std::vector<Engine::Vector3> _linePosList;
};

} // namespace HotFix_Common

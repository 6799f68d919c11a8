#pragma once
// A pulsing finger on a UI element with a pulsing frame around the target.
// The finger bobs 30 down and back every 1.4 s; the frame grows to 1.3 times
// its scale and back every 1.6 s. The tutorial battle and the hot-fix screens
// pick the frame sprite, its size and the finger's place.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Sequence.h"

#include <limits>
#include <memory>
#include <string>

class FingerUIAnimation final : public Engine::Component {
public:
    // The sprite `frame` of "images/ui" on the frame, at scale `scale`.
    void SetFrame(const std::string& frame, float scale);
    // The frame's rect size for the next SetFrame.
    void SetFrameSize(float width, float height);
    void DisableFrame();
    // The finger bobs around (x, y, z) from now on.
    void SetFingerOffset(float x, float y, float z);

    Engine::Handle<Engine::Transform> Finger;
    Engine::Handle<Engine::Transform> Frame;
    float Scale = 1.0f;
    Engine::Vector2 m_frameSize{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    std::shared_ptr<Engine::Sequence> m_sq;        // the frame's pulse
    std::shared_ptr<Engine::Sequence> m_fingerSeq; // the finger's bob

protected:
    void start() override;

private:
    void pulseFrame(float scale);
    void bobFinger(const Engine::Vector3& at);
    // Applies a frame sprite that has arrived.
    void frameArrived(std::shared_ptr<Engine::Sprite> sprite, float scale);
};

#pragma once
// A finger and ring indicator: the ring pulses 0.3 larger and back every
// 1.6 s, the finger moves (30, 30) away and back every 1.4 s, and SetSize
// shows the particle frame that fits the target, sized to it.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"
#include "engine/tween/Sequence.h"

#include <memory>

class IndicatorAnimation final : public Engine::Component {
public:
    // Which frame SetSize shows for a target of that size.
    enum class FramePick { Button, Small, Big };
    [[nodiscard]] static FramePick PickFor(float width, float height) noexcept;

    void SetSize(float width, float height);

    Engine::Handle<Engine::Transform> Circle;
    Engine::Handle<Engine::Transform> Finger;
    Engine::Handle<Engine::Transform> FrameBig;
    Engine::Handle<Engine::Transform> FrameSmall;
    Engine::Handle<Engine::Transform> FrameButton;
    Engine::Vector3 m_fingerStart;
    Engine::Vector3 m_circleScale = Engine::Vector3::one();

protected:
    void start() override;

private:
    std::shared_ptr<Engine::Sequence> m_circleLoop;
    std::shared_ptr<Engine::Sequence> m_fingerLoop;
};

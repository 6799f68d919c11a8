#pragma once
// A falling part of an effect: played from AnimationPlay::Play, it jumps to
// its local start, lies down (90 degrees about x) and falls at a constant
// speed, its body's velocity set every physics step. Without a body it
// stays where it was put. Main thread.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector3.h"

namespace Engine {
class Rigidbody;
}

namespace HotFix_Common {

class ExtraDrop : public Engine::Component {
public:
    void Play();

    // Template fields: "speed", "start" ([x, y, z]).
    void deserialize(const nlohmann::json& fields) override;

    float speed = 10.0F;                     // world units per second, downward
    Engine::Vector3 start{0.0F, 7.0F, 0.0F}; // local position it falls from
    Engine::Handle<Engine::Rigidbody> rb;    // bound when the component first runs

protected:
    void awake() override;
    void fixedUpdate() override;
};

} // namespace HotFix_Common

#pragma once
// A looping finger in the world: moves to (0.5, -0.5, 0) and back to its
// parent's origin every 1.4 s.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "engine/tween/Sequence.h"

#include <memory>

class FingerAnimation final : public Engine::Component {
public:
    Engine::Handle<Engine::Transform> Finger;

protected:
    void start() override;

private:
    std::shared_ptr<Engine::Sequence> m_loop;
};

#pragma once
// A test script of the avoid point: a point 3 to 6 units left of and 3 to 6
// units beyond its centre, drawn from the battle's random stream (two draws
// of Range(1, 2), in this order), so that it must run where that stream may
// be drawn (a test, a local battle); the editor draws the circle of radius 3
// around the centre. Main thread.

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/DebugUi.h"
#include "engine/Fwd.h"
#include "lockstep/FixVector3.h"

namespace HotFix_Common {

class TestGetAvoidPointFromMultiAttacker : public Engine::Component {
public:
    // (centre x - 3u, centre y, centre z + 3w); `avoid` is not read.
    [[nodiscard]] LockStep::FixVector3 GetAvoidPointFromMultiAttacker(int avoid) const;
    // The "Random" button: every ChangeColor under `changeColor` takes `color`.
    void OnRandom() const;
    // The immediate-mode pass: the "Random" button at (0, 0), 150 wide.
    void OnGUI(Engine::DebugUi& ui) const;
    void OnDrawGizmos() const;

    Engine::Transform* center = nullptr;
    Engine::Transform* target = nullptr; // not read
    Engine::GameObject* changeColor = nullptr;
    Engine::Color color{1.0F, 1.0F, 1.0F, 1.0F};
};

} // namespace HotFix_Common

#pragma once
// Wire shapes drawn as lines through the engine's gizmos, in the colour in
// force: the tools' gizmos share them. Main thread only.

#include "engine/Fwd.h"
#include "engine/Vector3.h"

namespace HotFix_Common {

class GizmoShapes {
public:
    GizmoShapes() = delete;

    // The 12 edges of a box of `size` around `centre`.
    static void WireCube(Engine::Gizmos& gizmos, const Engine::Vector3& centre, const Engine::Vector3& size);
    // Three circles of 16 segments, one about each axis.
    static void WireSphere(Engine::Gizmos& gizmos, const Engine::Vector3& centre, float radius);
};

} // namespace HotFix_Common

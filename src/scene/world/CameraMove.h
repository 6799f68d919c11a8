#pragma once
// The camera requests as battle globals: a requested move to a point of the
// map (given as fractions of the map), and the drag offset of the current
// drag event. The camera step (CameraFollow) reads and clears them.

#include "engine/Vector3.h"

namespace HotFix_Common {

class CameraMove {
public:
    CameraMove() = delete;
    // x and y are fractions of the map (0 to 1): the requested move target
    // is that point of the map; the drag offset is cleared.
    static void MoveCameraTo(float x, float y);
    // The drag offset of this drag event; the requested move is cleared.
    static void CameraMoveDirection(const Engine::Vector3& direction);
    static void ClearCameraMoveDirection();
};

} // namespace HotFix_Common

/*
 * Writes camera requests into two battle globals that exclude each other: a move target zeroes the
 * drag offset and the reverse, so the later request wins.
 */
#include "scene/world/CameraMove.h"

#include "battle/core/GameData.h"

namespace HotFix_Common {

void CameraMove::MoveCameraTo(float x, float y)
{
    const float w = static_cast<float>(GameData::g_v2MapSize.x);
    const float h = static_cast<float>(GameData::g_v2MapSize.y);
    const float cx = static_cast<float>(GameData::g_v2MapCenter.x);
    const float cz = static_cast<float>(GameData::g_v2MapCenter.y);
    // A map 100 wide centred on 0 with x = 0.25 gives 25 - 50 + 0 = -25.
    GameData::g_v3CameraMoveTo = {w * x - w / 2 + cx, 0.0F, h * y - h / 2 + cz};
    GameData::g_v3CameraMoveDirection = Engine::Vector3::zero();
}

void CameraMove::CameraMoveDirection(const Engine::Vector3& direction)
{
    GameData::g_v3CameraMoveDirection = direction;
    GameData::g_v3CameraMoveTo = Engine::Vector3::zero();
}

void CameraMove::ClearCameraMoveDirection() { GameData::g_v3CameraMoveDirection = Engine::Vector3::zero(); }

} // namespace HotFix_Common

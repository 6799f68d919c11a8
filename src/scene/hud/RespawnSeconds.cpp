/*
 * Converts a frame count into whole seconds and their text, reading the frame length from GameData
 * on each call.
 */
#include "scene/hud/RespawnSeconds.h"

#include "battle/core/GameData.h"

#include <cmath>

namespace HotFix_Common {

std::int64_t RespawnSeconds(std::int32_t respawnFrames) noexcept
{
    const float seconds = static_cast<float>(GameData::g_fixFrameLen) * static_cast<float>(respawnFrames);
    // Rounding up keeps a started second visible: at a frame length of 0.05, 41 frames give 2.05
    // and show as 3, and 0 frames show as 0.
    return static_cast<std::int64_t>(std::ceil(seconds));
}

std::string RespawnSecondsText(std::int32_t respawnFrames) { return std::to_string(RespawnSeconds(respawnFrames)); }

} // namespace HotFix_Common

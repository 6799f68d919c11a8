#pragma once
// The respawn countdown the HUD shows: the frames left to a hero's respawn as
// whole seconds, rounded up (ceil of the frame length as float x the frames),
// and written as a plain decimal number (5, not 5.0).

#include <cstdint>
#include <string>

namespace HotFix_Common {

[[nodiscard]] std::int64_t RespawnSeconds(std::int32_t respawnFrames) noexcept;
[[nodiscard]] std::string RespawnSecondsText(std::int32_t respawnFrames);

} // namespace HotFix_Common

#pragma once
// The layers and masks every battle view uses.

#include <cstdint>

namespace HotFix_Common {

// Battle views draw on layer 15.
inline constexpr int kBattleViewLayer = 15;
// The ground is on layer 9: rays toward it use this mask.
inline constexpr int kGroundLayer = 9;
inline constexpr std::uint32_t kGroundMask = 1U << kGroundLayer; // 512

// The mini map's markers: drawn by the mini-map camera, not the battle camera.
inline constexpr int kMiniMapLayer = 14;

// A vector counts as zero below this squared length.
inline constexpr float kZeroSquared = 1e-10F;

} // namespace HotFix_Common

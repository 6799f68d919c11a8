#pragma once
// Fixed colour tables.

#include "engine/Color.h"
#include "engine/Color32.h"

#include <array>

class ColorUtils {
public:
    // Glow colour of a card, indexed by the card type minus 1.
    static constexpr std::array<Engine::Color32, 3> GlowList{
        {{88, 55, 90, 255}, {42, 92, 106, 255}, {13, 56, 98, 255}}};
    static constexpr std::array<Engine::Color32, 2> AdventureTypeList{{{255, 255, 255, 255}, {204, 95, 255, 255}}};
    static constexpr Engine::Color32 VipColor{253, 210, 76, 255};     // name colour of a VIP player
    static constexpr Engine::Color32 NormalColor{255, 255, 255, 255}; // name colour of other players
    static constexpr Engine::Color grayColor{0.75f, 0.75f, 0.75f, 1.0f};
    static constexpr Engine::Color transparentColor{1.0f, 1.0f, 1.0f, 0.5f};
};

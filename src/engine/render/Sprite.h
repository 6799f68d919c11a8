#pragma once
// A sprite: a rectangle of a texture with its pivot, border (for sliced
// images) and mesh settings, as images and sprite renderers draw it.

#include "engine/Rect.h"
#include "engine/render/Texture.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Engine {

enum class SpriteMeshType : std::uint8_t { FullRect = 0, Tight = 1 };

struct Sprite {
    std::shared_ptr<const Texture> texture;
    Rect rect;           // pixels of the texture
    float pivotX = 0.5f; // fraction of the rectangle
    float pivotY = 0.5f;
    float pixelsPerUnit = 100.0f;
    std::uint32_t extrude = 1; // pixels around the mesh
    SpriteMeshType meshType = SpriteMeshType::Tight;
    std::array<float, 4> border{}; // left, bottom, right, top, in pixels

    // The whole texture, pivot at its centre, the platform's default settings.
    [[nodiscard]] static std::shared_ptr<Sprite> Create(std::shared_ptr<const Texture> texture);
    // Size in world units (rect / pixelsPerUnit).
    [[nodiscard]] float worldWidth() const noexcept { return pixelsPerUnit > 0 ? rect.width / pixelsPerUnit : 0.0f; }
    [[nodiscard]] float worldHeight() const noexcept { return pixelsPerUnit > 0 ? rect.height / pixelsPerUnit : 0.0f; }
};

} // namespace Engine

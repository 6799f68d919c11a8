#pragma once
// A decal on the ground: a textured quad lying on the world's x-z plane at
// its object's position (a little above it, so it is not hidden by the
// ground it lies on), turned about the vertical axis by `rotation`. The
// object's own rotation and scale are not followed: the decal is projected
// straight down. Main thread only.

#include "engine/Color.h"
#include "engine/Vector2.h"
#include "engine/render/RenderComponent.h"

#include <memory>

namespace Engine {

class Texture;

class DecalProjector : public RenderComponent {
public:
    std::shared_ptr<const Texture> texture; // none: plain white
    Vector2 size{1.0f, 1.0f};               // world units along x and z
    float rotation = 0.0f;                  // degrees about the vertical axis
    float intensity = 1.0f;                 // multiplies the colour's alpha
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float heightOffset = 0.01f; // world units above the object

    [[nodiscard]] Matrix4x4 decalMatrix() const;
    [[nodiscard]] Bounds worldBounds() const override;
    void emit(std::vector<DrawItem>& out) const override;
};

} // namespace Engine

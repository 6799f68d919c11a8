#pragma once
// Draws a sprite in the world: a quad of the sprite's size in world units
// (pixels / pixelsPerUnit) around its pivot, tinted, optionally flipped.
// Without a sprite it draws nothing. Template fields: "color" ([r, g, b, a]),
// "sortingOrder" (whole number), "flipX", "flipY" (bools).

#include "engine/render/RenderComponent.h"
#include "engine/render/Sprite.h"

namespace Engine {

class SpriteRenderer : public RenderComponent {
public:
    [[nodiscard]] const std::shared_ptr<const Sprite>& sprite() const noexcept { return m_sprite; }
    void setSprite(std::shared_ptr<const Sprite> sprite) { m_sprite = std::move(sprite); }
    [[nodiscard]] Color color() const noexcept { return m_color; }
    void setColor(Color color) noexcept { m_color = color; }
    [[nodiscard]] bool flipX() const noexcept { return m_flipX; }
    [[nodiscard]] bool flipY() const noexcept { return m_flipY; }
    void setFlip(bool x, bool y) noexcept
    {
        m_flipX = x;
        m_flipY = y;
    }

    [[nodiscard]] Bounds worldBounds() const override;
    void emit(std::vector<DrawItem>& out) const override;
    void deserialize(const nlohmann::json& fields) override;

private:
    [[nodiscard]] Rect localRect() const noexcept;

    std::shared_ptr<const Sprite> m_sprite;
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_flipX = false;
    bool m_flipY = false;
};

} // namespace Engine

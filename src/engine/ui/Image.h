#pragma once
// A UI image of a sprite: simple (stretched over the rectangle), sliced (the
// sprite's border kept at its pixel size, the centre stretched) or filled
// (a fraction of it, horizontally or vertically from a chosen side). Without
// a sprite it draws its colour. Template fields: "type" (0 simple, 1 sliced,
// 3 filled), "fillAmount", "fillMethod" (0 horizontal, 1 vertical),
// "fillOrigin" (0 left/bottom, 1 right/top), "color" ([r, g, b, a]),
// "raycastTarget" (bool).

#include "engine/Rect.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

#include <cstdint>

namespace Engine {

class Image : public Graphic {
public:
    enum class Type : std::uint8_t { Simple = 0, Sliced = 1, Filled = 3 };
    enum class FillMethod : std::uint8_t { Horizontal = 0, Vertical = 1 };

    [[nodiscard]] const std::shared_ptr<const Sprite>& sprite() const noexcept { return m_sprite; }
    void setSprite(std::shared_ptr<const Sprite> sprite) { m_sprite = std::move(sprite); }
    [[nodiscard]] Type type() const noexcept { return m_type; }
    void setType(Type type) noexcept { m_type = type; }
    [[nodiscard]] float fillAmount() const noexcept { return m_fillAmount; }
    void setFillAmount(float amount) noexcept { m_fillAmount = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount); }
    void setFill(FillMethod method, int origin) noexcept
    {
        m_fillMethod = method;
        m_fillOrigin = origin;
    }

    void emitGraphic(std::vector<DrawItem>& out, float alpha) const override;
    void deserialize(const nlohmann::json& fields) override;

private:
    std::shared_ptr<const Sprite> m_sprite;
    float m_fillAmount = 1.0f;
    Type m_type = Type::Simple;
    FillMethod m_fillMethod = FillMethod::Horizontal;
    int m_fillOrigin = 0;
};

// A UI image of a whole texture, or of a camera's render target (the mini
// map, a card preview), with a UV rectangle. A render target, when set, is
// shown in place of the texture.
class RawImage : public Graphic {
public:
    [[nodiscard]] const std::shared_ptr<const Texture>& texture() const noexcept { return m_texture; }
    void setTexture(std::shared_ptr<const Texture> texture) { m_texture = std::move(texture); }
    [[nodiscard]] const std::shared_ptr<const RenderTexture>& renderTexture() const noexcept { return m_target; }
    void setRenderTexture(std::shared_ptr<const RenderTexture> target) { m_target = std::move(target); }
    [[nodiscard]] const Rect& uvRect() const noexcept { return m_uv; }
    void setUvRect(const Rect& uv) noexcept { m_uv = uv; }
    void emitGraphic(std::vector<DrawItem>& out, float alpha) const override;

private:
    std::shared_ptr<const Texture> m_texture;
    std::shared_ptr<const RenderTexture> m_target;
    Rect m_uv{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace Engine

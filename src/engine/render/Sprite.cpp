/*
 * Makes a sprite covering a whole texture, with a placeholder standing in for null.
 */
#include "engine/render/Sprite.h"

namespace Engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<const Texture> texture)
{
    auto sprite = std::make_shared<Sprite>();
    if (!texture)
        texture = Texture::Placeholder();
    // Sizes are read before the move below empties the pointer.
    sprite->rect = Rect{0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    sprite->texture = std::move(texture);
    return sprite;
}

} // namespace Engine

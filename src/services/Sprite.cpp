/*
 * Makes a sprite that covers a whole texture.
 */
#include "services/Sprite.h"

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<const Texture> texture)
{
    auto sprite = std::make_shared<Sprite>();
    sprite->rect =
        Engine::Rect{0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    // Moved last, because the rect above still reads through this pointer.
    sprite->texture = std::move(texture);
    return sprite;
}

/*
 * Looks both components up once at start, then copies the renderer's sprite to the image, skipping
 * frames where either is missing.
 */
#include "shell/views/AnimatorToImage.h"

#include "engine/GameObject.h"

void AnimatorToImage::start()
{
    sr = gameObject().getComponent<Engine::SpriteRenderer>();
    image = gameObject().getComponent<Engine::Image>();
}

void AnimatorToImage::update()
{
    Engine::SpriteRenderer* renderer = sr.get();
    Engine::Image* target = image.get();
    if (renderer && target)
        target->setSprite(renderer->sprite());
}

#pragma once
// Mirrors a sprite animation into a UI image: every rendered frame the image
// on its object shows the sprite the sprite renderer on its object shows.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

class AnimatorToImage final : public Engine::Component {
public:
    Engine::Handle<Engine::SpriteRenderer> sr;
    Engine::Handle<Engine::Image> image;

protected:
    void start() override;
    void update() override;
};

/*
 * Sends the inherited side colour straight to a UI image, without the base's particle restart.
 */
#include "scene/effect/ChangeImageColor.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"

namespace HotFix_Common {

void ChangeImageColor::SetColor(ColorSide side)
{
    if (auto* image = gameObject().getComponent<Engine::Image>())
        image->setColor(SideColor(side));
}

} // namespace HotFix_Common

/*
 * Bobs the object about its parent's origin by stepping a cosine phase each frame.
 */
#include "shell/views/FloatView.h"

#include "engine/Transform.h"

#include <cmath>

void FloatView::start() { oldPos = Engine::Vector3::zero(); }

void FloatView::update()
{
    radian += perRadian;
    transform().setLocalPosition({oldPos.x, oldPos.y + radius * std::cos(radian), oldPos.z});
}

/*
 * Gathers frame time until the interval is reached, then computes both ends, keeps them for Points
 * and copies them to the line renderer.
 */
#include "scene/effect/LineView.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/effects/LineRenderer.h"

namespace HotFix_Common {

void LineView::awake()
{
    Engine::LineRenderer* line = gameObject().getComponent<Engine::LineRenderer>();
    if (!line)
        line = gameObject().addComponent<Engine::LineRenderer>();
    _lineRender = line;
    _linePosList.clear();
}

void LineView::update()
{
    if (!Enabled)
        return;
    const Engine::FrameTime& time = gameObject().runtime().time();
    // The redraw comes in the frame after the interval is reached: with 0.5 and frames of 0.2 s,
    // three frames gather 0.6 and the fourth draws.
    if (nextTime < interval) {
        nextTime += time.deltaTime;
        return;
    }
    nextTime = 0.0F;
    // The count is already reset, so a redraw due during a pause is dropped, not postponed.
    if (time.timeScale == 0.0F)
        return;
    const Engine::Vector3 lift{0.0F, yOffset, 0.0F};
    const Engine::Transform* start = StartPosition.get();
    const Engine::Transform* end = EndPostion.get();
    _linePosList.assign(
        {start ? start->position() + lift : Engine::Vector3{}, end ? end->position() + lift : Engine::Vector3{}});
    if (Engine::LineRenderer* line = _lineRender.get()) {
        line->setPositionCount(2);
        line->setPosition(0, _linePosList[0]);
        line->setPosition(1, _linePosList[1]);
    }
}

} // namespace HotFix_Common

/*
 * Hands the whole pan to one tween, so nothing runs per frame.
 */
#include "shell/intro/StartMovie0CameraMove.h"

#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

void StartMovie0CameraMove::start()
{
    Engine::Tweens::moveX(transform(), kEndX, kSeconds)->setEase(Engine::Ease::Linear);
}

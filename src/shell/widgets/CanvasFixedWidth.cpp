/*
 * Passes the screen size to the start scene's rule once, at creation; 1920 by 1080 gives 1.778 and
 * so matches height.
 */
#include "shell/widgets/CanvasFixedWidth.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "hotfix/StartAppUI.h"

void CanvasFixedWidth::awake()
{
    auto* scaler = gameObject().getComponent<Engine::CanvasScaler>();
    if (!scaler)
        return;
    const Engine::Screen& screen = gameObject().runtime().screen();
    scaler->setMatchWidthOrHeight(StartAppUI::CanvasMatchFor(screen.width(), screen.height()));
}

/*
 * Works out one uniform scale from the screen size and the parent canvas scaler's settings, and
 * applies it to its own transform once in start. The scaler's settings sit in static members, so
 * an instance that finds them filled needs no scaler of its own.
 */
#include "shell/widgets/ImageFixedWidth.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"

float ImageFixedWidth::ScaleFor(float match, float refX, float refY, int width, int height) noexcept
{
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // Only a match of exactly 0 compares heights. For a 1080 x 1920 reference on a 1080 x 2400
    // screen that gives 1080 / 1080 * 2400 / 1920 + 0.002 = 1.252.
    if (match == 0.0f)
        return refX / w * h / refY + 0.002f;
    return refY / h * w / refX + 0.002f;
}

void ImageFixedWidth::ResetForTests() noexcept
{
    csMatchWidthOrHeight = 0.0f;
    csReferenceResolutionX = 0.0f;
    csReferenceResolutionY = 0.0f;
}

void ImageFixedWidth::start()
{
    // A reference width of 0 means not taken yet. Only the direct parent is searched, and without
    // a scaler there the scale stays untouched and the next instance tries again.
    if (csReferenceResolutionX == 0.0f) {
        const Engine::GameObject* parent = gameObject().parent();
        const auto* scaler = parent ? parent->getComponent<Engine::CanvasScaler>() : nullptr;
        if (!scaler)
            return;
        csMatchWidthOrHeight = scaler->matchWidthOrHeight();
        csReferenceResolutionX = scaler->referenceResolution().x;
        csReferenceResolutionY = scaler->referenceResolution().y;
    }
    const Engine::Screen& screen = gameObject().runtime().screen();
    const float a =
        ScaleFor(csMatchWidthOrHeight, csReferenceResolutionX, csReferenceResolutionY, screen.width(), screen.height());
    transform().setLocalScale({a, a, 1.0f});
}

#pragma once
// Makers of the common tweens. Each registers its tween with the current
// runtime's TweenManager (Runtime::current()) and returns it, to be set up
// further through its chainable settings:
//
//     Engine::Tweens::localMoveY(view, 2.0f, 0.4f)->setEase(Engine::Ease::OutSine);
//
// Transform, graphic and group tweens have their object as target and stop
// silently once it is gone. Throws std::logic_error without a runtime and
// std::invalid_argument for a negative or non-finite duration.

#include "engine/Color.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <memory>

namespace Engine {

class CanvasGroup;
class Graphic;
class Transform;
class TweenManager;

class Tweens {
public:
    // A value through a getter and a setter.
    static std::shared_ptr<ValueTween<float>> to(std::function<float()> getter,
                                                 std::function<void(const float&)> setter, float end, float duration);
    // Counts an integer to `end`, each step rounded to the nearest integer.
    static std::shared_ptr<ValueTween<int>> to(std::function<int()> getter, std::function<void(const int&)> setter,
                                               int end, float duration);
    static std::shared_ptr<ValueTween<Vector2>> to(std::function<Vector2()> getter,
                                                   std::function<void(const Vector2&)> setter, Vector2 end,
                                                   float duration);
    static std::shared_ptr<ValueTween<Vector3>> to(std::function<Vector3()> getter,
                                                   std::function<void(const Vector3&)> setter, Vector3 end,
                                                   float duration);

    // Local position, in the parent's space; one axis leaves the other two as they are.
    static std::shared_ptr<ValueTween<Vector3>> localMove(Transform& transform, Vector3 end, float duration);
    static std::shared_ptr<ValueTween<float>> localMoveX(Transform& transform, float end, float duration);
    static std::shared_ptr<ValueTween<float>> localMoveY(Transform& transform, float end, float duration);
    static std::shared_ptr<ValueTween<float>> localMoveZ(Transform& transform, float end, float duration);
    // World position.
    static std::shared_ptr<ValueTween<Vector3>> move(Transform& transform, Vector3 end, float duration);
    static std::shared_ptr<ValueTween<float>> moveX(Transform& transform, float end, float duration);
    static std::shared_ptr<ValueTween<float>> moveY(Transform& transform, float end, float duration);
    static std::shared_ptr<ValueTween<float>> moveZ(Transform& transform, float end, float duration);
    // Local scale; the float form scales all three axes alike.
    static std::shared_ptr<ValueTween<Vector3>> scale(Transform& transform, Vector3 end, float duration);
    static std::shared_ptr<ValueTween<Vector3>> scale(Transform& transform, float end, float duration);
    // Alpha of a UI graphic's colour (image, text) or of a canvas group.
    static std::shared_ptr<ValueTween<float>> fade(Graphic& graphic, float endAlpha, float duration);
    static std::shared_ptr<ValueTween<float>> fade(CanvasGroup& group, float endAlpha, float duration);

    // An empty sequence, registered; fill it before the next frame.
    static std::shared_ptr<Sequence> sequence();

    // TweenManager::kill / complete on the current runtime's tweens.
    static int kill(const void* target, bool complete = false);
    static int complete(const void* target);

    [[nodiscard]] static TweenManager& manager();
};

} // namespace Engine

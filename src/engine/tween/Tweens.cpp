/*
 * Builds value tweens from getter and setter functions and hands them to the current runtime's
 * manager. Where an engine object is involved, target and link are set first and registration
 * comes last. The setters for a single axis or for a graphic's alpha read the whole value back
 * before writing it, so other tweens can drive the remaining components at the same time. The
 * start value is not read here but when the tween's delay has passed.
 */
#include "engine/tween/Tweens.h"

#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <stdexcept>
#include <utility>

namespace Engine {

namespace {

// The manager gets a copy of the pointer, so dropping the returned one does not stop the tween.
// Without a runtime manager() throws, and the tween just built is freed.
template <class T>
std::shared_ptr<T> registered(std::shared_ptr<T> tween)
{
    Tweens::manager().add(tween);
    return tween;
}

template <class T>
std::shared_ptr<ValueTween<T>> make(std::function<T()> getter, std::function<void(const T&)> setter, T end,
                                    float duration)
{
    return registered(std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration));
}

// The functions capture a bare Transform pointer, which does not keep the transform alive. The
// link covers this: step tests the life token before it renders, and ends the tween without
// calling the setter once the token has expired.
template <class T>
std::shared_ptr<ValueTween<T>> onTransform(Transform& transform, std::function<T()> getter,
                                           std::function<void(const T&)> setter, T end, float duration)
{
    auto tween = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration);
    // The settings return Tween& and not a shared pointer, so the tween is held in a local
    // variable and set up in a statement of its own.
    tween->setTarget(&transform).setLink(transform.lifeToken());
    return registered(std::move(tween));
}

// The axis is 0, 1 or 2 for x, y or z. With the local position at (1, 2, 3), axis 1 and v = 5, the
// setter writes (1, 5, 3).
std::shared_ptr<ValueTween<float>> localAxis(Transform& t, int axis, float end, float duration)
{
    Transform* p = &t;
    return onTransform<float>(
        t, [p, axis] { return (&p->localPosition().x)[axis]; },
        [p, axis](const float& v) {
            // Read afresh for each write; a position kept from the start would undo what a tween
            // of another axis has written since.
            Vector3 local = p->localPosition();
            (&local.x)[axis] = v;
            p->setLocalPosition(local);
        },
        end, duration);
}

std::shared_ptr<ValueTween<float>> worldAxis(Transform& t, int axis, float end, float duration)
{
    Transform* p = &t;
    return onTransform<float>(
        t,
        [p, axis] {
            const Vector3 world = p->position();
            return (&world.x)[axis];
        },
        [p, axis](const float& v) {
            Vector3 world = p->position();
            (&world.x)[axis] = v;
            p->setPosition(world);
        },
        end, duration);
}

} // namespace

// Asks for the current runtime at each call instead of keeping a reference, so a tween goes to the
// runtime that is current when it is made.
TweenManager& Tweens::manager()
{
    Runtime* runtime = Runtime::current();
    if (!runtime)
        throw std::logic_error("Tweens: no runtime");
    return runtime->tweens();
}

// Like the other overloads of this name, sets neither target nor link: kill by target finds the
// tween only after setTarget, and what the functions capture must outlive the tween unless setLink
// is given a life token.
std::shared_ptr<ValueTween<float>> Tweens::to(std::function<float()> getter, std::function<void(const float&)> setter,
                                              float end, float duration)
{
    return make<float>(std::move(getter), std::move(setter), end, duration);
}

std::shared_ptr<ValueTween<int>> Tweens::to(std::function<int()> getter, std::function<void(const int&)> setter,
                                            int end, float duration)
{
    return make<int>(std::move(getter), std::move(setter), end, duration);
}

std::shared_ptr<ValueTween<Vector2>> Tweens::to(std::function<Vector2()> getter,
                                                std::function<void(const Vector2&)> setter, Vector2 end, float duration)
{
    return make<Vector2>(std::move(getter), std::move(setter), end, duration);
}

std::shared_ptr<ValueTween<Vector3>> Tweens::to(std::function<Vector3()> getter,
                                                std::function<void(const Vector3&)> setter, Vector3 end, float duration)
{
    return make<Vector3>(std::move(getter), std::move(setter), end, duration);
}

std::shared_ptr<ValueTween<Vector3>> Tweens::localMove(Transform& transform, Vector3 end, float duration)
{
    Transform* p = &transform;
    return onTransform<Vector3>(
        transform, [p] { return p->localPosition(); }, [p](const Vector3& v) { p->setLocalPosition(v); }, end,
        duration);
}

std::shared_ptr<ValueTween<float>> Tweens::localMoveX(Transform& t, float end, float d)
{
    return localAxis(t, 0, end, d);
}
std::shared_ptr<ValueTween<float>> Tweens::localMoveY(Transform& t, float end, float d)
{
    return localAxis(t, 1, end, d);
}
std::shared_ptr<ValueTween<float>> Tweens::localMoveZ(Transform& t, float end, float d)
{
    return localAxis(t, 2, end, d);
}

// The path is fixed in world space even while a parent moves, because each step writes a world
// position; localMove's path travels with the parent.
std::shared_ptr<ValueTween<Vector3>> Tweens::move(Transform& transform, Vector3 end, float duration)
{
    Transform* p = &transform;
    return onTransform<Vector3>(
        transform, [p] { return p->position(); }, [p](const Vector3& v) { p->setPosition(v); }, end, duration);
}

std::shared_ptr<ValueTween<float>> Tweens::moveX(Transform& t, float end, float d) { return worldAxis(t, 0, end, d); }
std::shared_ptr<ValueTween<float>> Tweens::moveY(Transform& t, float end, float d) { return worldAxis(t, 1, end, d); }
std::shared_ptr<ValueTween<float>> Tweens::moveZ(Transform& t, float end, float d) { return worldAxis(t, 2, end, d); }

std::shared_ptr<ValueTween<Vector3>> Tweens::scale(Transform& transform, Vector3 end, float duration)
{
    Transform* p = &transform;
    return onTransform<Vector3>(
        transform, [p] { return p->localScale(); }, [p](const Vector3& v) { p->setLocalScale(v); }, end, duration);
}

// Each axis still runs from its own start value: from (1, 3, 1) to 2, a linear tween is at (1.5,
// 2.5, 1.5) halfway and uniform only at the end.
std::shared_ptr<ValueTween<Vector3>> Tweens::scale(Transform& transform, float end, float duration)
{
    return scale(transform, Vector3{end, end, end}, duration);
}

std::shared_ptr<ValueTween<float>> Tweens::fade(Graphic& graphic, float endAlpha, float duration)
{
    Graphic* g = &graphic;
    auto tween = std::make_shared<ValueTween<float>>([g] { return g->color().a; },
                                                     [g](const float& a) {
                                                         // Taken from the graphic at each write, so red,
                                                         // green and blue changed during the fade are kept.
                                                         Color c = g->color();
                                                         c.a = a;
                                                         g->setColor(c);
                                                     },
                                                     endAlpha, duration);
    // The target is compared as an address. Pass kill a Graphic pointer, since a pointer to a
    // derived class with several bases may convert to a different one.
    tween->setTarget(g).setLink(g->lifeToken());
    return registered(std::move(tween));
}

std::shared_ptr<ValueTween<float>> Tweens::fade(CanvasGroup& group, float endAlpha, float duration)
{
    CanvasGroup* g = &group;
    auto tween = std::make_shared<ValueTween<float>>([g] { return g->alpha; }, [g](const float& a) { g->alpha = a; },
                                                     endAlpha, duration);
    tween->setTarget(g).setLink(g->lifeToken());
    return registered(std::move(tween));
}

// Tweens made by this class are already in the manager's list when they are appended; their parent
// pointer then makes step skip and drop them, so that the sequence alone advances them.
std::shared_ptr<Sequence> Tweens::sequence() { return registered(std::make_shared<Sequence>()); }

// The runtime is looked up before the target is tested, so this throws without a runtime even for
// a null target.
int Tweens::kill(const void* target, bool complete) { return manager().kill(target, complete); }
int Tweens::complete(const void* target) { return manager().complete(target); }

} // namespace Engine

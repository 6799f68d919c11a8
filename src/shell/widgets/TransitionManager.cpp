/*
 * Provides one persistent fader whose canvas group's alpha is driven by a coroutine. Instance
 * makes the object on first use and awake claims the static handle, so a fader placed in a scene
 * can become the instance too. FadeIn and FadeOut both run Fade, which takes its values from
 * FadeAlpha.
 */
#include "shell/widgets/TransitionManager.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"
#include "services/assets/ABManager.h"
#include "services/assets/SimpleLoader.h"

#include <algorithm>
#include <stdexcept>
#include <string>

TransitionManager* TransitionManager::Instance()
{
    if (TransitionManager* made = _instance.get())
        return made;
    const std::lock_guard lock(_lock);
    // Asked again under the lock, because another caller may have made the fader while this one
    // waited.
    if (TransitionManager* made = _instance.get())
        return made;
    Engine::Runtime* runtime = Engine::Runtime::current();
    if (!runtime)
        throw std::logic_error("TransitionManager: no engine running");
    runtime->createObject(std::string(kObjectName))->addComponent<TransitionManager>();
    // The result is read back from the handle that awake sets. awake must not take the lock
    // itself: std::mutex is not recursive, and this function still holds it.
    return _instance.get();
}

float TransitionManager::FadeAlpha(float start, float target, float t, float duration) noexcept
{
    // The negated test also catches a NaN duration, and it keeps a zero duration out of the
    // division below.
    if (!(duration > 0.0f) || t >= duration)
        return target;
    // Fading from 1 to 0, 0.05 s into 0.2 s gives 1 + 0.25 x -1 = 0.75.
    return start + std::clamp(t / duration, 0.0f, 1.0f) * (target - start);
}

void TransitionManager::awake()
{
    if (_instance.alive() && _instance.get() != this) {
        gameObject().destroy();
        return;
    }
    _instance = this;
    gameObject().setName(std::string(kObjectName));
    gameObject().dontDestroyOnLoad();
    if (!gameObject().getComponent<Engine::CanvasGroup>())
        gameObject().addComponent<Engine::CanvasGroup>();
}

Engine::CanvasGroup& TransitionManager::Group() const
{
    auto* group = gameObject().getComponent<Engine::CanvasGroup>();
    if (!group)
        group = gameObject().addComponent<Engine::CanvasGroup>();
    return *group;
}

void TransitionManager::Init()
{
    SimpleLoader::InstantiateSceneObjectAsync(
        ABManager::UiStart, std::string(kCanvasTemplate),
        [self = Engine::Handle<TransitionManager>(this)](Engine::GameObject* canvas) {
            if (!canvas)
                return;
            // The fader may have gone while the canvas was loading; the canvas would then have no
            // owner, so it is destroyed.
            TransitionManager* fader = self.get();
            if (!fader) {
                canvas->destroy();
                return;
            }
            fader->_canvas = canvas;
            canvas->setActive(false);
            if (auto* group = canvas->getComponent<Engine::CanvasGroup>())
                group->blocksRaycasts = false;
        });
}

void TransitionManager::FadeIn()
{
    gameObject().setActive(true);
    startRoutine(Fade(0.0f, 1.0f));
}

void TransitionManager::FadeOut() { startRoutine(Fade(1.0f, 0.0f)); }

void TransitionManager::ShowTransition() { gameObject().setActive(true); }

void TransitionManager::HideTransition() { gameObject().setActive(false); }

Engine::Routine TransitionManager::Fade(float start, float target)
{
    // The coroutine outlives this call, so it checks a handle after each frame instead of relying
    // on this.
    Engine::Handle<TransitionManager> self(this);
    float t = 0.0f;
    while (self && t < self->fadeDuration) {
        self->Group().alpha = FadeAlpha(start, target, t, self->fadeDuration);
        t += self->gameObject().runtime().time().deltaTime;
        co_await Engine::nextFrame;
    }
    // The loop ends without having written the target. With frames of 0.1 s and a duration of 0.2
    // s it writes 0 and 0.5, and this line writes the final 1.
    if (self)
        self->Group().alpha = target;
}

/*
 * Advances the listed tweens by one frame and ends them by target or all at once. Both step and
 * kill walk a copy of the list, since completion callbacks run inside them and may add or end
 * tweens, and afterwards erase the entries that have ended or belong to a sequence. The state is
 * in each tween's own flags, so one ended elsewhere stays listed, but skipped, until the next such
 * erase.
 */
#include "engine/tween/TweenManager.h"

#include "engine/tween/Tween.h"

#include <algorithm>

namespace Engine {

void TweenManager::add(std::shared_ptr<Tween> tween)
{
    if (tween && !tween->m_ended && !tween->m_parent)
        m_tweens.push_back(std::move(tween));
}

void TweenManager::step(float deltaTime, float unscaledDeltaTime)
{
    // Callbacks may make, kill or place tweens: run over the list as it was.
    const std::vector<std::shared_ptr<Tween>> running = m_tweens;
    for (const std::shared_ptr<Tween>& tween : running) {
        // Tested at each tween's turn, since a callback earlier in this pass may have ended,
        // paused or appended it.
        if (tween->m_ended || tween->m_parent || tween->m_paused)
            continue;
        if (tween->targetGone()) {
            tween->m_ended = true;
            continue;
        }
        double dt = tween->m_unscaled ? unscaledDeltaTime : deltaTime;
        // The first step adds no time: at position 0 with a 0.016 s frame it renders 0, not 0.016.
        // A paused tween stays fresh until it is played.
        if (tween->m_fresh) {
            tween->m_fresh = false;
            dt = 0.0;
        }
        if (tween->render(tween->m_position + dt))
            tween->finish();
    }
    std::erase_if(m_tweens, [](const std::shared_ptr<Tween>& t) { return t->m_ended || t->m_parent; });
}

int TweenManager::kill(const void* target, bool complete)
{
    if (!target)
        return 0;
    int count = 0;
    const std::vector<std::shared_ptr<Tween>> running = m_tweens;
    for (const std::shared_ptr<Tween>& tween : running) {
        if (tween->m_ended || tween->m_parent || !tween->hasTarget(target))
            continue;
        tween->kill(complete);
        ++count;
    }
    std::erase_if(m_tweens, [](const std::shared_ptr<Tween>& t) { return t->m_ended || t->m_parent; });
    return count;
}

void TweenManager::killAll()
{
    // Shared pointers held outside keep these tweens alive, so the flag is what turns their
    // isActive false.
    for (const std::shared_ptr<Tween>& tween : m_tweens)
        tween->m_ended = true;
    m_tweens.clear();
}

bool TweenManager::isTweening(const void* target) const noexcept
{
    return std::any_of(m_tweens.begin(), m_tweens.end(), [target](const std::shared_ptr<Tween>& t) {
        return !t->m_ended && !t->m_parent && t->hasTarget(target);
    });
}

std::size_t TweenManager::activeCount() const noexcept
{
    return static_cast<std::size_t>(std::count_if(
        m_tweens.begin(), m_tweens.end(), [](const std::shared_ptr<Tween>& t) { return !t->m_ended && !t->m_parent; }));
}

} // namespace Engine

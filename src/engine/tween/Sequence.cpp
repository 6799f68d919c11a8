/*
 * Runs a list of placed tweens and callbacks as a single tween. The adding methods give items
 * their times and stretch the duration; the base class's render() then turns a position into a
 * pass and a time within it and calls goTo(), which drives the children through their own render()
 * and finish(). An item's done flag keeps it out for the rest of the pass, and a change of pass
 * finishes the old one before the flags are reset.
 */
#include "engine/tween/Sequence.h"

#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

namespace Engine {

namespace {

// An exception is logged and goes no further, so the items after a failing callback still run.
void runCallback(const std::function<void()>& callback)
{
    if (!callback)
        return;
    try {
        callback();
    } catch (const std::exception& e) {
        Log::error(std::string("Sequence callback failed: ") + e.what());
    } catch (...) {
        Log::error("Sequence callback failed: an exception of unknown type");
    }
}

} // namespace

Sequence::Sequence() : Tween(0.0f) { setEase(Ease::Linear); }

void Sequence::place(double at, std::shared_ptr<Tween> tween)
{
    if (!tween)
        throw std::invalid_argument("Sequence: a null tween");
    if (tween.get() == this || tween->m_parent)
        throw std::invalid_argument("Sequence: the tween is already placed in a sequence");
    if (tween->loops() < 0)
        throw std::invalid_argument("Sequence: an endless tween has no end to place after it");
    if (tween->m_started || tween->m_ended)
        throw std::invalid_argument("Sequence: the tween has already started or ended");
    // Set after the checks, so a refused tween stays free to be placed elsewhere. From here on a
    // second placement is refused.
    tween->m_parent = this;
    // The child's delay and loops count: placed at 2 with delay 0.5 and two passes of 1 s, it ends
    // at 4.5.
    const double end = at + tween->fullDuration();
    setDuration(std::max(duration(), static_cast<float>(end)));
    m_items.push_back({at, std::move(tween), {}, false});
}

Sequence& Sequence::append(std::shared_ptr<Tween> tween)
{
    place(duration(), std::move(tween));
    return *this;
}

Sequence& Sequence::insert(float atTime, std::shared_ptr<Tween> tween)
{
    // The negated comparison rejects NaN along with negative times.
    if (!(atTime >= 0.0f) || !std::isfinite(atTime))
        throw std::invalid_argument("Sequence::insert: time " + std::to_string(atTime));
    place(atTime, std::move(tween));
    return *this;
}

Sequence& Sequence::appendInterval(float seconds)
{
    if (!(seconds >= 0.0f) || !std::isfinite(seconds))
        throw std::invalid_argument("Sequence::appendInterval: " + std::to_string(seconds));
    setDuration(duration() + seconds);
    return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> callback)
{
    // A callback takes no time, so several appended in a row share one time and run in the order
    // added.
    m_items.push_back({duration(), nullptr, std::move(callback), false});
    return *this;
}

Sequence& Sequence::insertCallback(float atTime, std::function<void()> callback)
{
    if (!(atTime >= 0.0f) || !std::isfinite(atTime))
        throw std::invalid_argument("Sequence::insertCallback: time " + std::to_string(atTime));
    setDuration(std::max(duration(), atTime));
    m_items.push_back({atTime, nullptr, std::move(callback), false});
    return *this;
}

bool Sequence::hasTarget(const void* target) const noexcept
{
    if (Tween::hasTarget(target))
        return true;
    return std::any_of(m_items.begin(), m_items.end(),
                       [target](const Item& item) { return item.tween && item.tween->hasTarget(target); });
}

// Brings the items still open to their end in list order, so a callback the last frame did not
// reach still runs before the next pass.
void Sequence::finishPass()
{
    for (Item& item : m_items) {
        if (item.done)
            continue;
        // Marked before the callback runs, so a call back into this sequence does not run it
        // twice.
        item.done = true;
        if (!item.tween)
            runCallback(item.callback);
        else if (!item.tween->m_ended && item.tween->render(item.tween->fullDuration()))
            item.tween->finish();
    }
}

void Sequence::goTo(int loop, double time)
{
    if (loop != m_loop) {
        // A later pass: end the one before, then rewind the items, last first,
        // so that each value is back at its start of the timeline.
        finishPass();
        m_loop = loop;
        for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
            it->done = false;
            if (it->tween && it->tween->m_started) {
                // Left set, this flag would make the loop below mark the tween done without
                // showing it in the new pass. m_started stays set, so onFirstStart() does not run
                // again.
                it->tween->m_ended = false;
                it->tween->m_completed = false;
                it->tween->render(0.0);
            }
        }
    }
    for (Item& item : m_items) {
        if (item.done || time < item.at)
            continue;
        if (!item.tween) {
            item.done = true;
            runCallback(item.callback);
            continue;
        }
        Tween& tween = *item.tween;
        // Such a child is retired for this pass without finish(), so its completion callback is
        // not run from here.
        if (tween.m_ended || tween.targetGone()) {
            item.done = true;
            continue;
        }
        // The child gets time from its own placement: at sequence time 3.5, an item placed at 2 is
        // rendered at 1.5.
        if (tween.render(time - item.at)) {
            item.done = true;
            tween.finish();
        }
    }
}

} // namespace Engine

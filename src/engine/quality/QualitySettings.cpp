/*
 * Validates and stores render settings, raising the revision with each accepted change so readers
 * can tell that something moved. A rejected value throws before anything is stored, leaving
 * setting and revision as they were. Setting the level also runs the listeners.
 */
#include "engine/quality/QualitySettings.h"

#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

namespace Engine {

QualitySettings::QualitySettings(std::vector<std::string> levelNames) : m_levelNames(std::move(levelNames))
{
    // At least one level must exist, or setLevel would clamp to an upper bound of -1.
    if (m_levelNames.empty())
        throw std::invalid_argument("QualitySettings: no quality level");
}

void QualitySettings::setLevel(int level, bool applyExpensiveChanges)
{
    const int clamped = std::clamp(level, 0, levelCount() - 1);
    if (clamped != level)
        Log::warning("Quality level " + std::to_string(level) + " is not one of the " + std::to_string(levelCount()) +
                     " levels; level " + std::to_string(clamped) + " is used");
    m_level = clamped;
    // A pending request survives a later call that passes false; only clearExpensiveChanges drops
    // it.
    m_expensivePending = m_expensivePending || applyExpensiveChanges;
    ++m_revision;
    // Iterates a copy because a listener may add or remove listeners, which would invalidate
    // iterators into m_listeners. State is already updated, so listeners read the new level.
    const std::vector<Listener> listeners = m_listeners;
    for (const Listener& l : listeners) {
        // Caught for each listener, so one that throws does not stop the rest.
        try {
            l.call();
        } catch (const std::exception& e) {
            Log::error(std::string("Quality level listener failed: ") + e.what());
        } catch (...) {
            Log::error("Quality level listener failed: an exception of unknown type");
        }
    }
}

void QualitySettings::setAntiAliasing(AntiAliasing mode) noexcept
{
    m_antiAliasing = mode;
    ++m_revision;
}

void QualitySettings::setMsaaSamples(int samples)
{
    if (samples != 1 && samples != 2 && samples != 4 && samples != 8)
        throw std::invalid_argument("QualitySettings::setMsaaSamples: " + std::to_string(samples));
    m_msaaSamples = samples;
    ++m_revision;
}

void QualitySettings::setRenderScale(float scale)
{
    // The negated comparisons also refuse NaN.
    if (!(scale > 0.0f) || !(scale <= 4.0f))
        throw std::invalid_argument("QualitySettings::setRenderScale: " + std::to_string(scale));
    m_renderScale = scale;
    ++m_revision;
}

std::uint64_t QualitySettings::addLevelListener(std::function<void()> listener)
{
    m_listeners.push_back({m_nextListener, std::move(listener)});
    return m_nextListener++;
}

void QualitySettings::removeLevelListener(std::uint64_t id)
{
    std::erase_if(m_listeners, [id](const Listener& l) { return l.id == id; });
}

} // namespace Engine

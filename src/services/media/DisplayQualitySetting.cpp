/*
 * Keeps the stored quality level, the engine's level and the listeners in step. Start-up and
 * player changes both go through ChangeDisplayQuality, which clamps, stores, applies and then
 * notifies, so listeners already find the new level in place.
 */
#include "services/media/DisplayQualitySetting.h"

#include "services/config/XMLManage.h"
#include "services/util/EngineTools.h"

#include "engine/Runtime.h"

#include <algorithm>

QualityChangeListeners::Handle QualityChangeListeners::add(Listener listener)
{
    const Handle handle = m_next++;
    m_listeners.emplace_back(handle, std::make_shared<Listener>(std::move(listener)));
    return handle;
}

bool QualityChangeListeners::remove(Handle handle)
{
    auto it = std::find_if(m_listeners.begin(), m_listeners.end(),
                           [handle](const auto& entry) { return entry.first == handle; });
    if (it == m_listeners.end())
        return false;
    m_listeners.erase(it);
    return true;
}

void QualityChangeListeners::invoke()
{
    // Works on a copy, so listeners may add or remove entries during the round. The shared
    // pointers keep a callback alive while it removes itself. One removed before its turn is
    // skipped, and one added now waits for the next round.
    const auto round = m_listeners;
    for (const auto& [handle, listener] : round) {
        const bool present = std::any_of(m_listeners.begin(), m_listeners.end(),
                                         [handle = handle](const auto& entry) { return entry.first == handle; });
        if (present && *listener)
            (*listener)();
    }
}

void DisplayQualitySetting::ChangeDisplayQuality(int quality)
{
    Engine::Runtime* runtime = Engine::Runtime::current();
    if (runtime != nullptr) {
        const int count = runtime->quality().levelCount();
        // With three levels, 5 becomes 2 and -1 becomes 0. Without a runtime or with an empty
        // level list, the value is stored unclamped.
        if (count > 0 && (quality < 0 || quality >= count)) {
            const int clamped = std::clamp(quality, 0, count - 1);
            EngineTools::LogWarning("quality: level " + std::to_string(quality) + " is not one of the " +
                                    std::to_string(count) + " levels; using " + std::to_string(clamped));
            quality = clamped;
        }
    }
    XMLManage::Instance().Change(KeyQuality, std::to_string(quality));
    if (runtime != nullptr)
        runtime->quality().setLevel(quality, true);
    changeQualityListener.invoke();
}

void DisplayQualitySetting::InitDisplayQuality()
{
    ChangeDisplayQuality(XMLManage::Instance().getIntValue(KeyQuality, 0));
}

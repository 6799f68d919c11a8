/*
 * Answers scene loads from a map of descriptions, either inside load() or from a waiting list that
 * update() counts down and completePending() empties. Each route ends in answer(), which looks the
 * scene up at that moment, so adding or removing a scene while its load waits changes the result.
 */
#include "engine/testing/MemorySceneLoader.h"

#include <utility>

namespace Engine {

void MemorySceneLoader::addScene(const std::string& name, nlohmann::json description)
{
    m_scenes[name] = std::move(description);
}

void MemorySceneLoader::addEmptyScene(const std::string& name)
{
    addScene(name, nlohmann::json{{"objects", nlohmann::json::array()}});
}

void MemorySceneLoader::removeScene(const std::string& name) { m_scenes.erase(name); }

int MemorySceneLoader::loadCount(const std::string& name) const
{
    const auto it = m_loadCounts.find(name);
    return it == m_loadCounts.end() ? 0 : it->second;
}

void MemorySceneLoader::load(const std::string& name, Done done)
{
    ++m_loadCounts[name];
    Pending pending{name, std::move(done), m_latencyFrames};
    if (m_latencyFrames == 0)
        answer(pending);
    else
        m_pending.push_back(std::move(pending));
}

void MemorySceneLoader::answer(Pending& pending)
{
    const auto it = m_scenes.find(pending.name);
    Done done = std::move(pending.done);
    if (it == m_scenes.end())
        done(std::nullopt);
    else
        done(it->second);
}

void MemorySceneLoader::completePending()
{
    // Moved out first, because a callback may call load() and grow m_pending during the loop.
    std::vector<Pending> pending = std::move(m_pending);
    m_pending.clear();
    for (Pending& p : pending)
        answer(p);
}

void MemorySceneLoader::update()
{
    std::vector<Pending> due;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        // A latency of 2 drops to 1 in the first update and is answered in the second; a negative
        // count stays put.
        if (it->framesLeft > 0 && --it->framesLeft == 0) {
            due.push_back(std::move(*it));
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& p : due)
        answer(p);
}

} // namespace Engine

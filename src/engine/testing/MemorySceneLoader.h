#pragma once
// A SceneLoader over descriptions held in memory: for tests and for scenes
// built in code. Each load answers after `latencyFrames` frames (default 1),
// or only when completePending() is called when latencyFrames is negative,
// so tests decide when a scene arrives. Counts the loads asked per name.

#include "engine/SceneLoader.h"

#include <map>
#include <string>
#include <vector>

namespace Engine {

class MemorySceneLoader final : public SceneLoader {
public:
    // Registers (or replaces) the description of a scene.
    void addScene(const std::string& name, nlohmann::json description);
    // A scene with no objects.
    void addEmptyScene(const std::string& name);
    void removeScene(const std::string& name);

    void setLatencyFrames(int frames) noexcept { m_latencyFrames = frames; }
    // Answers every load still waiting.
    void completePending();
    [[nodiscard]] std::size_t pendingCount() const noexcept { return m_pending.size(); }
    [[nodiscard]] int loadCount(const std::string& name) const;

    void load(const std::string& name, Done done) override;
    void update() override;

private:
    struct Pending {
        std::string name;
        Done done;
        int framesLeft;
    };
    void answer(Pending& pending);

    std::map<std::string, nlohmann::json> m_scenes;
    std::map<std::string, int> m_loadCounts;
    std::vector<Pending> m_pending;
    int m_latencyFrames = 1;
};

} // namespace Engine

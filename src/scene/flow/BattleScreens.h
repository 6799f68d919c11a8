#pragma once
// How the battle scene opens the screens around a battle (the result
// screens, the main scene, the battle log, the set-up) and the win canvas.
// These screens belong to the hot-fix assembly; until it brings them,
// StandInScreens shows a small native screen per name with the battle's
// outcome for the local player. Main thread.

#include "engine/SceneManager.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Runtime;
} // namespace Engine

namespace HotFix_Common {
class UDPManager;
}

class BattleScreens {
public:
    virtual ~BattleScreens() = default;
    virtual void LoadScene(const std::string& name, Engine::LoadSceneMode mode) = 0;
    // The object template `name` of `bundle`, to `done` (none when missing).
    virtual void InstantiateTemplate(const std::string& bundle, const std::string& name,
                                     std::function<void(Engine::GameObject*)> done) = 0;
};

class StandInScreens final : public BattleScreens {
public:
    // `net`: the battle's network manager, whose result the screens show; it
    // must outlive the screens' opening calls.
    StandInScreens(Engine::Runtime& runtime, const HotFix_Common::UDPManager* net) : m_runtime(runtime), m_net(net) {}

    void LoadScene(const std::string& name, Engine::LoadSceneMode mode) override;
    void InstantiateTemplate(const std::string& bundle, const std::string& name,
                             std::function<void(Engine::GameObject*)> done) override;

    // The screens opened, in order.
    [[nodiscard]] const std::vector<std::string>& Opened() const noexcept { return m_opened; }
    // The title a stand-in shows for `name`.
    [[nodiscard]] static std::string TitleOf(const std::string& name);

private:
    Engine::GameObject* Show(const std::string& name);

    Engine::Runtime& m_runtime;
    const HotFix_Common::UDPManager* m_net;
    std::vector<std::string> m_opened;
};

#pragma once
// The battle scene put together in a runtime for a caller without the
// hot-fix assembly (the client's battle command, the tests): the camera rig
// with the orthographic main camera and its camera step, the battle canvas
// (the content's "BattleCanvas" of "ui/battle", or, where the content does
// not have it yet, a plain canvas: logged), the event system, and the host
// component that drives the facade every rendered frame and removes it when
// the canvas goes. Start() sends "LOADDER_INIT_SUCCESSED", as the load
// screen of the hot-fix assembly would. Main thread.

#include "scene/flow/BattleFacade.h"
#include "scene/flow/SceneViews.h"

#include "engine/Component.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {
class Camera;
class ComponentRegistry;
class GameObject;
class Runtime;
class Text;
} // namespace Engine

namespace HotFix_Common {
class CameraFollow;
}

// The scene's component types under the names templates give them.
void RegisterSceneComponents(Engine::ComponentRegistry& registry);

// What carries the battle facade on the canvas: the scene's own host below,
// or the shell's screen host of the battle scene.
class BattleFacadeHost {
public:
    virtual ~BattleFacadeHost() = default;
    // The facade it drives; null while it has none.
    [[nodiscard]] virtual BattleFacade* HostedFacade() const noexcept = 0;
};

// Adds a host to the canvas and gives it the facade made from `setup`.
using BattleHostMaker = std::function<BattleFacadeHost*(Engine::GameObject& canvas, BattleSetup setup)>;

// On the battle canvas: the facade's per-frame call and its removal.
class BattleSceneHost : public Engine::Component, public BattleFacadeHost {
public:
    std::unique_ptr<BattleFacade> facade;
    [[nodiscard]] BattleFacade* HostedFacade() const noexcept override { return facade.get(); }

protected:
    void update() override;
    void onDestroy() override;
};

class BattleScene {
public:
    static inline const std::string kCanvasBundle = "ui/battle";
    static inline const std::string kCanvasTemplate = "BattleCanvas";

    // Builds the scene in `runtime` for `setup` (whose session gets the
    // scene's view set), its facade under the host `hostMaker` adds (none:
    // a BattleSceneHost).
    BattleScene(Engine::Runtime& runtime, BattleSetup setup, const BattleHostMaker& hostMaker = {});
    ~BattleScene();
    BattleScene(const BattleScene&) = delete;
    BattleScene& operator=(const BattleScene&) = delete;

    // "LOADDER_INIT_SUCCESSED" to the mediator.
    void Start();

    [[nodiscard]] BattleMediator& Mediator() const { return *m_host->HostedFacade()->Mediator(); }
    [[nodiscard]] Engine::GameObject& Canvas() const { return *m_canvas; }
    [[nodiscard]] Engine::Camera& MainCamera() const { return *m_camera; }
    [[nodiscard]] HotFix_Common::CameraFollow& Follow() const { return *m_follow; }
    [[nodiscard]] HotFix_Common::SceneViews& Views() noexcept { return m_views; }

private:
    void BuildMiniMap();

    Engine::Runtime& m_runtime;
    HotFix_Common::SceneViews m_views;
    Engine::GameObject* m_canvas = nullptr;
    Engine::Camera* m_camera = nullptr;
    HotFix_Common::CameraFollow* m_follow = nullptr;
    BattleFacadeHost* m_host = nullptr;
};

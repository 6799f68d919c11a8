#pragma once
// The battle scene's facade: it makes the one BattleMediator with the
// battle canvas and registers it with the client's notification facade.
// The scene's host calls OnUpdate once every rendered frame and OnRemove
// when the canvas goes. Main thread.

#include "scene/flow/BattleMediator.h"

#include <memory>

namespace Engine {
class GameObject;
}

class BattleFacade {
public:
    BattleFacade(Engine::GameObject* canvas, BattleSetup setup);
    // OnRemove.
    ~BattleFacade();
    BattleFacade(const BattleFacade&) = delete;
    BattleFacade& operator=(const BattleFacade&) = delete;

    void OnStart() {}
    void OnUpdate();
    // Removes the mediator (its removal resets the battle).
    void OnRemove();

    [[nodiscard]] BattleMediator* Mediator() const noexcept { return m.get(); }

private:
    std::shared_ptr<BattleMediator> m;
    bool m_bRegistered = false;
};

#pragma once
// The host of the battle scene: on the battle canvas it holds the native
// BattleFacade (made with the canvas and the battle's set-up), calls its
// OnUpdate every rendered frame and, when the canvas goes, sets the time
// scale back to 1 and then removes the facade. A BattleUI made without a
// set-up (from a template) has no facade and only restores the time scale
// when it goes. Main thread only.

#include "engine/Component.h"
#include "scene/flow/BattleMediator.h"
#include "scene/flow/BattleScene.h"

#include <memory>

class BattleUI final : public Engine::Component, public BattleFacadeHost {
public:
    BattleUI() = default;
    // Builds the facade when created.
    explicit BattleUI(BattleSetup setup);

    // Adds a BattleUI for `setup` to `canvas` (a BattleHostMaker).
    static BattleUI* AddTo(Engine::GameObject& canvas, BattleSetup setup);

    std::unique_ptr<BattleFacade> facade;
    [[nodiscard]] BattleFacade* HostedFacade() const noexcept override { return facade.get(); }

    virtual void OnDestroy();

protected:
    void awake() override;
    void update() override;
    void onDestroy() override { OnDestroy(); }

private:
    std::unique_ptr<BattleSetup> m_setup; // until created
};

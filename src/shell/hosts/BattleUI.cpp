/*
 * Keeps the set-up until awake() turns it into a facade, through which update() and OnDestroy()
 * then work.
 */
#include "shell/hosts/BattleUI.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "scene/flow/BattleFacade.h"

BattleUI::BattleUI(BattleSetup setup) : m_setup(std::make_unique<BattleSetup>(std::move(setup))) {}

BattleUI* BattleUI::AddTo(Engine::GameObject& canvas, BattleSetup setup)
{
    return canvas.addComponent<BattleUI>(std::move(setup));
}

void BattleUI::awake()
{
    if (!m_setup)
        return;
    // Moving it into a local empties m_setup, so the moved-from set-up is freed when awake()
    // returns.
    std::unique_ptr<BattleSetup> setup = std::move(m_setup);
    facade = std::make_unique<BattleFacade>(&gameObject(), std::move(*setup));
}

void BattleUI::update()
{
    if (facade)
        facade->OnUpdate();
}

void BattleUI::OnDestroy()
{
    gameObject().runtime().setTimeScale(1.0F);
    if (facade)
        facade->OnRemove();
}

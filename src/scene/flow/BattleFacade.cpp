/*
 * Ties one battle mediator's registration to this object's lifetime and passes the frame updates
 * on to it.
 */
#include "scene/flow/BattleFacade.h"

#include "mvc/Facade.h"

BattleFacade::BattleFacade(Engine::GameObject* canvas, BattleSetup setup)
    : m(std::make_shared<BattleMediator>(canvas, std::move(setup)))
{
    Mvc::Facade& facade = Mvc::Facade::getInstance();
    // A mediator of an earlier battle scene that was never removed goes first.
    facade.removeMediator(BattleMediator::NAME);
    m_bRegistered = facade.registerMediator(m);
}

BattleFacade::~BattleFacade() { OnRemove(); }

void BattleFacade::OnUpdate()
{
    if (m)
        m->update();
}

void BattleFacade::OnRemove()
{
    if (!m_bRegistered)
        return;
    // Cleared first, so that the destructor does nothing after an explicit OnRemove.
    m_bRegistered = false;
    Mvc::Facade& facade = Mvc::Facade::getInstance();
    // A later battle scene may have registered its own mediator under this name; that one stays.
    if (facade.retrieveMediator(BattleMediator::NAME) == m)
        facade.removeMediator(BattleMediator::NAME);
}

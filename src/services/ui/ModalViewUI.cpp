/*
 * Forwards the component's frame and destroy events to a script object through the interpreter
 * domain.
 */
#include "services/ui/ModalViewUI.h"

void ModalViewUI::SetFacade(std::shared_ptr<ScriptObject> facade, const InterpreterType& type,
                            std::shared_ptr<InterpreterDomain> domain)
{
    m_domain = domain ? std::move(domain) : InterpreterDomain::sharedPtr();
    m_facade = std::move(facade);
    m_type = &type;
    // Looked up once here instead of every frame. It reads m_domain, since the parameter may have
    // been moved from. A null result makes update do nothing, and a non-null one implies a domain.
    m_onUpdate = m_domain ? m_domain->getMethod(type, "OnUpdate", 0) : nullptr;
}

void ModalViewUI::update()
{
    if (m_facade && m_onUpdate)
        m_domain->invoke(*m_onUpdate, ScriptValue(m_facade));
}

void ModalViewUI::onDestroy()
{
    if (!m_facade || !m_domain)
        return;
    if (const InterpreterMethod* onRemove = m_domain->getMethod(*m_type, "OnRemove", 0))
        m_domain->invoke(*onRemove, ScriptValue(m_facade));
}

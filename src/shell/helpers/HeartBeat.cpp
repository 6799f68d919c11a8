/*
 * Creates one script facade in awake and calls its OnUpdate from update while bStart is set.
 */
#include "shell/helpers/HeartBeat.h"

#include "engine/GameObject.h"

#include <string>

void HeartBeat::awake()
{
    if (!m_domain)
        m_domain = InterpreterDomain::sharedPtr();
    if (!m_domain)
        return;
    // A second HeartBeat removes its own object and returns before making a facade, so the first
    // stays the one that ticks.
    if (s_instance.alive()) {
        gameObject().destroy();
        return;
    }
    s_instance = this;
    gameObject().dontDestroyOnLoad();
    const std::string name(kFacade);
    type = &m_domain->getType(name);
    const ScriptValue args[] = {ScriptValue(&gameObject())};
    facade = m_domain->instantiate(name, args);
    methodUpdate = m_domain->getMethod(*type, "OnUpdate", 0);
    if (!methodUpdate)
        throw ScriptError(name + " has no OnUpdate with 0 parameters");
}

void HeartBeat::update()
{
    if (bStart && facade && methodUpdate)
        m_domain->invoke(*methodUpdate, ScriptValue(facade));
}

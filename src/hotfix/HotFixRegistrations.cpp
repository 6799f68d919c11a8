/*
 * Fills a domain with what hot-fix code needs from the native side, through a single call that
 * hands over adaptors, convertors, redirections and class bindings in a fixed sequence.
 */
#include "hotfix/HotFixRegistrations.h"
#include "hotfix/DelegateConvertors.h"
#include "hotfix/EventTriggerAdapter.h"
#include "hotfix/FacadeAdapter.h"
#include "hotfix/IEnumeratorAdapter.h"
#include "hotfix/IEquatableAdapter.h"
#include "hotfix/LuaBindings.h"
#include "hotfix/LuaInterpreterDomain.h"
#include "hotfix/MediatorAdapter.h"
#include "hotfix/ProxyAdapter.h"
#include "hotfix/SceneScriptAdapter.h"
#include "hotfix/StartAppUI.h"
#include "hotfix/WireMessageAdapter.h"

void HotFixRegistrations::Register(LuaInterpreterDomain& domain)
{
    // The domain takes ownership of each adaptor; a new adaptor class has to be added to this list
    // before hot-fix classes can extend it by its key.
    domain.registerCrossBindingAdaptor(std::make_unique<FacadeAdapter>());
    domain.registerCrossBindingAdaptor(std::make_unique<MediatorAdapter>());
    domain.registerCrossBindingAdaptor(std::make_unique<ProxyAdapter>());
    domain.registerCrossBindingAdaptor(std::make_unique<SceneScriptAdapter>());
    domain.registerCrossBindingAdaptor(std::make_unique<IEnumeratorAdapter>());
    domain.registerCrossBindingAdaptor(std::make_unique<WireMessageAdapter>());
    domain.registerCrossBindingAdaptor(std::make_unique<EventTriggerAdapter>());
    domain.registerCrossBindingAdaptor(std::make_unique<IEquatableAdapter>());
    HotfixDelegates::RegisterConvertors(domain);
    // The two functions are passed as callbacks here, not called.
    domain.registerComponentRedirections(StartAppUI::AddComponent, StartAppUI::GetComponent);
    LuaBindings::Register(domain);
}

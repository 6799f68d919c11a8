#pragma once
// The one-time registrations of the hot-fix boundary, in their order: the
// cross-binding adaptors (Facade, Mediator, Proxy, SceneScript, Enumerator,
// WireMessage, EventTrigger, Equatable), the delegate convertors (the
// generic delegate signatures need no registration with Lua), the two
// component redirections, then the bindings of native classes (LuaBindings).

#include "hotfix/Fwd.h"

namespace HotFixRegistrations {

void Register(LuaInterpreterDomain& domain);

} // namespace HotFixRegistrations

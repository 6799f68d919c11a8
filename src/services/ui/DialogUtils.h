#pragma once
// Opens a modal screen: instantiates an object template asynchronously,
// puts it under a parent and binds a hot-fix facade to it through a
// ModalViewUI host. Main thread only.

#include "services/update/ScriptValue.h"

#include <string>

namespace Engine {
class Transform;
}

class DialogUtils {
public:
    // On arrival the node goes under `parent` (keeping its world position
    // when `worldPositionStays`), at local position zero, scale one, no
    // rotation; then the facade class `facadeName` is made with the node,
    // `obj` and `onClose`, and hosted. The facade calls `onClose` once when
    // the screen closes. A template that cannot be loaded, or a facade the
    // interpreter does not know or cannot make, is logged, the node
    // destroyed, and `onClose` run with none, so no caller waits for ever.
    // When `parent` has been destroyed meanwhile, the node is destroyed and
    // nothing else happens.
    static void ShowModal(Engine::Transform* parent, const std::string& abName, const std::string& canvas,
                          const std::string& facadeName, ScriptValue obj, bool worldPositionStays,
                          ScriptValue::Action onClose);
};

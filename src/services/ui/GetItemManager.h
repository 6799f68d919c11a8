#pragma once
// The request of the received-items screen: the item list (as the hot-fix
// side builds it) and the action run when the screen is done. Main thread,
// but for the first Instance() which any thread may make.

#include "services/update/ScriptValue.h"

#include <functional>

class GetItemManager {
public:
    [[nodiscard]] static GetItemManager& Instance();

    [[nodiscard]] const ScriptValue& Showlist() const noexcept { return m_showlist; }
    void setShowlist(ScriptValue list) { m_showlist = std::move(list); }
    [[nodiscard]] const std::function<void()>& Callback() const noexcept { return m_callback; }

    // Stores `callback` (always) and `objList` when present (else keeps the
    // stored list); with no list at all returns false and loads nothing.
    // Otherwise loads the additive scene "GetItemScene" and returns true.
    bool show(ScriptValue objList, std::function<void()> callback);

private:
    GetItemManager() = default;

    ScriptValue m_showlist;
    std::function<void()> m_callback;
};

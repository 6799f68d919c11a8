#pragma once
// Clickable UI controls. A control is interactable when its own flag is set
// and no canvas group above it says otherwise. Button tells its listeners
// of every click; Toggle flips on a click and tells the new state, and in a
// ToggleGroup turning one on turns the others off (the last one may be
// turned off only when the group allows it). Template fields: "interactable",
// Toggle "isOn" (bools).

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/EventSystem.h"

#include <functional>
#include <utility>
#include <vector>

namespace Engine {

class Selectable : public Component {
public:
    [[nodiscard]] bool interactable() const noexcept { return m_interactable; }
    void setInteractable(bool value) noexcept { m_interactable = value; }
    // Its own flag, its canvas groups and running.
    [[nodiscard]] bool isInteractable() const;
    void deserialize(const nlohmann::json& fields) override;

private:
    bool m_interactable = true;
};

class Button : public Selectable, public PointerClickHandler {
public:
    using Listener = std::function<void()>;
    int addListener(Listener listener);
    void removeListener(int id);
    void removeAllListeners() noexcept { m_listeners.clear(); }
    // What a click does, callable by code.
    void press();
    void onPointerClick(PointerEventData& data) override;

private:
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_nextId = 1;
};

class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler {
public:
    using Listener = std::function<void(bool)>;
    [[nodiscard]] bool isOn() const noexcept { return m_isOn; }
    // Tells the listeners when the state changes; in a group, turning on turns the others off.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on) noexcept { m_isOn = on; }
    [[nodiscard]] ToggleGroup* group() const noexcept { return m_group.get(); }
    void setGroup(ToggleGroup* group);
    int addListener(Listener listener);
    void onPointerClick(PointerEventData& data) override;
    void deserialize(const nlohmann::json& fields) override;

protected:
    void onDestroy() override;

private:
    std::vector<std::pair<int, Listener>> m_listeners;
    Handle<ToggleGroup> m_group;
    int m_nextId = 1;
    bool m_isOn = false;
};

class ToggleGroup : public Component {
public:
    [[nodiscard]] bool allowSwitchOff() const noexcept { return m_allowSwitchOff; }
    void setAllowSwitchOff(bool allow) noexcept { m_allowSwitchOff = allow; }
    [[nodiscard]] const std::vector<Toggle*>& toggles() const noexcept { return m_toggles; }
    [[nodiscard]] Toggle* activeToggle() const noexcept;

private:
    friend class Toggle;
    std::vector<Toggle*> m_toggles;
    bool m_allowSwitchOff = false;
};

} // namespace Engine

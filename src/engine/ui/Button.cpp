/*
 * Turns pointer clicks into listener calls for buttons and toggles, provided the control is
 * interactable at that moment. A toggle and its group refer to each other: the toggle holds a
 * handle, the group a list of plain pointers that setGroup and onDestroy keep up to date.
 * Listeners are called from copies of their lists, after the state has changed.
 */
#include "engine/ui/Button.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Engine {

bool Selectable::isInteractable() const
{
    return m_interactable && isActiveAndEnabled() && CanvasGroup::effectOn(gameObject()).interactable;
}

void Selectable::deserialize(const nlohmann::json& fields)
{
    m_interactable = fields.value("interactable", m_interactable);
}

int Button::addListener(Listener listener)
{
    // Ids count up from 1 and are not reused, so an old id cannot remove a later listener.
    m_listeners.emplace_back(m_nextId, std::move(listener));
    return m_nextId++;
}

void Button::removeListener(int id)
{
    std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
}

void Button::press()
{
    if (!isInteractable())
        return;
    // Copied: a listener may add or remove listeners.
    const auto listeners = m_listeners;
    for (const auto& [id, listener] : listeners)
        if (listener)
            listener();
}

void Button::onPointerClick(PointerEventData&) { press(); }

void Toggle::setIsOn(bool on)
{
    ToggleGroup* group = m_group.get();
    // With only A on, turning A off is refused. The others are searched because
    // setIsOnWithoutNotify bypasses the group and can leave two on.
    if (!on && group && !group->m_allowSwitchOff && m_isOn) {
        const bool anotherOn = std::any_of(group->m_toggles.begin(), group->m_toggles.end(),
                                           [this](const Toggle* t) { return t != this && t->m_isOn; });
        if (!anotherOn)
            return; // the group keeps one on
    }
    if (on == m_isOn)
        return;
    // Set before any listener runs, so that listeners see the new state; the toggles turned off
    // report before this one does.
    m_isOn = on;
    if (on && group)
        for (Toggle* other : group->m_toggles)
            if (other != this && other->m_isOn) {
                other->m_isOn = false;
                const auto listeners = other->m_listeners;
                for (const auto& [id, listener] : listeners)
                    if (listener)
                        listener(false);
            }
    const auto listeners = m_listeners;
    for (const auto& [id, listener] : listeners)
        if (listener)
            listener(on);
}

// Joining while on turns the others off without telling their listeners. Setting the same group
// again moves the toggle to the end of the list and adds no duplicate.
void Toggle::setGroup(ToggleGroup* group)
{
    if (ToggleGroup* old = m_group.get())
        std::erase(old->m_toggles, this);
    m_group = group;
    if (group) {
        group->m_toggles.push_back(this);
        if (m_isOn)
            for (Toggle* other : group->m_toggles)
                if (other != this)
                    other->m_isOn = false;
    }
}

int Toggle::addListener(Listener listener)
{
    m_listeners.emplace_back(m_nextId, std::move(listener));
    return m_nextId++;
}

void Toggle::onPointerClick(PointerEventData&)
{
    if (isInteractable())
        setIsOn(!m_isOn);
}

// Writes the state directly: no listener is called and the group's rule is not applied.
void Toggle::deserialize(const nlohmann::json& fields)
{
    Selectable::deserialize(fields);
    m_isOn = fields.value("isOn", m_isOn);
}

void Toggle::onDestroy()
{
    // The group's list holds plain pointers, so an entry left behind would dangle.
    if (ToggleGroup* group = m_group.get())
        std::erase(group->m_toggles, this);
}

Toggle* ToggleGroup::activeToggle() const noexcept
{
    for (Toggle* t : m_toggles)
        if (t->isOn())
            return t;
    return nullptr;
}

} // namespace Engine

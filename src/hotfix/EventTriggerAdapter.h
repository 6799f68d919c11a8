#pragma once
// Cross-binding adaptor of the UI event trigger: a component taking the
// pointer events. Forwarded to the hot-fix class's overrides:
// "OnPointerClick", "OnPointerDown", "OnPointerEnter", "OnPointerExit",
// "OnPointerUp" (1: the pointer event) and "OnSelect", "OnUpdateSelected"
// (1: the event); otherwise the base trigger's step, which does nothing.
// An override calling its base (hotfix.EventTrigger.OnPointerClick(self, e))
// gets the base step: running marks per instance and operation, cleared on
// error. The event system delivers click, down and up; enter, exit, select
// and update-selected are called by whoever raises them.

#include "hotfix/CrossBindingAdaptor.h"
#include "hotfix/LuaInterpreterDomain.h"

#include "engine/Component.h"
#include "engine/ui/EventSystem.h"

class EventTriggerAdapter final : public CrossBindingAdaptor {
public:
    class Adaptor final : public Engine::Component,
                          public Engine::PointerClickHandler,
                          public Engine::PointerDownHandler,
                          public Engine::PointerUpHandler {
    public:
        enum Operation { Click, Down, Enter, Exit, Up, Select, UpdateSelected, kOperations };

        void bind(std::shared_ptr<LuaObject> instance) { m_instance = std::move(instance); }
        [[nodiscard]] const std::shared_ptr<LuaObject>& instance() const noexcept { return m_instance; }
        [[nodiscard]] std::string ToString() const;

        void onPointerClick(Engine::PointerEventData& data) override { forward(Click, data); }
        void onPointerDown(Engine::PointerEventData& data) override { forward(Down, data); }
        void onPointerUp(Engine::PointerEventData& data) override { forward(Up, data); }
        void onPointerEnter(Engine::PointerEventData& data) { forward(Enter, data); }
        void onPointerExit(Engine::PointerEventData& data) { forward(Exit, data); }
        void onSelect(Engine::PointerEventData& data) { forward(Select, data); }
        void onUpdateSelected(Engine::PointerEventData& data) { forward(UpdateSelected, data); }
        // The operation with a Lua event table (a base call from an override).
        void forwardTable(Operation operation, lua_State* L, int index);

    private:
        void forward(Operation operation, const Engine::PointerEventData& data);

        std::shared_ptr<LuaObject> m_instance;
        bool m_running[kOperations] = {};
    };

    [[nodiscard]] std::string_view key() const noexcept override { return "EventTrigger"; }
    [[nodiscard]] std::vector<std::string> baseTypes() const override { return {"Engine.EventTrigger"}; }
    [[nodiscard]] std::string_view adaptorType() const noexcept override { return "EventTriggerAdapter.Adaptor"; }
    void openBase(lua_State* L) const override;
    Engine::Component* attach(Engine::GameObject& object, const std::shared_ptr<LuaObject>& instance) const override;
};

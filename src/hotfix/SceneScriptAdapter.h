#pragma once
// Cross-binding adaptor of the engine's scene script, with IUnitIsLocal and
// the UI drag, begin-drag, end-drag, pointer-click and ray-cast-filter
// interfaces. Its adaptor instance is a component; the AddComponent
// redirection adds it and binds it to the hot-fix object.
//
// Forwarded, each looked up once per instance (found or not): "Awake" when
// the component is created (and again once bound: the engine runs the
// creation step before the object is bound, when it does nothing), "Start",
// "Update", "LateUpdate", "OnBecameVisible", "OnBecameInvisible" (all 0
// parameters), "IsLocal" (0, false without it), "OnDrag", "OnBeginDrag",
// "OnEndDrag", "OnPointerClick" (1: the pointer event), and
// "IsRaycastLocationValid" (2: the screen point {x, y} and the event camera;
// true without it). A missing method costs nothing after its first lookup.
//
// Base operations the hot-fix side inherits: GetGameObject, StartCoroutine
// (a function, a coroutine or a hot-fix enumerator, run as an engine
// routine on this component), StopAllCoroutines, GetEnabled, SetEnabled.

#include "hotfix/CrossBindingAdaptor.h"
#include "hotfix/LuaInterpreterDomain.h"

#include "battle/view/IUnitIsLocal.h"
#include "engine/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

class SceneScriptAdapter final : public CrossBindingAdaptor {
public:
    class Adaptor final : public Engine::Component,
                          public HotFix_Common::IUnitIsLocal,
                          public Engine::DragHandler,
                          public Engine::BeginDragHandler,
                          public Engine::EndDragHandler,
                          public Engine::PointerClickHandler,
                          public Engine::RaycastFilter {
    public:
        Adaptor() = default;

        // Binds the hot-fix object (the native holder's pointer) and runs the creation step.
        void bind(std::shared_ptr<LuaObject> instance);
        [[nodiscard]] const std::shared_ptr<LuaObject>& instance() const noexcept { return m_instance; }
        // The text form of the hot-fix object (its ToString, else its class's full name).
        [[nodiscard]] std::string ToString() const;

        bool IsLocal() override;
        void onDrag(Engine::PointerEventData& data) override;
        void onBeginDrag(Engine::PointerEventData& data) override;
        void onEndDrag(Engine::PointerEventData& data) override;
        void onPointerClick(Engine::PointerEventData& data) override;
        [[nodiscard]] bool isRaycastLocationValid(Engine::Vector2 screen,
                                                  const Engine::Camera* eventCamera) const override;
        void onBecameVisible() override;
        void onBecameInvisible() override;

    protected:
        void awake() override;
        void start() override;
        void update() override;
        void lateUpdate() override;

    private:
        enum Slot {
            Awake,
            Start,
            Update,
            LateUpdate,
            Visible,
            Invisible,
            Local,
            Drag,
            BeginDrag,
            EndDrag,
            Click,
            Raycast,
            kSlots
        };
        [[nodiscard]] const LuaMethod* method(Slot slot) const;
        void forward(Slot slot);
        void forwardPointer(Slot slot, const Engine::PointerEventData& data);

        std::shared_ptr<LuaObject> m_instance;
        bool m_awoken = false; // "Awake" ran (once, whichever step came first with the object bound)
        mutable LuaObject::CachedMethod m_methods[kSlots];
    };

    [[nodiscard]] std::string_view key() const noexcept override { return "SceneScript"; }
    [[nodiscard]] std::vector<std::string> baseTypes() const override;
    [[nodiscard]] std::string_view adaptorType() const noexcept override { return "SceneScriptAdapter.Adaptor"; }
    void openBase(lua_State* L) const override;
    Engine::Component* attach(Engine::GameObject& object, const std::shared_ptr<LuaObject>& instance) const override;
};

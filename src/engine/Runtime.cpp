// The engine's main loop: the Runtime's construction, the frame and the
// bookkeeping of objects and components (the order of a frame is in Runtime.h).
//
// Sections: the current runtime, construction, settings and the hook guard |
// the frame | objects | components and activation | destruction

#include "engine/Runtime.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TypeName.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/effects/DecalProjector.h"
#include "engine/effects/LineRenderer.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonPartsRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include "lockstep/Assert.h"

#include <atomic>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

namespace Engine {

namespace {
// The one live Runtime, claimed by the constructor and cleared at the end of the destructor. The
// release store there pairs with the acquire load in current().
std::atomic<Runtime*> g_current{nullptr};
// Source of m_runId: the first Runtime of the process gets 1, the next 2. A construction that
// throws still uses up its number.
std::atomic<std::uint64_t> g_runs{0};
} // namespace

// ---- The current runtime, construction, settings and the hook guard ---------

Runtime* Runtime::current() noexcept { return g_current.load(std::memory_order_acquire); }

// Null backends in the config are replaced by defaults that need no window or sound device. The
// tests read m_config, since `config` has already been moved from.
Runtime::Runtime(RuntimeConfig config)
    : m_config(std::move(config)), m_mainThread(std::this_thread::get_id()), m_runId(g_runs.fetch_add(1) + 1),
      m_clock(m_config.clock ? m_config.clock : std::make_shared<SystemClock>()),
      m_renderer(m_config.renderer ? m_config.renderer : std::make_shared<HeadlessRenderer>()),
      m_audio(m_config.audio ? m_config.audio : std::make_shared<RecordingAudioDevice>()),
      m_inputSource(m_config.input ? m_config.input : std::make_shared<NullInput>()),
      m_dispatcher(std::make_shared<MainThreadDispatcher>())
{
    // The comparison is negated so that NaN fails it as well. Zero must be refused because the
    // fixed-step loop in frame() advances by this value and would never end.
    if (!(m_config.fixedDeltaTime > 0.0f) || !std::isfinite(m_config.fixedDeltaTime))
        throw std::invalid_argument("Runtime: fixedDeltaTime must be positive");
    if (!(m_config.maximumDeltaTime >= 0.0f) || !std::isfinite(m_config.maximumDeltaTime))
        throw std::invalid_argument("Runtime: maximumDeltaTime must be 0 or positive");
    Runtime* expected = nullptr;
    // Claims the slot only if it is empty. This comes after the config checks, so a bad config
    // throws without having touched g_current.
    if (!g_current.compare_exchange_strong(expected, this))
        throw std::logic_error("Runtime: another Runtime exists");

    m_time.fixedDeltaTime = m_config.fixedDeltaTime;
    m_time.maximumDeltaTime = m_config.maximumDeltaTime;
    // Both start from the same reading, so the first frame measures its delta from construction.
    m_startRealtime = m_lastRealtime = m_clock->realtime();
    m_preferences = std::make_unique<PreferenceStore>(m_config.preferencesFile);
    m_routines = std::make_unique<RoutineScheduler>(*this);
    m_templates = std::make_unique<ObjectTemplates>(*this, m_registry);
    m_scenes = std::make_unique<SceneManager>(*this, m_config.firstSceneName);
    m_scenes->setLoader(m_config.sceneLoader);

    // Registers the built-in components by type name. The object templates were given this same
    // registry.
    m_registry.add<AudioSource>(typeName<AudioSource>());
    m_registry.add<AudioListener>(typeName<AudioListener>());
    m_registry.add<SkeletonAnimation>(typeName<SkeletonAnimation>());
    m_registry.add<SkeletonGraphic>(typeName<SkeletonGraphic>());
    m_registry.add<SkeletonPartsRenderer>(typeName<SkeletonPartsRenderer>());
    m_registry.add<ParticleSystem>(typeName<ParticleSystem>());
    m_registry.add<LineRenderer>(typeName<LineRenderer>());
    m_registry.add<TrailRenderer>(typeName<TrailRenderer>());
    m_registry.add<DecalProjector>(typeName<DecalProjector>());
    m_registry.add<Rigidbody>(typeName<Rigidbody>());
    m_registry.add<BoxCollider>(typeName<BoxCollider>());
    m_registry.add<SphereCollider>(typeName<SphereCollider>());
    m_registry.add<CharacterController>(typeName<CharacterController>());
    m_registry.add<Light>(typeName<Light>());
    m_registry.add<LightmapStore>(typeName<LightmapStore>());

    m_registry.add<Text>(typeName<Text>());
    m_registry.add<Slider>(typeName<Slider>());
    m_registry.add<Camera>(typeName<Camera>());
    m_registry.add<SpriteRenderer>(typeName<SpriteRenderer>());
    m_registry.add<MeshRenderer>(typeName<MeshRenderer>());
    m_registry.add<RectTransform>(typeName<RectTransform>());
    m_registry.add<Canvas>(typeName<Canvas>());
    m_registry.add<CanvasScaler>(typeName<CanvasScaler>());
    m_registry.add<CanvasGroup>(typeName<CanvasGroup>());
    m_registry.add<Image>(typeName<Image>());
    m_registry.add<RawImage>(typeName<RawImage>());
    m_registry.add<Button>(typeName<Button>());
    m_registry.add<MeshText>(typeName<MeshText>());
    m_registry.add<ContentSizeFitter>(typeName<ContentSizeFitter>());
    m_registry.add<Animator>(typeName<Animator>());
    m_registry.add<Toggle>(typeName<Toggle>());
    m_registry.add<ToggleGroup>(typeName<ToggleGroup>());
    m_registry.add<EventSystem>(typeName<EventSystem>());
    m_registry.add<Joystick>(typeName<Joystick>());
    m_registry.add<Scrollbar>(typeName<Scrollbar>());
    m_registry.add<Dropdown>(typeName<Dropdown>());
    m_registry.add<InputField>(typeName<InputField>());
}

Runtime::~Runtime()
{
    // The order matters from here on. The dispatcher closes and the tweens die before the scenes
    // go, so neither acts on objects being destroyed. The routine scheduler outlives the scenes
    // because destroying a component stops its routines through it.
    m_shuttingDown = true;
    m_dispatcher->close();
    m_tweens.killAll();
    m_scenes->destroyAll();
    m_routines->destroyAll();
    m_invokes.clear();
    // Every object lives in a scene, every routine on a component of one:
    // with the scenes empty, nothing may be left registered.
    CLIENT_ASSERT(m_componentCount == 0, "a component outlives the scenes of its runtime");
    CLIENT_ASSERT(m_routines->count() == 0, "a routine outlives the scenes of its runtime");
    m_pendingDestroy.clear();
    m_pendingStart.clear();
    // Saved after the scenes are gone, so preferences changed in onDisable or onDestroy are still
    // written.
    if (m_preferences->dirty())
        m_preferences->save();
    g_current.store(nullptr, std::memory_order_release);
}

void Runtime::setTimeScale(float scale)
{
    // Zero is allowed and freezes game time, while unscaled time goes on. Negative values, NaN and
    // infinity throw.
    if (!(scale >= 0.0f) || !std::isfinite(scale))
        throw std::invalid_argument("Runtime::setTimeScale: " + std::to_string(scale));
    m_time.timeScale = scale;
}

void Runtime::setFixedDeltaTime(float seconds)
{
    // Takes effect on the next test of the fixed-step loop, even when called from a fixedUpdate,
    // because that loop reads m_time each time round.
    if (!(seconds > 0.0f) || !std::isfinite(seconds))
        throw std::invalid_argument("Runtime::setFixedDeltaTime: " + std::to_string(seconds));
    m_time.fixedDeltaTime = seconds;
}

template <class F>
void Runtime::guarded(Component& component, const char* hook, F&& f)
{
    // Runs one hook and turns anything it throws into a log line, so the remaining components
    // still get their turn. The component must outlive the call, since the handlers read its name;
    // destroy() only queues, which keeps that true for a hook that destroys its own component.
    try {
        f();
    } catch (const std::exception& e) {
        Log::error(component.typeName() + "." + hook + " on \"" + component.gameObject().name() +
                   "\" failed: " + e.what());
    } catch (...) {
        // A script host throws kinds of its own; none may stop the frame.
        Log::error(component.typeName() + "." + hook + " on \"" + component.gameObject().name() +
                   "\" failed: an exception of unknown type");
    }
}

// ---- The frame --------------------------------------------------------------

void Runtime::updateTime()
{
    // With a cap of 0.1, a time scale of 2 and a gap of 0.5 s since the last frame,
    // unscaledDeltaTime is 0.5 and deltaTime is 0.2: the cap applies before the scale and only to
    // game time.
    const double now = m_clock->realtime();
    double unscaled = now - m_lastRealtime;
    // A clock that steps back gives a frame of zero length, so neither time total ever decreases.
    if (unscaled < 0.0)
        unscaled = 0.0;
    m_lastRealtime = now;
    double capped = unscaled;
    // A maximum of 0 turns the cap off.
    if (m_time.maximumDeltaTime > 0.0f && capped > m_time.maximumDeltaTime)
        capped = m_time.maximumDeltaTime;
    m_time.unscaledDeltaTime = static_cast<float>(unscaled);
    m_time.deltaTime = static_cast<float>(capped) * m_time.timeScale;
    m_time.time += m_time.deltaTime;
    m_time.unscaledTime += unscaled;
    m_time.realtimeSinceStartup = now - m_startRealtime;
    // Counted before the routines run, so a wait recorded in the previous frame sees a higher
    // number now.
    ++m_time.frameCount;
}

// Time is updated before anything that reads it, and components start before their first step.
// Every hook runs through guarded, so a throwing component costs only its own call.
void Runtime::frame()
{
    CLIENT_ASSERT(isMainThread(), "Runtime::frame runs on the main thread");
    m_input.beginFrame(*m_inputSource, &m_screen);
    updateTime();
    m_audio->update(m_time.realtimeSinceStartup);
    m_dispatcher->dispatch(m_time.time);
    m_scenes->beginFrame();

    std::vector<Handle<Component>> starting;
    // Taking the list out first means a component enabled by another's start lands in the fresh
    // list and starts next frame.
    starting.swap(m_pendingStart);
    for (const Handle<Component>& handle : starting) {
        Component* c = handle.get();
        // A component disabled before its start is skipped and queued again by activateComponent
        // when it is next enabled. One switched off and on again within a frame may be listed
        // twice; m_started lets only the first entry through.
        if (c && c->m_running && !c->m_started) {
            // Set before the call, so a start that throws is not repeated and the component still
            // gets its updates.
            c->m_started = true;
            guarded(*c, "start", [c] { c->start(); });
        }
    }

    // Components added during a step wait for their start next frame, so each
    // loop covers the list as it was when the loop began.
    while (m_time.fixedTime + m_time.fixedDeltaTime <= m_time.time) {
        m_time.fixedTime += m_time.fixedDeltaTime;
        const std::size_t n = m_components.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = m_components[i];
            // The slot is null if the component was destroyed earlier in the frame. The list is
            // not compacted until the end of the frame, so the index stays valid.
            if (c && c->m_started && c->m_running)
                guarded(*c, "fixedUpdate", [c] { c->fixedUpdate(); });
        }
        // Physics moves after the fixedUpdate calls, so what they set counts in the same step.
        m_physics.step(m_time.fixedDeltaTime);
    }

    {
        const std::size_t n = m_components.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = m_components[i];
            if (c && c->m_started && c->m_running)
                guarded(*c, "update", [c] { c->update(); });
        }
    }

    // Routines, invokes and tweens run between update and lateUpdate, so lateUpdate sees the
    // positions and values they leave behind.
    m_routines->resumeDue();
    m_invokes.run(m_time.time);
    m_tweens.step(m_time.deltaTime, m_time.unscaledDeltaTime);

    {
        const std::size_t n = m_components.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = m_components[i];
            if (c && c->m_started && c->m_running)
                guarded(*c, "lateUpdate", [c] { c->lateUpdate(); });
        }
    }

    // Objects destroyed during the updates go before the frame is drawn. The second call below
    // takes those destroyed while rendering or by end-of-frame routines.
    processDestroys();
    m_gizmos.drawFrame();
    m_renderer->render(*this);
    m_routines->resumeEndOfFrame();
    processDestroys();
    m_scenes->finishUnloads();
    // Safe to move slots only here, when no loop over m_components is running.
    compactComponents();
    if (m_preferences->dirty())
        m_preferences->save();
}

// ---- Objects ----------------------------------------------------------------

GameObject* Runtime::createObject(std::string name, Transform* parent)
{
    return createObjectIn(std::move(name), parent ? &parent->gameObject() : nullptr, nullptr);
}

GameObject* Runtime::createObjectIn(std::string name, GameObject* parent, Scene* scene)
{
    CLIENT_ASSERT(isMainThread(), "objects are made on the main thread");
    // The child is owned by its parent and shares its scene, so both must belong to the same
    // runtime.
    if (parent && parent->m_runtime != this)
        throw std::invalid_argument("Runtime::createObject: parent of another runtime");
    std::unique_ptr<GameObject> object(new GameObject(*this, std::move(name)));
    GameObject* raw = object.get();
    if (parent) {
        // A parent decides the scene, and the `scene` argument is then ignored. Without a parent
        // the object becomes a root of the given scene or, if that is null, of the active one.
        raw->m_parent = parent;
        raw->m_scene = parent->m_scene;
        parent->m_children.push_back(std::move(object));
    } else {
        Scene* target = scene ? scene : m_scenes->activeScene();
        CLIENT_ASSERT(target, "a runtime always has an active scene");
        raw->m_scene = target;
        target->m_roots.push_back(std::move(object));
    }
    // Runs once the object is linked, because activation depends on the parent: below an inactive
    // parent the new object stays inactive.
    refreshActivation(*raw);
    return raw;
}

void Runtime::destroy(GameObject* object)
{
    // Only queues; processDestroys does the work. The flag keeps a second call from queueing the
    // object again, and one already being torn down is ignored.
    if (!object || object->m_destroyPending || object->m_destroying)
        return;
    object->m_destroyPending = true;
    m_pendingDestroy.push_back({object, nullptr});
}

void Runtime::destroy(Component* component)
{
    if (!component || component->m_destroyPending)
        return;
    component->m_destroyPending = true;
    m_pendingDestroy.push_back({nullptr, component});
}

void Runtime::dontDestroyOnLoad(GameObject* object)
{
    if (!object)
        return;
    // Scenes own roots only, so the whole tree that holds the object moves, not just the object
    // itself.
    GameObject* top = object;
    while (top->m_parent)
        top = top->m_parent;
    Scene& persistent = m_scenes->persistentScene();
    if (top->m_scene == &persistent)
        return;
    // Ownership moves from the old scene to the persistent one without recreating anything, so
    // pointers to the object stay valid.
    std::unique_ptr<GameObject> owned = top->takeFromOwner();
    persistent.m_roots.push_back(std::move(owned));
    top->setSceneRecursive(&persistent);
}

namespace {
GameObject* findIn(GameObject& object, std::string_view name)
{
    // An inactive object hides its whole subtree: with "Menu" inactive, its child "Title" is not
    // found either. Otherwise the search goes depth first, a parent before its children, and the
    // first match wins.
    if (!object.activeInHierarchy())
        return nullptr;
    if (object.name() == name)
        return &object;
    for (std::size_t i = 0; i < object.childCount(); ++i)
        if (GameObject* found = findIn(*object.child(i), name))
            return found;
    return nullptr;
}
} // namespace

GameObject* Runtime::findObject(std::string_view name) const
{
    auto searchScene = [name](const Scene& scene) -> GameObject* {
        for (std::size_t i = 0; i < scene.rootCount(); ++i)
            if (GameObject* found = findIn(*scene.root(i), name))
                return found;
        return nullptr;
    };
    // Scenes are searched in index order and the persistent scene last, so for a duplicate name
    // the one in an ordinary scene is returned.
    for (std::size_t i = 0; i < m_scenes->sceneCount(); ++i)
        if (GameObject* found = searchScene(*m_scenes->sceneAt(i)))
            return found;
    return searchScene(m_scenes->persistentScene());
}

EventSystem* Runtime::currentEventSystem() const noexcept
{
    return m_eventSystems.empty() ? nullptr : m_eventSystems.front();
}

// ---- Components and activation ----------------------------------------------

void Runtime::registerComponent(Component& component)
{
    // The slot lets unregisterComponent find the entry without a search; compactComponents must
    // keep it in step.
    component.m_slot = m_components.size();
    m_components.push_back(&component);
    ++m_componentCount;
}

void Runtime::unregisterComponent(Component& component) noexcept
{
    // The entry is compared as well as the range, so a second call finds null there and does not
    // count the component twice. A hole is left instead of erasing, because frame() may be looping
    // over the list by index.
    if (component.m_slot < m_components.size() && m_components[component.m_slot] == &component) {
        m_components[component.m_slot] = nullptr;
        ++m_holes;
        --m_componentCount;
    }
}

void Runtime::compactComponents()
{
    if (m_holes == 0)
        return;
    std::size_t kept = 0;
    for (Component* c : m_components) {
        if (!c)
            continue;
        // [A, null, B] becomes [A, B] and B's slot changes from 2 to 1. `kept` never passes the
        // read position, so writing during the loop is harmless, and the update order is
        // preserved.
        c->m_slot = kept;
        m_components[kept++] = c;
    }
    m_components.resize(kept);
    m_holes = 0;
}

void Runtime::refreshActivation(GameObject& object)
{
    const bool parentActive = object.m_parent ? object.m_parent->m_activeInHierarchy : true;
    // An object is active when its parent is and it is itself switched on, neither staged nor
    // being destroyed.
    const bool active = parentActive && object.m_activeSelf && !object.m_staged && !object.m_destroying;
    // Stopping here also spares the children: their state depends on this object's, which has not
    // changed.
    if (active == object.m_activeInHierarchy)
        return;
    object.m_activeInHierarchy = active;
    // Callbacks may add components or children: index loops over the live lists.
    for (std::size_t i = 0; i < object.m_components.size(); ++i) {
        Component& c = *object.m_components[i];
        if (active) {
            activateComponent(c);
        } else {
            // Routines are stopped when the object goes inactive, before onDisable, and are not
            // resumed when it becomes active again.
            m_routines->stopAll(c);
            deactivateComponent(c);
        }
    }
    for (std::size_t i = 0; i < object.m_children.size(); ++i)
        refreshActivation(*object.m_children[i]);
}

void Runtime::activateComponent(Component& component)
{
    GameObject& object = *component.m_gameObject;
    if (!object.m_activeInHierarchy)
        return;
    // awake runs once, the first time the object is active, even for a disabled component. The
    // flag is set first so that a nested activation does not call it again.
    if (!component.m_awoken) {
        component.m_awoken = true;
        guarded(component, "awake", [&component] { component.awake(); });
    }
    // The state is tested again because awake may have disabled the component or deactivated its
    // object.
    if (component.m_enabled && !component.m_running && object.m_activeInHierarchy) {
        component.m_running = true;
        guarded(component, "onEnable", [&component] { component.onEnable(); });
        // After the first start, enabling again calls onEnable only.
        if (!component.m_started)
            m_pendingStart.emplace_back(&component);
    }
}

void Runtime::deactivateComponent(Component& component)
{
    if (!component.m_running)
        return;
    // Cleared before onDisable, so a hook that triggers another deactivation does not get a second
    // call.
    component.m_running = false;
    guarded(component, "onDisable", [&component] { component.onDisable(); });
}

// ---- Destruction ------------------------------------------------------------

void Runtime::runDestroyCallbacks(GameObject& object)
{
    for (std::size_t i = 0; i < object.m_components.size(); ++i) {
        Component& c = *object.m_components[i];
        m_routines->stopAll(c);
        // A component that never awoke gets no onDestroy, and clearing the flag first limits the
        // others to one call.
        if (c.m_awoken) {
            c.m_awoken = false;
            guarded(c, "onDestroy", [&c] { c.onDestroy(); });
        }
    }
    for (std::size_t i = 0; i < object.m_children.size(); ++i)
        runDestroyCallbacks(*object.m_children[i]);
}

void Runtime::destroyImmediate(GameObject& object)
{
    if (object.m_destroying)
        return;
    struct Mark {
        static void apply(GameObject& o)
        {
            o.m_destroying = true;
            for (auto& c : o.m_children)
                apply(*c);
        }
    };
    // The whole tree is marked before any hook runs, so a hook can neither reactivate part of it
    // nor queue one of its objects again.
    Mark::apply(object);
    // With the marks set this switches the tree off, so every onDisable in it comes before the
    // first onDestroy, and the objects all still exist during both.
    refreshActivation(object);
    runDestroyCallbacks(object);
    // Taken out of the parent or scene first, then freed together with its components and
    // children.
    std::unique_ptr<GameObject> owned = object.takeFromOwner();
    owned.reset();
}

void Runtime::destroyImmediate(Component& component)
{
    GameObject& object = *component.m_gameObject;
    // Needed even if the component is not running, since deactivateComponent returns early then
    // and does not stop routines.
    m_routines->stopAll(component);
    deactivateComponent(component);
    if (component.m_awoken) {
        component.m_awoken = false;
        guarded(component, "onDestroy", [&component] { component.onDestroy(); });
    }
    for (auto it = object.m_components.begin(); it != object.m_components.end(); ++it) {
        if (it->get() == &component) {
            // Held in `owned` so that the destructor runs on return, when the component is no
            // longer in its object's list.
            std::unique_ptr<Component> owned = std::move(*it);
            object.m_components.erase(it);
            return;
        }
    }
}

void Runtime::processDestroys()
{
    // Hooks may destroy more while a batch is handled; those land in the emptied queue and are
    // taken in the next round of the same call.
    while (!m_pendingDestroy.empty()) {
        std::vector<PendingDestroy> batch;
        batch.swap(m_pendingDestroy);
        for (PendingDestroy& pending : batch) {
            // The handles give null for what is already gone. If a parent and its child are both
            // queued, the child dies with the parent and its own entry does nothing.
            if (GameObject* object = pending.object.get())
                destroyImmediate(*object);
            else if (Component* component = pending.component.get())
                destroyImmediate(*component);
        }
    }
}

} // namespace Engine

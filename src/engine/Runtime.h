#pragma once
// The engine's main loop and the owner of everything in it: scenes and their
// objects, the component update list, routines, the main-thread dispatcher,
// object templates, the preference store and the time of the frame.
//
// One Runtime exists at a time; it is reached through Runtime::current(),
// and the thread that makes it is the main thread. frame() runs one frame:
//   0. input: the source's events become this frame's input and screen state
//   1. time: read the clock, scaled and unscaled frame time; the audio device told the time
//   2. dispatcher: actions posted by other threads, then due delayed actions
//   3. scenes: pump the loader, build arrived scenes, scene-loaded callbacks
//   4. start of components added since the previous frame
//   5. fixed physics steps (fixedUpdate, then bodies and triggers), as many as game time allows
//   6. update
//   7. routines, then delayed invokes, then tweens
//   8. lateUpdate
//   9. deferred destroys
//  10. gizmo drawers (only while a gizmo sink is set), then render
//  11. end-of-frame routines, then their destroys, then scene unloads end
//  12. preference store written when changed
// Tests drive it with a ManualClock: advance the clock, call frame().

#include "engine/Clock.h"
#include "engine/ComponentRegistry.h"
#include "engine/DelayedInvokes.h"
#include "engine/FrameTime.h"
#include "engine/Gizmos.h"
#include "engine/Handle.h"
#include "engine/MainThreadDispatcher.h"
#include "engine/ObjectTemplates.h"
#include "engine/PreferenceStore.h"
#include "engine/PresentationRandom.h"
#include "engine/Renderer.h"
#include "engine/RoutineScheduler.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/audio/AudioDevice.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/quality/Lightmaps.h"
#include "engine/quality/QualitySettings.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/TweenManager.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Engine {

class Component;
class EventSystem;
class Font;
class GameObject;
class Scene;
class Transform;

struct RuntimeConfig {
    std::shared_ptr<Clock> clock;              // default: SystemClock
    std::shared_ptr<SceneLoader> sceneLoader;  // default: none (every scene load fails, logged)
    std::shared_ptr<Renderer> renderer;        // default: HeadlessRenderer
    std::shared_ptr<InputSource> input;        // default: NullInput
    std::shared_ptr<Font> defaultFont;         // for texts without their own; default: none
    std::filesystem::path preferencesFile;     // default empty: preferences kept in memory only
    std::filesystem::path persistentDataPath;  // per-user writable folder, for the services
    std::filesystem::path streamingAssetsPath; // the build's read-only files, for the services
    std::string firstSceneName = "Untitled";   // the empty scene the runtime starts in
    float fixedDeltaTime = 0.02f;              // seconds of game time per fixed step
    float maximumDeltaTime = 1.0f / 3.0f;      // cap of one frame's game time; 0: no cap
    std::shared_ptr<AudioDevice> audio;        // default: RecordingAudioDevice
};

class Runtime {
public:
    // Throws std::logic_error when another Runtime exists.
    explicit Runtime(RuntimeConfig config = {});
    // Destroys every object (with their destroy callbacks), closes the dispatcher.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    [[nodiscard]] static Runtime* current() noexcept;

    void frame();

    // --- time ----------------------------------------------------------------
    [[nodiscard]] const FrameTime& time() const noexcept { return m_time; }
    // Throws std::invalid_argument for a negative or non-finite scale.
    void setTimeScale(float scale);
    // Throws std::invalid_argument unless positive and finite.
    void setFixedDeltaTime(float seconds);
    [[nodiscard]] Clock& clock() const noexcept { return *m_clock; }
    // Frames a second the windowed loop holds (its FrameLimiter on this
    // runtime's clock); 0 or less, the default: the platform's rate, the
    // display's refresh rate in a window. frame() itself never waits, so
    // headless runs and stepped tests are not paced.
    [[nodiscard]] int targetFrameRate() const noexcept { return m_targetFrameRate; }
    void setTargetFrameRate(int framesPerSecond) noexcept { m_targetFrameRate = framesPerSecond; }

    // --- objects -------------------------------------------------------------
    // A new active object under `parent`, or at the top of the active scene.
    GameObject* createObject(std::string name, Transform* parent = nullptr);
    // Deferred to the end of the frame; repeated calls do nothing.
    void destroy(GameObject* object);
    void destroy(Component* component);
    // Moves the object's top-level ancestor into the persistent scene.
    void dontDestroyOnLoad(GameObject* object);
    // First object with that name, active in the hierarchy, in any loaded scene
    // (persistent scene last), depth first; null when none.
    [[nodiscard]] GameObject* findObject(std::string_view name) const;

    // --- parts -----------------------------------------------------------------
    [[nodiscard]] SceneManager& scenes() noexcept { return *m_scenes; }
    [[nodiscard]] ComponentRegistry& componentRegistry() noexcept { return m_registry; }
    [[nodiscard]] ObjectTemplates& templates() noexcept { return *m_templates; }
    [[nodiscard]] RoutineScheduler& routines() noexcept { return *m_routines; }
    // Delayed calls by method name (Component::invoke), run after the routines.
    [[nodiscard]] DelayedInvokes& invokes() noexcept { return m_invokes; }
    [[nodiscard]] PreferenceStore& preferences() noexcept { return *m_preferences; }
    [[nodiscard]] Gizmos& gizmos() noexcept { return m_gizmos; }
    [[nodiscard]] Renderer& renderer() noexcept { return *m_renderer; }
    [[nodiscard]] AudioDevice& audio() noexcept { return *m_audio; }
    // Render settings the renderer applies, and the baked lightmap list.
    [[nodiscard]] QualitySettings& quality() noexcept { return m_quality; }
    [[nodiscard]] Lightmaps& lightmaps() noexcept { return m_lightmaps; }
    // The sun, the ambient light and the sky.
    [[nodiscard]] RenderSettings& renderSettings() noexcept { return m_renderSettings; }
    // Bodies and colliders, stepped after each fixed step's fixedUpdate.
    [[nodiscard]] PhysicsScene& physics() noexcept { return m_physics; }
    [[nodiscard]] Input& input() noexcept { return m_input; }
    [[nodiscard]] InputSource& inputSource() noexcept { return *m_inputSource; }
    [[nodiscard]] Screen& screen() noexcept { return m_screen; }
    [[nodiscard]] PresentationRandom& random() noexcept { return m_random; }
    // The font of texts that have none of their own (the windowed backend sets one).
    [[nodiscard]] const std::shared_ptr<Font>& defaultFont() const noexcept { return m_config.defaultFont; }
    void setDefaultFont(std::shared_ptr<Font> font) { m_config.defaultFont = std::move(font); }
    // Cameras, drawing components and canvases of this runtime, in creation order.
    [[nodiscard]] RenderRegistry& rendering() noexcept { return m_rendering; }
    // The event system that dispatches pointer events: of the enabled ones,
    // the one enabled first. Additive scenes bring their own; only this one
    // dispatches, so a click reaches its handlers once. Null when none is enabled.
    [[nodiscard]] EventSystem* currentEventSystem() const noexcept;
    // Running tweens, stepped after the routines.
    [[nodiscard]] TweenManager& tweens() noexcept { return m_tweens; }
    // Shared so that threads may keep posting safely after the runtime is gone.
    [[nodiscard]] const std::shared_ptr<MainThreadDispatcher>& dispatcher() const noexcept { return m_dispatcher; }
    [[nodiscard]] const RuntimeConfig& config() const noexcept { return m_config; }

    [[nodiscard]] bool isMainThread() const noexcept { return std::this_thread::get_id() == m_mainThread; }
    // Distinct for every Runtime made in this process: lets statics of upper
    // layers tell a new run from the one they were set up in.
    [[nodiscard]] std::uint64_t runId() const noexcept { return m_runId; }
    // Components in the update list (for diagnostics and benchmarks).
    [[nodiscard]] std::size_t componentCount() const noexcept { return m_componentCount; }

private:
    friend class GameObject;
    friend class Component;
    friend class EventSystem;
    friend class SceneManager;
    friend class ObjectTemplates;
    friend class Transform;

    GameObject* createObjectIn(std::string name, GameObject* parent, Scene* scene);
    void registerComponent(Component& component);
    void unregisterComponent(Component& component) noexcept;
    // Recomputes activeInHierarchy below `object` and runs the enable,
    // disable and created callbacks that the change calls for.
    void refreshActivation(GameObject& object);
    void activateComponent(Component& component);
    void deactivateComponent(Component& component);
    void destroyImmediate(GameObject& object);
    void destroyImmediate(Component& component);
    void runDestroyCallbacks(GameObject& object);
    void processDestroys();
    void compactComponents();
    void updateTime();

    template <class F>
    void guarded(Component& component, const char* hook, F&& f);

    RuntimeConfig m_config;
    std::thread::id m_mainThread;
    std::uint64_t m_runId;
    std::shared_ptr<Clock> m_clock;
    std::shared_ptr<Renderer> m_renderer;
    std::shared_ptr<AudioDevice> m_audio;
    std::shared_ptr<InputSource> m_inputSource;
    Input m_input;
    Screen m_screen;
    PresentationRandom m_random;
    RenderRegistry m_rendering;
    TweenManager m_tweens;
    QualitySettings m_quality;
    Lightmaps m_lightmaps;
    RenderSettings m_renderSettings;
    PhysicsScene m_physics;
    std::shared_ptr<MainThreadDispatcher> m_dispatcher;
    FrameTime m_time;
    double m_startRealtime = 0.0;
    double m_lastRealtime = 0.0;
    int m_targetFrameRate = 0;

    ComponentRegistry m_registry;
    Gizmos m_gizmos;
    std::unique_ptr<PreferenceStore> m_preferences;
    std::unique_ptr<RoutineScheduler> m_routines;
    DelayedInvokes m_invokes;
    std::unique_ptr<ObjectTemplates> m_templates;
    std::unique_ptr<SceneManager> m_scenes;

    // Every component in creation order; null where one was removed until the
    // list is compacted at the end of the frame.
    std::vector<Component*> m_components;
    std::size_t m_componentCount = 0;
    std::size_t m_holes = 0;
    std::vector<Handle<Component>> m_pendingStart;
    struct PendingDestroy {
        Handle<GameObject> object;
        Handle<Component> component;
    };
    std::vector<PendingDestroy> m_pendingDestroy;
    // Enabled event systems in the order they were enabled; each leaves when
    // disabled, which every destruction runs first.
    std::vector<EventSystem*> m_eventSystems;
    // The frame whose pointers were dispatched: a system that becomes current
    // within a frame (a handler disabled the one before) waits for the next.
    std::uint64_t m_pointerFrame = 0;
    bool m_shuttingDown = false;
};

} // namespace Engine

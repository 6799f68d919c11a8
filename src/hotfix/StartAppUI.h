#pragma once
// The start scene's script and the program's entry point: when created it
// fits its canvas to the screen, reads the local version state, creates the
// one interpreter domain, starts reading the hot-fix assembly
// "hotfix/HotFix_Common.dll", starts the main-thread dispatcher, applies the
// stored display quality and starts loading the asset-bundle manifest. Once
// the assembly is read and verified it is loaded into the domain, the
// one-time registrations are made, the "SDKManager" object and the entry
// facade "HotFix_View.StartAppFacade" are created, and from then on the
// facade's "OnUpdate" runs every rendered frame. Main thread only.
//
// A downloaded copy of the assembly (the local version list names it) is
// loaded only when the MD5 of its bytes equals the digest the list records;
// otherwise the packaged copy is read instead. There is no shader variant
// collection in this build: the warm-up step finds none and is skipped.
//
// Sections: process state; the redirections; the script; data.

#include "hotfix/Fwd.h"

#include "engine/Component.h"
#include "engine/Routine.h"
#include "services/update/InterpreterDomain.h"
#include "services/update/VersionMgr.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct lua_State;

namespace Mvc {
class Facade;
}

class StartAppUI final : public Engine::Component {
public:
    static constexpr std::string_view kAssemblyPath = "hotfix/HotFix_Common.dll";
    static constexpr std::string_view kEntryFacade = "HotFix_View.StartAppFacade";

    // --- process state -------------------------------------------------------------
    // The one domain of the process: created once, never replaced (also the
    // shared InterpreterDomain).
    static inline std::shared_ptr<LuaInterpreterDomain> appdomain;
    // Set when the one-time registrations begin; never cleared.
    static inline bool bInited = false;
    // Where the information log lines ("hotfix1: ", "LoadAssembly successed!")
    // go; empty: EngineTools::Log, which prints nothing in this build.
    static void SetInfoLog(std::function<void(std::string_view)> sink);
    // Registrations of the layers above this one (the shell binds its data
    // holders this way): each runs on the domain right after the one-time
    // registrations, in the order added, once per process as they do. A name
    // added again keeps its first registration. Added before the start scene
    // boots; kept across ResetProcessState.
    using Registration = void (*)(LuaInterpreterDomain& domain);
    static void AddRegistration(std::string name, Registration registration);
    // Tests only: forgets the domain, the registrations and the version state,
    // and gives the user-interface requests back their engine defaults.
    static void ResetProcessState();

    // --- the redirections (registered by HotFixRegistrations) -----------------------
    // go:AddComponent(T) and go:GetComponent(T) from hot-fix code: T a
    // hot-fix class (a scene script or an event trigger) or a native
    // component's name ("Text", "Engine.Text").
    static int AddComponent(lua_State* L);
    static int GetComponent(lua_State* L);

    // --- the script ---------------------------------------------------------------------
    enum class State { Booting, Reading, Running, Failed };
    [[nodiscard]] State state() const noexcept { return m_state; }
    [[nodiscard]] const std::shared_ptr<Mvc::Facade>& facade() const noexcept { return m_facade; }
    [[nodiscard]] static float CanvasMatchFor(int width, int height) noexcept;

protected:
    void awake() override;
    void update() override;

private:
    Engine::Routine LoadHotFixAssembly();
    void OnHotFixLoaded();
    static void infoLog(std::string_view line);

    static inline std::unique_ptr<VersionMgr> s_versionMgr;

    std::shared_ptr<Mvc::Facade> m_facade;           // `facade`
    std::shared_ptr<ScriptObject> m_facadeObject;    // the same, as the domain's object
    const InterpreterType* type = nullptr;           // "HotFix_View.StartAppFacade"
    const InterpreterMethod* methodUpdate = nullptr; // its "OnUpdate" with 0 parameters
    std::string fs;                                  // the loaded assembly's bytes
    State m_state = State::Booting;
};

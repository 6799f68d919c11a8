#include "hotfix/StartAppUI.h"
#include "hotfix/CrossBindingAdaptor.h"
#include "hotfix/EventTriggerAdapter.h"
#include "hotfix/HotFixRegistrations.h"
#include "hotfix/LuaInterpreterDomain.h"
#include "hotfix/SceneScriptAdapter.h"
#include "hotfix/detail/AssemblyRead.h"
#include "hotfix/detail/LuaCore.h"
#include "hotfix/detail/LuaHandles.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"
#include "mvc/Facade.h"
#include "services/assets/ABManager.h"
#include "services/assets/AssetbundleLoader.h"
#include "services/assets/SimpleLoader.h"
#include "services/media/DisplayQualitySetting.h"
#include "services/sdk/SDKManager.h"
#include "services/ui/UiRequestLoader.h"
#include "services/update/VersionHelper.h"
#include "services/util/EngineTools.h"
#include "services/util/Loom.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace {

std::function<void(std::string_view)>& infoSink()
{
    static std::function<void(std::string_view)> sink;
    return sink;
}

// Hot-fix object of a scene script or event trigger adaptor, or null.
const LuaObject* hotfixObjectOf(Engine::Component* component)
{
    if (auto* script = dynamic_cast<SceneScriptAdapter::Adaptor*>(component))
        return script->instance().get();
    if (auto* trigger = dynamic_cast<EventTriggerAdapter::Adaptor*>(component))
        return trigger->instance().get();
    return nullptr;
}

Engine::GameObject& sceneObjectAt(lua_State* L, const char* what)
{
    auto* go = HotfixDetail::isHandle(L, 1) ? dynamic_cast<Engine::GameObject*>(HotfixDetail::handleAt(L, 1)) : nullptr;
    if (go == nullptr)
        throw ScriptError(std::string("null reference: ") + what + " is called on no scene object");
    return *go;
}

std::vector<std::pair<std::string, StartAppUI::Registration>>& upperRegistrations()
{
    static std::vector<std::pair<std::string, StartAppUI::Registration>> registrations;
    return registrations;
}

} // namespace

void StartAppUI::AddRegistration(std::string name, Registration registration)
{
    if (registration == nullptr)
        throw std::invalid_argument("StartAppUI::AddRegistration: no registration for " + name);
    for (const auto& [existing, _] : upperRegistrations())
        if (existing == name)
            return;
    upperRegistrations().emplace_back(std::move(name), registration);
}

void StartAppUI::SetInfoLog(std::function<void(std::string_view)> sink) { infoSink() = std::move(sink); }

void StartAppUI::infoLog(std::string_view line)
{
    if (infoSink())
        infoSink()(line);
    else
        EngineTools::Log(line);
}

void StartAppUI::ResetProcessState()
{
    if (InterpreterDomain::sharedPtr() == appdomain)
        InterpreterDomain::setShared(nullptr);
    appdomain.reset();
    bInited = false;
    s_versionMgr.reset();
    UiRequestLoader::setSceneLoader({});
    UiRequestLoader::setTemplateLoader({});
}

float StartAppUI::CanvasMatchFor(int width, int height) noexcept
{
    const float ratio = static_cast<float>(width) / static_cast<float>(height);
    return ratio > 1.775f ? 1.0f : 0.0f;
}

// --- boot ----------------------------------------------------------------------------

void StartAppUI::awake()
{
    Engine::Runtime& runtime = gameObject().runtime();
    if (auto* scaler = getComponent<Engine::CanvasScaler>())
        scaler->setMatchWidthOrHeight(CanvasMatchFor(runtime.screen().width(), runtime.screen().height()));
    s_versionMgr = std::make_unique<VersionMgr>();
    s_versionMgr->GetClientVersion();
    if (!appdomain) {
        appdomain = std::make_shared<LuaInterpreterDomain>();
        InterpreterDomain::setShared(appdomain);
    }
    m_state = State::Reading;
    startRoutine(LoadHotFixAssembly());
    Loom::Initialize();
    DisplayQualitySetting::InitDisplayQuality();
    // The overlays and additive screens the requests open come from the
    // bundles from now on: the waiting overlay the manifest's arrival builds
    // is the first of them.
    SimpleLoader::InstallUiRequestLoaders();
    ABManager* manager = SingletonAutoComponent<ABManager>::getInstance();
    if (manager != nullptr)
        startRoutine(manager->InitManifest());
}

Engine::Routine StartAppUI::LoadHotFixAssembly()
{
    const std::string path(kAssemblyPath);
    const std::string url = AssetbundleLoader::GetFilePath(path);
    infoLog("hotfix1: " + url);
    std::shared_ptr<HotfixDetail::AssemblyRead> read = HotfixDetail::AssemblyRead::Start(url);
    Engine::Log::print("url: " + read->url());
    co_await read->operation();
    if (!read->error().empty()) {
        EngineTools::LogError(read->error());
        m_state = State::Failed;
        co_return;
    }
    std::string bytes = read->takeBytes();
    if (url.rfind("file://", 0) == 0) {
        const VersionFileModel* list = VersionMgr::Instance() ? VersionMgr::Instance()->lastVersionFile() : nullptr;
        const VersionFileInfo* entry = list ? list->find(path) : nullptr;
        if (entry == nullptr || entry->md5().empty() || entry->md5() != VersionHelper::GetMd5OfBytes(bytes)) {
            EngineTools::LogError("hot-fix assembly " + path +
                                  ": the downloaded copy does not match its digest in the local version list; "
                                  "the packaged copy is loaded");
            read = HotfixDetail::AssemblyRead::Start(AssetbundleLoader::ROOT_PATH + "/" + path);
            co_await read->operation();
            if (!read->error().empty()) {
                EngineTools::LogError(read->error());
                m_state = State::Failed;
                co_return;
            }
            bytes = read->takeBytes();
        }
    }
    fs = std::move(bytes);
    try {
        appdomain->loadAssembly(fs);
        OnHotFixLoaded();
        infoLog("LoadAssembly successed!");
        m_state = State::Running;
    } catch (const std::exception& e) {
        EngineTools::LogError(std::string("LoadAssembly exception: ") + e.what());
        m_facade.reset();
        m_facadeObject.reset();
        m_state = State::Failed;
    }
}

void StartAppUI::OnHotFixLoaded()
{
    if (!bInited) {
        bInited = true;
        HotFixRegistrations::Register(*appdomain);
        for (const auto& [name, registration] : upperRegistrations())
            registration(*appdomain);
    }
    Engine::GameObject* sdk = gameObject().runtime().createObject("SDKManager");
    sdk->addComponent<SDKManager>();
    type = &appdomain->getType(kEntryFacade);
    const ScriptValue args[] = {ScriptValue(&gameObject())};
    std::shared_ptr<ScriptObject> object = appdomain->instantiate(kEntryFacade, args);
    m_facade = std::dynamic_pointer_cast<Mvc::Facade>(object);
    if (!m_facade)
        throw ScriptError(std::string(kEntryFacade) + " does not extend the MVC facade");
    m_facadeObject = std::move(object);
    methodUpdate = appdomain->getMethod(*type, "OnUpdate", 0);
}

// --- per frame ---------------------------------------------------------------------

void StartAppUI::update()
{
    // An entry facade without "OnUpdate" is driven by nothing.
    if (!m_facadeObject || !appdomain || methodUpdate == nullptr)
        return;
    appdomain->invoke(*methodUpdate, ScriptValue(m_facadeObject));
}

// --- redirections --------------------------------------------------------------------

int StartAppUI::AddComponent(lua_State* L)
{
    return HotfixDetail::luaGuard(L, [L] {
        Engine::GameObject& go = sceneObjectAt(L, "AddComponent");
        LuaInterpreterDomain& domain = LuaInterpreterDomain::of(L);
        if (lua_type(L, 2) == LUA_TSTRING) {
            const std::string name = HotfixDetail::describe(L, 2);
            Engine::ComponentRegistry& registry = go.runtime().componentRegistry();
            Engine::Component* added =
                registry.contains(name) ? registry.create(name, go) : registry.create("Engine." + name, go);
            if (added == nullptr)
                throw ScriptError("AddComponent: no native component is named " + name);
            HotfixDetail::pushHandle(L, added);
            return 1;
        }
        const LuaType* type = domain.classAt(L, 2);
        if (type == nullptr)
            throw ScriptError("AddComponent: a hot-fix class or a native component's name is expected");
        const CrossBindingAdaptor* adaptor = domain.adaptor(type->adaptorKey());
        if (adaptor == nullptr || (type->adaptorKey() != "SceneScript" && type->adaptorKey() != "EventTrigger"))
            throw ScriptError("AddComponent: " + type->fullName() + " is no scene script");
        // No constructor runs: the fields keep their defaults (the class table's).
        const std::shared_ptr<LuaObject> core = domain.newObject(*type, false);
        adaptor->attach(go, domain.handOut(*core));
        core->push(L);
        return 1;
    });
}

int StartAppUI::GetComponent(lua_State* L)
{
    return HotfixDetail::luaGuard(L, [L] {
        Engine::GameObject& go = sceneObjectAt(L, "GetComponent");
        LuaInterpreterDomain& domain = LuaInterpreterDomain::of(L);
        if (lua_type(L, 2) == LUA_TSTRING) {
            HotfixDetail::pushHandle(L, go.getComponentByTypeName(HotfixDetail::describe(L, 2)));
            return 1;
        }
        const LuaType* type = domain.classAt(L, 2);
        if (type == nullptr)
            throw ScriptError("GetComponent: a hot-fix class or a native component's name is expected");
        for (std::size_t i = 0; i < go.componentCount(); ++i) {
            const LuaObject* object = hotfixObjectOf(go.componentAt(i));
            // Exactly the class: a derived class does not match.
            if (object != nullptr && &object->luaType() == type) {
                object->push(L);
                return 1;
            }
        }
        lua_pushnil(L);
        return 1;
    });
}

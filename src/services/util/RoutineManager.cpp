#include "services/util/RoutineManager.h"

#include "services/util/EngineTools.h"

#include "engine/Runtime.h"
#include "engine/TypeName.h"

Engine::Handle<RoutineManagerHost> RoutineManager::_RoutineManagerHost;

void RoutineManager::Init()
{
    if (_RoutineManagerHost.alive())
        return;
    Engine::Runtime* runtime = Engine::Runtime::current();
    if (!runtime)
        return;
    Engine::GameObject* object = runtime->createObject(Engine::typeName<RoutineManager>());
    object->dontDestroyOnLoad();
    _RoutineManagerHost = object->addComponent<RoutineManagerHost>();
}

Engine::RoutineHandle RoutineManager::DoRoutine(Engine::Routine routine)
{
    Init();
    RoutineManagerHost* h = host();
    if (!h) {
        EngineTools::LogError("RoutineManager: no engine running; routine dropped");
        return {};
    }
    return h->startRoutine(std::move(routine));
}

void RoutineManager::StopRoutine(const Engine::RoutineHandle& routine)
{
    if (RoutineManagerHost* h = host())
        h->stopRoutine(routine);
}

void RoutineManager::StopRoutineAll()
{
    if (RoutineManagerHost* h = host())
        h->stopAllRoutines();
}

#include "services/util/EngineTools.h"

#include "engine/Log.h"
#include "engine/Runtime.h"

void EngineTools::LogError(std::string_view message) { Engine::Log::error(message); }

void EngineTools::LogWarning(std::string_view message) { Engine::Log::warning(message); }

std::string EngineTools::preferenceGetString(std::string_view key)
{
    Engine::Runtime* runtime = Engine::Runtime::current();
    return runtime ? runtime->preferences().getString(key) : std::string();
}

void EngineTools::preferenceSetString(std::string_view key, std::string_view value)
{
    Engine::Runtime* runtime = Engine::Runtime::current();
    if (!runtime) {
        LogError("EngineTools: no engine running; preference \"" + std::string(key) + "\" not stored");
        return;
    }
    runtime->preferences().setString(key, value);
}

void EngineTools::setTimeScale(float value)
{
    Engine::Runtime* runtime = Engine::Runtime::current();
    if (!runtime) {
        LogError("EngineTools: no engine running; time scale not set");
        return;
    }
    runtime->setTimeScale(value);
}

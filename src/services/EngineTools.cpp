/*
 * Forwards messages unchanged to Engine::Log, keeping errors and warnings apart.
 */
#include "services/EngineTools.h"

#include "engine/Log.h"

void EngineTools::LogError(std::string_view message) { Engine::Log::error(message); }

void EngineTools::LogWarning(std::string_view message) { Engine::Log::warning(message); }

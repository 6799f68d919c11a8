/*
 * Logs a configuration object's entries in key order, one line each; a null pointer and a value
 * that is not an object give the same warning.
 */
#include "services/config/AMFObjectUtils.h"

#include "services/config/ConfigValue.h"

#include "engine/Log.h"

void AMFObjectUtils::DebugAmfObject(const ConfigValue* obj)
{
    const ConfigValue::Object* entries = obj ? obj->object() : nullptr;
    if (!entries) {
        Engine::Log::warning("Warning. object is NULL");
        return;
    }
    for (const auto& [key, value] : *entries)
        Engine::Log::print("entry: " + key + " - " + (value.isNull() ? std::string("NULL") : value.toText()));
}

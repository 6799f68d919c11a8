#pragma once
// Diagnostics of server configuration objects.

class ConfigValue;

class AMFObjectUtils {
public:
    // One line per entry to the engine's log (printed in every build):
    // "entry: <key> - <value>", or "entry: <key> - NULL" for an empty value;
    // for no object, "Warning. object is NULL" as a warning.
    static void DebugAmfObject(const ConfigValue* obj);
};

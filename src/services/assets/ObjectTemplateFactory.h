#pragma once
// Instantiates the battle's object templates (from the battle template
// bundle) and parents them. Main thread.

#include "engine/GameObject.h"
#include "engine/Handle.h"

#include <functional>
#include <string>

class ObjectTemplateFactory {
public:
    using Callback = std::function<void(Engine::GameObject*)>;

    // Instantiates template `path`; when it exists and `parentObj` still
    // exists, makes it a child of `parentObj` keeping its world position; then
    // `callback` (may be empty) gets it, or none for a missing template.
    static void create(const std::string& path, Engine::Handle<Engine::GameObject> parentObj, Callback callback);
    // The instantiation alone.
    static void create(const std::string& path, Callback callback);
};

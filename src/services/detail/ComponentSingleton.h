#pragma once
// One component of type T per run, made on first use on a scene object named
// `objectName` that survives scene loads; made again when it has been
// destroyed (or a new Runtime has replaced the old one). Main thread; needs a
// Runtime.

#include <stdexcept>
#include <string>

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Runtime.h"

namespace ServicesDetail {

template <class T>
T& componentSingleton(const std::string& objectName, bool* created = nullptr)
{
    static Engine::Handle<T> s_instance;
    if (created != nullptr)
        *created = false;
    if (T* existing = s_instance.get())
        return *existing;
    Engine::Runtime* runtime = Engine::Runtime::current();
    if (runtime == nullptr)
        throw std::logic_error(objectName + " needs a running engine");
    Engine::GameObject* object = runtime->createObject(objectName);
    object->dontDestroyOnLoad();
    T* component = object->addComponent<T>();
    s_instance = Engine::Handle<T>(component);
    if (created != nullptr)
        *created = true;
    return *component;
}

} // namespace ServicesDetail

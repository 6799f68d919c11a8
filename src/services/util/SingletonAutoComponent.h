#pragma once
// Base of scene components that exist once per run and are made on first
// use: getInstance() returns the one T, first creating, when there is none
// or it has been destroyed, a scene object named after T's full type name
// ("HotFix_Common.NavHelpUtils") that survives scene loads, with a T on it.
// A T placed in a scene by other means is not the instance. Main thread only.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Runtime.h"
#include "engine/TypeName.h"

#include <stdexcept>

template <class T>
class SingletonAutoComponent : public Engine::Component {
public:
    // Throws std::logic_error when no engine runs.
    static T* getInstance()
    {
        if (T* existing = instance.get())
            return existing;
        Engine::Runtime* runtime = Engine::Runtime::current();
        if (!runtime)
            throw std::logic_error("SingletonAutoComponent<" + Engine::typeName<T>() + ">: no engine running");
        Engine::GameObject* object = runtime->createObject(Engine::typeName<T>());
        object->dontDestroyOnLoad();
        T* created = object->template addComponent<T>();
        instance = created;
        return created;
    }

protected:
    SingletonAutoComponent() = default;

private:
    static inline Engine::Handle<T> instance;
};

#pragma once
// A small record of a loaded engine object with its path; nothing in the
// client makes one, the hot-fix side may.

#include "engine/Handle.h"
#include "engine/Object.h"

#include <string>

class ResData {
public:
    ResData(Engine::Handle<Engine::Object> o, std::string p, bool isGameObj)
        : obj(o), path(std::move(p)), IsGameObj(isGameObj)
    {}

    Engine::Handle<Engine::Object> obj;
    std::string path;
    bool IsGameObj; // obj is a scene object
};

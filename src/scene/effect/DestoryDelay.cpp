#include "scene/effect/DestoryDelay.h"

#include "engine/GameObject.h"

#include <nlohmann/json.hpp>

namespace HotFix_Common {

void DestoryDelay::deserialize(const nlohmann::json& fields) { Delay = fields.value("Delay", Delay); }

// On the component's timer, so an object switched off meanwhile still goes.
void DestoryDelay::start() { invoke("_Destroy", Delay); }

bool DestoryDelay::receiveMessage(std::string_view method, const Engine::MessageArgument& argument)
{
    if (method != "_Destroy")
        return Component::receiveMessage(method, argument);
    gameObject().destroy();
    return true;
}

} // namespace HotFix_Common

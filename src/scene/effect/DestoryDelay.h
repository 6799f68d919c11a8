#pragma once
// Destroys its object `Delay` seconds after it first runs (the object's
// template sets the delay). Main thread.

#include "engine/Component.h"

namespace HotFix_Common {

class DestoryDelay : public Engine::Component {
public:
    // Template field: "Delay" (seconds).
    void deserialize(const nlohmann::json& fields) override;
    bool receiveMessage(std::string_view method, const Engine::MessageArgument& argument) override;

    float Delay = 0.0F;

protected:
    void start() override;
};

} // namespace HotFix_Common

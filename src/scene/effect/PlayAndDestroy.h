#pragma once
// A one-shot particle effect that removes itself: Play starts the particle
// system (its own `mainPs`, else the one on its object) and destroys the
// object when the system's start lifetime and duration have passed. Play is
// bound to an event of the template (the message "Play"). Main thread.

#include "engine/Component.h"
#include "engine/Handle.h"

namespace Engine {
class ParticleSystem;
}

namespace HotFix_Common {

class PlayAndDestroy : public Engine::Component {
public:
    // Nothing without a particle system.
    void Play();

    // Template fields: "mainPs" (a child path; "" or "." for this object).
    void deserialize(const nlohmann::json& fields) override;
    bool receiveMessage(std::string_view method, const Engine::MessageArgument& argument) override;

    Engine::Handle<Engine::ParticleSystem> mainPs;
    float timeLeft = 0.0F; // seconds until the object is destroyed, set by Play

protected:
    void awake() override;

private:
    std::string m_mainPath;
    bool m_bHasMainPath = false;
};

} // namespace HotFix_Common

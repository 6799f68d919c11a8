#pragma once
// Keeps a particle effect in the battle's depth order: every rendered frame
// its particle system draws at ZOrderUtils::GetOrder(world z) +
// offsetZOrder. The system is the one on its object, found when the
// component first runs; without one nothing happens. Main thread.

#include "engine/Component.h"
#include "engine/Handle.h"

namespace Engine {
class ParticleSystem;
}

namespace HotFix_Common {

class ParticleSystemAutoSortingOrder : public Engine::Component {
public:
    // Template fields: "offsetZOrder".
    void deserialize(const nlohmann::json& fields) override;

    Engine::Handle<Engine::ParticleSystem> ps;
    int offsetZOrder = 1;

protected:
    void start() override;
    void lateUpdate() override;
};

} // namespace HotFix_Common

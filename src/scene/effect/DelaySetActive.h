#pragma once
// Switches its object on or off after a delay, on the component's own timer
// (the delayed call "_SetActive"), so it fires while the object is inactive
// too. The bullet views switch a muzzle flash off after its particle
// duration with it. Main thread.

#include "engine/Component.h"

namespace HotFix_Common {

class DelaySetActive : public Engine::Component {
public:
    // Remembers `active` and applies it `delay` seconds from now.
    void DelaySet(bool active, float delay);

    // Template field: "m_bActive" (bool).
    void deserialize(const nlohmann::json& fields) override;
    bool receiveMessage(std::string_view method, const Engine::MessageArgument& argument) override;

    bool m_bActive = false;

private:
    void _SetActive();
};

} // namespace HotFix_Common

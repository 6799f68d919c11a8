#pragma once
// The unit an arsenal tower stands for. Map authors set it; nothing in the client reads it. Main thread.

#include "engine/Component.h"

#include <cstdint>

namespace HotFix_Common {

class ArsenalTowerConfig : public Engine::Component {
public:
    // Template fields: "UnitId".
    void deserialize(const nlohmann::json& fields) override;

    std::int32_t UnitId = 0;
};

} // namespace HotFix_Common

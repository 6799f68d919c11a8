#pragma once
// The designer components that map templates put on position markers: a
// treasure marker's child names the treasure it makes and its respawn wait; a
// respawn marker's child names the team whose units appear there. Values come
// from the template's "fields"; the map reads them while it reads its markers.

#include "engine/Component.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>

namespace HotFix_Common {

class TreasureOptions : public Engine::Component {
public:
    void deserialize(const nlohmann::json& fields) override;

    std::int32_t UnitId = 0;
    std::int32_t RespawnInterval = 0; // s
};

class MapRespawnPoint : public Engine::Component {
public:
    void deserialize(const nlohmann::json& fields) override;

    std::int32_t TroopId = 0;
};

} // namespace HotFix_Common

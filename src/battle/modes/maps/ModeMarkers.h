#pragma once
// Marker reading the mode maps share: named objects below the level, lane
// routes from numbered children, and the tower marker component that names
// the team a tower belongs to.

#include "battle/core/MapPath.h"

#include "engine/Component.h"
#include "lockstep/FixVector3.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace HotFix_Common {

// A tower marker: the team whose tower stands there.
class CrystalBehaviourScript : public Engine::Component {
public:
    void deserialize(const nlohmann::json& fields) override;

    std::int32_t TroopId = 0;
};

namespace ModeMarkers {

// The first object named `name` at or below `level`, depth first; none.
[[nodiscard]] Engine::Transform* Find(Engine::GameObject* level, std::string_view name);
// The child named "1", "2", ... of `list` in turn until one is missing.
[[nodiscard]] std::vector<Engine::Transform*> Numbered(const Engine::Transform* list);
// One route per numbered child of `list`, each from its own numbered children.
[[nodiscard]] std::vector<MapPath> Routes(const Engine::Transform* list);
// A marker's local position, each coordinate x 4096 truncated toward zero.
[[nodiscard]] LockStep::FixVector3 Position(const Engine::Transform& marker);

} // namespace ModeMarkers

} // namespace HotFix_Common

// sim-float: a marker's local position (engine floats) becomes a Fix64 point
#include "battle/modes/maps/ModeMarkers.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

#include <nlohmann/json.hpp>

#include <string>

namespace HotFix_Common {

void CrystalBehaviourScript::deserialize(const nlohmann::json& fields)
{
    if (fields.contains("TroopId"))
        TroopId = fields["TroopId"].get<std::int32_t>();
}

namespace ModeMarkers {

namespace {

Engine::Transform* FindBelow(Engine::Transform* root, std::string_view name)
{
    if (root->gameObject().name() == name)
        return root;
    for (std::size_t i = 0; i < root->childCount(); ++i)
        if (Engine::Transform* found = FindBelow(root->child(i), name))
            return found;
    return nullptr;
}

} // namespace

Engine::Transform* Find(Engine::GameObject* level, std::string_view name)
{
    return level ? FindBelow(&level->transform(), name) : nullptr;
}

std::vector<Engine::Transform*> Numbered(const Engine::Transform* list)
{
    std::vector<Engine::Transform*> out;
    if (!list)
        return out;
    for (std::size_t i = 1; i <= list->childCount(); ++i) {
        Engine::Transform* child = list->findChild(std::to_string(i));
        if (!child)
            break;
        out.push_back(child);
    }
    return out;
}

std::vector<MapPath> Routes(const Engine::Transform* list)
{
    std::vector<MapPath> out;
    for (const Engine::Transform* route : Numbered(list))
        out.emplace_back(route);
    return out;
}

LockStep::FixVector3 Position(const Engine::Transform& marker)
{
    // Fix64's own conversion: x 4096 truncated toward zero, with the values
    // beyond its range clamped (a bare cast of those is undefined).
    const Engine::Vector3& p = marker.localPosition();
    return {LockStep::Fix64(p.x), LockStep::Fix64(p.y), LockStep::Fix64(p.z)};
}

} // namespace ModeMarkers

} // namespace HotFix_Common

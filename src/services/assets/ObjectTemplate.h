#pragma once
// An object template from a bundle: the JSON description of a scene-object
// hierarchy in the engine's template format, checked when it is read.

#include "services/assets/AssetBundle.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

class ObjectTemplate {
public:
    ObjectTemplate(std::string name, nlohmann::json description)
        : m_name(std::move(name)), m_description(std::move(description))
    {}

    [[nodiscard]] const std::string& name() const noexcept { return m_name; }
    [[nodiscard]] const nlohmann::json& description() const noexcept { return m_description; }

    // A new scene object built from the template under `parent` (null: at the
    // top of the active scene) in the current Runtime; null (logged) without one.
    Engine::GameObject* Instantiate(Engine::Transform* parent = nullptr) const;

    // Loader hook: none (logged) when the entry is not a valid template.
    static constexpr AssetKind kKind = AssetKind::ObjectTemplate;
    [[nodiscard]] static std::shared_ptr<ObjectTemplate> FromAsset(const AssetBundle::Asset& asset);

private:
    std::string m_name;
    nlohmann::json m_description;
};

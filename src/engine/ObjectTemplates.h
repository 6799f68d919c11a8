#pragma once
// Object templates: named JSON descriptions of a hierarchy, instantiated as
// scene objects. The same node format describes the objects of a scene.
//
//   {
//     "name": "Panel",                 text, required
//     "active": true,                  optional, default true
//     "layer": 5,                      optional, 0..31, default 0
//     "position": [0, 1, 0],           optional local position
//     "rotation": [0, 0, 0, 1],        optional local rotation (x, y, z, w)
//     "scale": [1, 1, 1],              optional local scale
//     "components": [                  optional, added in order
//       {"type": "Engine.Slider", "fields": {"value": 0.5}}
//     ],
//     "children": [ node, ... ]        optional
//   }
//
// A template is checked when added; a bad one is logged with its name and the
// offending field and not kept. At instantiation an unknown component type or
// a field a component rejects is logged and skipped; the rest is built. The
// created callbacks run once the whole hierarchy exists, parents first.
// Owned by the Runtime. Main thread only.

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <string_view>

namespace Engine {

class ComponentRegistry;
class GameObject;
class Runtime;
class Scene;
class Transform;

class ObjectTemplates {
public:
    ObjectTemplates(Runtime& runtime, ComponentRegistry& registry) : m_runtime(runtime), m_registry(registry) {}

    // Adds or replaces template `name`; false (logged) when the description is malformed.
    bool add(const std::string& name, nlohmann::json description);
    // The same from JSON text; false (logged) when the text does not parse.
    bool addFromText(const std::string& name, std::string_view text);
    [[nodiscard]] bool contains(std::string_view name) const;
    [[nodiscard]] const nlohmann::json* find(std::string_view name) const;

    // Builds template `name` under `parent` (null: at the top of the active
    // scene), its local values taken from the template. Null (logged) when no
    // such template exists.
    GameObject* instantiate(std::string_view name, Transform* parent = nullptr);
    // Builds a checked node description directly.
    GameObject* instantiateDescription(const nlohmann::json& node, Transform* parent, std::string_view source);

    // Checks a node and its children; on failure the text names the field.
    [[nodiscard]] static bool validate(const nlohmann::json& node, std::string& error);

private:
    friend class SceneManager;

    GameObject* build(const nlohmann::json& node, GameObject* object, std::string_view source);
    GameObject* instantiateInto(const nlohmann::json& node, GameObject* parent, Scene* scene, std::string_view source);

    Runtime& m_runtime;
    ComponentRegistry& m_registry;
    std::map<std::string, nlohmann::json, std::less<>> m_templates;
};

} // namespace Engine

/*
 * Turns JSON node descriptions into scene objects in two phases: validate() checks the shape of a
 * whole tree, then instantiateInto() and build() create it and rely on that check. Stored
 * templates are checked once, when added, while instantiateDescription() checks at each call. A
 * malformed tree is therefore refused before any of its objects exist, whereas an unknown
 * component type or rejected fields are logged during the build, which goes on.
 */
#include "engine/ObjectTemplates.h"

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

#include <string>

namespace Engine {

namespace {

// Whole numbers count as numbers too, so [0, 1, 0] passes and is later read as floats.
bool isNumberArray(const nlohmann::json& value, std::size_t size)
{
    if (!value.is_array() || value.size() != size)
        return false;
    for (const auto& v : value)
        if (!v.is_number())
            return false;
    return true;
}

// Call only with a value that passed isNumberArray(value, 3); the indexing here does no check of
// its own.
Vector3 toVector3(const nlohmann::json& value)
{
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

} // namespace

// Stops at the first problem, and `error` is written only on failure. An optional key that is
// present must have the right type: "active": null is refused, so leave the key out to get the
// default. Component types are not looked up here; an unknown one passes and surfaces in build().
bool ObjectTemplates::validate(const nlohmann::json& node, std::string& error)
{
    if (!node.is_object()) {
        error = "node: not an object";
        return false;
    }
    if (!node.contains("name") || !node["name"].is_string()) {
        error = "name: missing or not text";
        return false;
    }
    if (node.contains("active") && !node["active"].is_boolean()) {
        error = "active: not true or false";
        return false;
    }
    if (node.contains("layer")) {
        const auto& layer = node["layer"];
        // The integer test comes first, so a fraction is refused and not cut short by the
        // conversion: 5 passes, while 5.0, -1 and 32 fail.
        if (!layer.is_number_integer() || layer.get<long long>() < 0 || layer.get<long long>() > 31) {
            error = "layer: not a whole number from 0 to 31";
            return false;
        }
    }
    if (node.contains("position") && !isNumberArray(node["position"], 3)) {
        error = "position: not 3 numbers";
        return false;
    }
    if (node.contains("scale") && !isNumberArray(node["scale"], 3)) {
        error = "scale: not 3 numbers";
        return false;
    }
    if (node.contains("rotation") && !isNumberArray(node["rotation"], 4)) {
        error = "rotation: not 4 numbers";
        return false;
    }
    if (node.contains("components")) {
        const auto& components = node["components"];
        if (!components.is_array()) {
            error = "components: not an array";
            return false;
        }
        for (std::size_t i = 0; i < components.size(); ++i) {
            const auto& c = components[i];
            const std::string at = "components[" + std::to_string(i) + "]";
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                error = at + ".type: missing or not text";
                return false;
            }
            if (c.contains("fields") && !c["fields"].is_object()) {
                error = at + ".fields: not an object";
                return false;
            }
        }
    }
    if (node.contains("children")) {
        const auto& children = node["children"];
        if (!children.is_array()) {
            error = "children: not an array";
            return false;
        }
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (!validate(children[i], error)) {
                // Each level puts its own index in front as the recursion unwinds. A bad layer in
                // the second child of the first child reads "children[0].children[1].layer: not a
                // whole number from 0 to 31".
                error = "children[" + std::to_string(i) + "]." + error;
                return false;
            }
        }
    }
    return true;
}

bool ObjectTemplates::add(const std::string& name, nlohmann::json description)
{
    std::string error;
    // Checked before storing, so a failed replacement leaves the earlier template of that name in
    // place.
    if (!validate(description, error)) {
        Log::error("ObjectTemplates: template \"" + name + "\": " + error);
        return false;
    }
    m_templates[name] = std::move(description);
    return true;
}

bool ObjectTemplates::addFromText(const std::string& name, std::string_view text)
{
    std::string error;
    std::optional<nlohmann::json> description = JsonText::Parse(text, error);
    if (!description) {
        Log::error("ObjectTemplates: template \"" + name + "\": not JSON (" + error + ")");
        return false;
    }
    return add(name, std::move(*description));
}

bool ObjectTemplates::contains(std::string_view name) const { return m_templates.find(name) != m_templates.end(); }

// Map entries do not move, so the returned pointer stays valid when other templates are added.
// After a replacement under the same name it shows the new description.
const nlohmann::json* ObjectTemplates::find(std::string_view name) const
{
    const auto it = m_templates.find(name);
    return it == m_templates.end() ? nullptr : &it->second;
}

GameObject* ObjectTemplates::instantiate(std::string_view name, Transform* parent)
{
    const nlohmann::json* description = find(name);
    if (!description) {
        Log::error("ObjectTemplates: no template \"" + std::string(name) + "\"");
        return nullptr;
    }
    // No second validate(): whatever is in m_templates passed it in add().
    return instantiateInto(*description, parent ? &parent->gameObject() : nullptr, nullptr,
                           "template " + std::string(name));
}

GameObject* ObjectTemplates::instantiateDescription(const nlohmann::json& node, Transform* parent,
                                                    std::string_view source)
{
    std::string error;
    if (!validate(node, error)) {
        Log::error("ObjectTemplates: " + std::string(source) + ": " + error);
        return nullptr;
    }
    return instantiateInto(node, parent ? &parent->gameObject() : nullptr, nullptr, source);
}

GameObject* ObjectTemplates::instantiateInto(const nlohmann::json& node, GameObject* parent, Scene* scene,
                                             std::string_view source)
{
    // Only the root is created here; build() creates the descendants beneath it, so they all come
    // into being under a staged object.
    GameObject* root = m_runtime.createObjectIn(node["name"].get<std::string>(), parent, scene);
    // Staged: inactive in the hierarchy while it is built, so no callback sees
    // a half-built hierarchy; the created callbacks run once it is whole.
    root->m_staged = true;
    m_runtime.refreshActivation(*root);
    build(node, root, source);
    root->m_staged = false;
    m_runtime.refreshActivation(*root);
    return root;
}

// Fills in an object that already exists: flags, transform, components, then children. A parent's
// components are thus created before those of its children, and components of one object follow
// array order.
GameObject* ObjectTemplates::build(const nlohmann::json& node, GameObject* object, std::string_view source)
{
    // Set directly with no refresh here; instantiateInto() refreshes the root once the tree is
    // complete.
    object->m_activeSelf = node.value("active", true);
    object->m_layer = node.value("layer", 0);
    Transform& t = object->transform();
    if (node.contains("position"))
        t.setLocalPosition(toVector3(node["position"]));
    if (node.contains("scale"))
        t.setLocalScale(toVector3(node["scale"]));
    if (node.contains("rotation")) {
        const auto& r = node["rotation"];
        // Read in the order x, y, z, w and passed on as given; nothing here normalises the four
        // numbers.
        t.setLocalRotation({r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()});
    }
    if (node.contains("components")) {
        for (const auto& c : node["components"]) {
            const std::string type = c["type"].get<std::string>();
            Component* component = m_registry.create(type, *object);
            // A null result skips this entry alone; the object keeps its other components and its
            // children.
            if (!component) {
                Log::error("ObjectTemplates: " + std::string(source) + ": object \"" + object->name() +
                           "\": unknown component type \"" + type + "\"");
                continue;
            }
            if (!c.contains("fields"))
                continue;
            // If deserialize() throws, the component stays on the object with whatever it had set
            // before the throw, since nothing here undoes it.
            try {
                component->deserialize(c["fields"]);
            } catch (const std::exception& e) {
                Log::error("ObjectTemplates: " + std::string(source) + ": object \"" + object->name() + "\": " + type +
                           " fields: " + e.what());
            }
        }
    }
    // The same `source` goes down through the recursion, so an error deep in the tree still names
    // the description it came from.
    if (node.contains("children"))
        for (const auto& child : node["children"])
            build(child, m_runtime.createObjectIn(child["name"].get<std::string>(), object, nullptr), source);
    return object;
}

} // namespace Engine

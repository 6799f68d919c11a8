#pragma once
// A material: the name of the shader that draws with it, its named properties
// (floats, colours, vectors, textures) and its enabled keywords. Renderers
// share materials; a per-renderer PropertyBlock overrides properties for one
// renderer without copying the material. The shader is looked up by name in
// the shader registry when the name is set; for an unknown name there is
// none, and the GPU backend draws a placeholder, with one logged error.

#include "engine/Color.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

using Vector4 = std::array<float, 4>;
using MaterialValue = std::variant<float, Color, Vector4, std::shared_ptr<const Texture>>;

// Named property values, ordered by name so that iteration is stable.
class PropertyBlock {
public:
    void setFloat(const std::string& name, float value) { m_values[name] = value; }
    void setColor(const std::string& name, Color value) { m_values[name] = value; }
    void setVector(const std::string& name, Vector4 value) { m_values[name] = value; }
    void setTexture(const std::string& name, std::shared_ptr<const Texture> value)
    {
        m_values[name] = std::move(value);
    }
    [[nodiscard]] bool has(std::string_view name) const { return m_values.find(name) != m_values.end(); }
    [[nodiscard]] const MaterialValue* find(std::string_view name) const;
    [[nodiscard]] float getFloat(std::string_view name, float fallback = 0.0f) const;
    [[nodiscard]] Color getColor(std::string_view name, Color fallback = {1, 1, 1, 1}) const;
    [[nodiscard]] std::shared_ptr<const Texture> getTexture(std::string_view name) const;
    [[nodiscard]] Vector4 getVector(std::string_view name, Vector4 fallback = {0, 0, 0, 0}) const;
    // Tiling and offset of a texture property, kept as "<name>_ST" (x, y scale, x, y offset).
    void setTextureScale(const std::string& texture, float x, float y);
    void setTextureOffset(const std::string& texture, float x, float y);
    [[nodiscard]] bool empty() const noexcept { return m_values.empty(); }
    void clear() noexcept { m_values.clear(); }
    [[nodiscard]] const std::map<std::string, MaterialValue, std::less<>>& values() const noexcept { return m_values; }

private:
    std::map<std::string, MaterialValue, std::less<>> m_values;
};

class Material {
public:
    explicit Material(std::string shaderName = "Sprites/Default")
        : m_shaderName(std::move(shaderName)), m_shader(Shader::Find(m_shaderName))
    {}

    [[nodiscard]] const std::string& shaderName() const noexcept { return m_shaderName; }
    // Looks the shader up again by `name`: the registry's, or none for an unknown name.
    void setShaderName(std::string name)
    {
        m_shaderName = std::move(name);
        m_shader = Shader::Find(m_shaderName);
    }
    // The registry's shader of the name; null for an unknown one.
    [[nodiscard]] const std::shared_ptr<const Shader>& shader() const noexcept { return m_shader; }
    [[nodiscard]] const std::string& name() const noexcept { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }

    [[nodiscard]] PropertyBlock& properties() noexcept { return m_properties; }
    [[nodiscard]] const PropertyBlock& properties() const noexcept { return m_properties; }
    // The main texture and colour ("_MainTex", "_Color").
    void setMainTexture(std::shared_ptr<const Texture> texture)
    {
        m_properties.setTexture("_MainTex", std::move(texture));
    }
    [[nodiscard]] std::shared_ptr<const Texture> mainTexture() const { return m_properties.getTexture("_MainTex"); }
    void setColor(Color color) { m_properties.setColor("_Color", color); }
    [[nodiscard]] Color color() const { return m_properties.getColor("_Color"); }

    void enableKeyword(const std::string& keyword) { m_keywords.insert(keyword); }
    void disableKeyword(const std::string& keyword) { m_keywords.erase(keyword); }
    [[nodiscard]] bool isKeywordEnabled(std::string_view keyword) const
    {
        return m_keywords.find(keyword) != m_keywords.end();
    }
    [[nodiscard]] const std::set<std::string, std::less<>>& keywords() const noexcept { return m_keywords; }

    // Drawing order within a camera before sorting layers: lower first (2000 opaque, 3000 transparent).
    [[nodiscard]] int renderQueue() const noexcept { return m_renderQueue; }
    void setRenderQueue(int queue) noexcept { m_renderQueue = queue; }

private:
    std::string m_shaderName;
    std::shared_ptr<const Shader> m_shader;
    std::string m_name;
    PropertyBlock m_properties;
    std::set<std::string, std::less<>> m_keywords;
    int m_renderQueue = 3000;
};

} // namespace Engine

#include "engine/render/Material.h"

namespace Engine {

const MaterialValue* PropertyBlock::find(std::string_view name) const
{
    const auto it = m_values.find(name);
    return it == m_values.end() ? nullptr : &it->second;
}

float PropertyBlock::getFloat(std::string_view name, float fallback) const
{
    const MaterialValue* v = find(name);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : fallback;
}

Color PropertyBlock::getColor(std::string_view name, Color fallback) const
{
    const MaterialValue* v = find(name);
    return v && std::holds_alternative<Color>(*v) ? std::get<Color>(*v) : fallback;
}

std::shared_ptr<const Texture> PropertyBlock::getTexture(std::string_view name) const
{
    const MaterialValue* v = find(name);
    return v && std::holds_alternative<std::shared_ptr<const Texture>>(*v)
        ? std::get<std::shared_ptr<const Texture>>(*v)
        : nullptr;
}

} // namespace Engine

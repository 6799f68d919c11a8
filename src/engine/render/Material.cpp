/*
 * Looks up a block's named values by type: a missing name and a value of another type both give
 * the fallback, or null for a texture. The typed getters go through find, and the tiling setters
 * read and rewrite one shared vector per texture.
 */
#include "engine/render/Material.h"

namespace Engine {

const MaterialValue* PropertyBlock::find(std::string_view name) const
{
    const auto it = m_values.find(name);
    // The pointer leads into the map: it lasts until the entry is erased, and setting the name
    // again changes the value behind it.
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

Vector4 PropertyBlock::getVector(std::string_view name, Vector4 fallback) const
{
    const MaterialValue* v = find(name);
    return v && std::holds_alternative<Vector4>(*v) ? std::get<Vector4>(*v) : fallback;
}

void PropertyBlock::setTextureScale(const std::string& texture, float x, float y)
{
    // Starts from the stored vector so that the offset survives: scale 2, 3 on an empty block
    // stores {2, 3, 0, 0}.
    Vector4 st = getVector(texture + "_ST", {1, 1, 0, 0});
    st[0] = x;
    st[1] = y;
    setVector(texture + "_ST", st);
}

void PropertyBlock::setTextureOffset(const std::string& texture, float x, float y)
{
    Vector4 st = getVector(texture + "_ST", {1, 1, 0, 0});
    st[2] = x;
    st[3] = y;
    setVector(texture + "_ST", st);
}

} // namespace Engine

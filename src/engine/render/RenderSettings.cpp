#include "engine/render/RenderSettings.h"

#include "engine/render/Light.h"
#include "engine/render/Material.h"

namespace Engine {

void RenderSettings::setSun(Light* light) noexcept
{
    m_sun = Handle<Light>(light);
    ++m_revision;
}

void RenderSettings::setAmbientMode(AmbientMode mode) noexcept
{
    m_ambientMode = mode;
    ++m_revision;
}

void RenderSettings::setAmbientSkyColor(const Color& color) noexcept
{
    m_sky = color;
    ++m_revision;
}

void RenderSettings::setAmbientEquatorColor(const Color& color) noexcept
{
    m_equator = color;
    ++m_revision;
}

void RenderSettings::setAmbientGroundColor(const Color& color) noexcept
{
    m_ground = color;
    ++m_revision;
}

void RenderSettings::setSkybox(std::shared_ptr<const Material> material)
{
    m_skybox = std::move(material);
    ++m_revision;
}

} // namespace Engine

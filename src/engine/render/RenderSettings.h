#pragma once
// The lighting settings of the runtime: which light is the sun, where the
// ambient light comes from and its colours, and the sky's material. A
// renderer reads them where it lights; revision() grows with every change,
// so it can skip unchanged settings. Owned by the Runtime. Main thread only.

#include "engine/Color.h"
#include "engine/Handle.h"

#include <cstdint>
#include <memory>

namespace Engine {

class Light;
class Material;

class RenderSettings {
public:
    // Skybox: from the sky's material; Trilight: a gradient of sky, equator
    // and ground colours; Flat: the sky colour alone; Custom: a baked probe.
    enum class AmbientMode { Skybox = 0, Trilight = 1, Flat = 3, Custom = 4 };

    // Null when no light was named or it is gone.
    [[nodiscard]] Light* sun() const noexcept { return m_sun.get(); }
    void setSun(Light* light) noexcept;
    [[nodiscard]] AmbientMode ambientMode() const noexcept { return m_ambientMode; }
    void setAmbientMode(AmbientMode mode) noexcept;
    [[nodiscard]] const Color& ambientSkyColor() const noexcept { return m_sky; }
    void setAmbientSkyColor(const Color& color) noexcept;
    [[nodiscard]] const Color& ambientEquatorColor() const noexcept { return m_equator; }
    void setAmbientEquatorColor(const Color& color) noexcept;
    [[nodiscard]] const Color& ambientGroundColor() const noexcept { return m_ground; }
    void setAmbientGroundColor(const Color& color) noexcept;
    [[nodiscard]] const std::shared_ptr<const Material>& skybox() const noexcept { return m_skybox; }
    void setSkybox(std::shared_ptr<const Material> material);

    [[nodiscard]] std::uint64_t revision() const noexcept { return m_revision; }

private:
    Handle<Light> m_sun;
    std::shared_ptr<const Material> m_skybox;
    Color m_sky{0.212f, 0.227f, 0.259f, 1.0f};
    Color m_equator{0.114f, 0.125f, 0.133f, 1.0f};
    Color m_ground{0.047f, 0.043f, 0.035f, 1.0f};
    AmbientMode m_ambientMode = AmbientMode::Skybox;
    std::uint64_t m_revision = 0;
};

} // namespace Engine

#pragma once
// The lighting settings of the runtime: which light is the sun, where the
// ambient light comes from and its colours, and the sky's material. A
// renderer reads them where it lights; revision() grows with every change,
// so it can skip unchanged settings. Owned by the Runtime. Main thread only.

#include "engine/Color.h"
#include "engine/Handle.h"
#include "engine/Vector3.h"

#include <cstdint>
#include <memory>

namespace Engine {

class Light;
class Material;

// Skybox: from the sky's material; Trilight: a gradient of sky, equator
// and ground colours; Flat: the sky colour alone; Custom: a baked probe.
enum class AmbientMode { Skybox = 0, Trilight = 1, Flat = 3, Custom = 4 };

// The lighting of one frame as lit shaders apply it: an ambient term by the
// surface's normal plus the sun's colour times the cosine between the normal
// and the way back to the sun. A frame's draw list carries it.
struct SceneLighting {
    AmbientMode mode = AmbientMode::Skybox;
    Color sky{0.212f, 0.227f, 0.259f, 1.0f};
    Color equator{0.114f, 0.125f, 0.133f, 1.0f};
    Color ground{0.047f, 0.043f, 0.035f, 1.0f};
    Vector3 sunDirection{0.0f, -1.0f, 0.0f}; // unit, the way the light travels
    Color sun{0.0f, 0.0f, 0.0f, 1.0f};       // colour times intensity; black without a sun

    // The ambient light on a surface facing `normal` (unit): Trilight blends
    // the equator toward the sky above and toward the ground below; every
    // other mode gives the sky colour (a skybox's is its "_Color", taken
    // when the lighting is made).
    [[nodiscard]] Color ambient(const Vector3& normal) const noexcept;
    // `base` lit on a surface facing `normal`, each channel at most 1, its alpha kept.
    [[nodiscard]] Color shade(const Color& base, const Vector3& normal) const noexcept;
};

class RenderSettings {
public:
    using AmbientMode = Engine::AmbientMode;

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
    // This frame's lighting: the sun's direction from its transform now.
    [[nodiscard]] SceneLighting lighting() const;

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

#pragma once
// A camera component: orthographic or perspective projection along its
// object's forward axis (+z, y up), a normalised viewport, a culling mask of
// object layers, a draw depth among cameras and an optional render target.
// Screen coordinates are pixels from the bottom-left corner of the target
// (the screen, or the target texture). Registered with the runtime's
// RenderRegistry while it exists. Main thread only.
// Template fields: "orthographic" (bool), "orthographicSize", "fieldOfView",
// "nearClipPlane", "farClipPlane", "depth" (numbers), "cullingMask" (whole
// number), "viewport" ([x, y, width, height]).

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Matrix4x4.h"
#include "engine/Rect.h"
#include "engine/Vector3.h"
#include "engine/render/Bounds.h"
#include "engine/render/RenderTexture.h"

#include <cstdint>
#include <memory>

namespace Engine {

class Texture;

struct Ray {
    Vector3 origin;
    Vector3 direction; // unit length
    [[nodiscard]] Vector3 getPoint(float distance) const noexcept { return origin + direction * distance; }
};

enum class CameraClear : std::uint8_t { SolidColor, DepthOnly, Nothing };

class Camera : public Component {
public:
    [[nodiscard]] bool orthographic() const noexcept { return m_orthographic; }
    void setOrthographic(bool value) noexcept { m_orthographic = value; }
    [[nodiscard]] float orthographicSize() const noexcept { return m_orthographicSize; } // half height, world units
    void setOrthographicSize(float size) noexcept { m_orthographicSize = size; }
    [[nodiscard]] float fieldOfView() const noexcept { return m_fieldOfView; } // vertical, degrees
    void setFieldOfView(float degrees) noexcept { m_fieldOfView = degrees; }
    [[nodiscard]] float nearClipPlane() const noexcept { return m_near; }
    [[nodiscard]] float farClipPlane() const noexcept { return m_far; }
    // Throws std::invalid_argument unless 0 < near < far (both finite).
    void setClipPlanes(float nearPlane, float farPlane);

    // Normalised rectangle of the target (0..1 on both axes).
    [[nodiscard]] const Rect& viewport() const noexcept { return m_viewport; }
    void setViewport(const Rect& rect) noexcept { m_viewport = rect; }
    // The viewport in pixels of the target.
    [[nodiscard]] Rect pixelRect() const;
    // Pixel width over height of the viewport.
    [[nodiscard]] float aspect() const;

    [[nodiscard]] std::uint32_t cullingMask() const noexcept { return m_cullingMask; }
    void setCullingMask(std::uint32_t mask) noexcept { m_cullingMask = mask; }
    [[nodiscard]] bool sees(int layer) const noexcept
    {
        return layer >= 0 && layer < 32 && (m_cullingMask >> layer) & 1u;
    }
    [[nodiscard]] float depth() const noexcept { return m_depth; } // lower draws first
    void setDepth(float depth) noexcept { m_depth = depth; }
    [[nodiscard]] CameraClear clearFlags() const noexcept { return m_clear; }
    void setClearFlags(CameraClear clear) noexcept { m_clear = clear; }
    [[nodiscard]] Color backgroundColor() const noexcept { return m_background; }
    void setBackgroundColor(Color color) noexcept { m_background = color; }
    [[nodiscard]] const std::shared_ptr<RenderTexture>& targetTexture() const noexcept { return m_target; }
    void setTargetTexture(std::shared_ptr<RenderTexture> target) { m_target = std::move(target); }
    // The camera found by RenderRegistry::mainCamera.
    [[nodiscard]] bool isMain() const noexcept { return m_main; }
    void setMain(bool main) noexcept { m_main = main; }
    [[nodiscard]] std::uint64_t id() const noexcept { return m_id; }

    // --- projections -----------------------------------------------------------
    // x, y in viewport fractions (0..1), z = distance in front of the camera.
    [[nodiscard]] Vector3 worldToViewportPoint(const Vector3& world) const;
    // x, y in pixels of the target, z = distance in front of the camera.
    [[nodiscard]] Vector3 worldToScreenPoint(const Vector3& world) const;
    // The world point at screen pixel (x, y) and distance z in front of the camera.
    [[nodiscard]] Vector3 screenToWorldPoint(const Vector3& screen) const;
    // The ray from the near plane through screen pixel (x, y).
    [[nodiscard]] Ray screenPointToRay(float x, float y) const;
    // World to camera space: forward is +z.
    [[nodiscard]] Matrix4x4 worldToCameraMatrix() const;
    // Camera space to clip space for a GPU whose depth runs -1 (near) to 1 (far).
    [[nodiscard]] Matrix4x4 projectionMatrix() const;
    // Whether a world box is at least partly inside the view volume.
    [[nodiscard]] bool overlaps(const Bounds& world) const;

    void deserialize(const nlohmann::json& fields) override;

protected:
    void awake() override;
    void onDestroy() override;

private:
    [[nodiscard]] Vector3 toCamera(const Vector3& world) const;
    [[nodiscard]] Vector3 fromCamera(const Vector3& local) const;
    [[nodiscard]] float tanHalfFov() const;

    Rect m_viewport{0.0f, 0.0f, 1.0f, 1.0f};
    std::shared_ptr<RenderTexture> m_target;
    Color m_background{0.19f, 0.30f, 0.47f, 0.0f};
    std::uint64_t m_id = 0;
    float m_orthographicSize = 5.0f;
    float m_fieldOfView = 60.0f;
    float m_near = 0.3f;
    float m_far = 1000.0f;
    float m_depth = 0.0f;
    std::uint32_t m_cullingMask = 0xFFFFFFFFu;
    CameraClear m_clear = CameraClear::SolidColor;
    bool m_orthographic = false;
    bool m_main = false;
};

} // namespace Engine

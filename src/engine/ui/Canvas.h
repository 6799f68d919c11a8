#pragma once
// The root of a UI tree. Overlay canvases cover the screen in pixels and draw
// after every camera; camera canvases stand at planeDistance in front of
// their camera, fill its view and draw in its pass; world canvases are
// placed by their own transform and drawn by the given camera. Canvases of
// one pass draw by sortingOrder, then creation. Each frame the canvas lays
// its rectangles out top-down (after its CanvasScaler set the scale), then
// emits its graphics in hierarchy order. Needs a RectTransform on its object.
// A canvas below another is part of it, unless it overrides the sorting:
// then its subtree draws and takes hits as a layer of its own sortingOrder,
// in its root canvas's mode and camera (an open dropdown list above the rest).
// Template fields: "renderMode" (0 overlay, 1 camera, 2 world),
// "sortingOrder" (whole number), "planeDistance" (number), "overrideSorting" (bool).

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector2.h"
#include "engine/render/RenderRegistry.h"

#include <cstdint>
#include <vector>

namespace Engine {

class Camera;
class Graphic;
class RectTransform;

enum class RenderMode : std::uint8_t { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component, public CanvasLayer {
public:
    [[nodiscard]] RenderMode renderMode() const noexcept { return m_renderMode; }
    void setRenderMode(RenderMode mode) noexcept { m_renderMode = mode; }
    // The camera of camera and world canvases; a camera canvas without one draws as an overlay.
    [[nodiscard]] Camera* worldCamera() const noexcept;
    void setWorldCamera(Camera* camera) noexcept;
    [[nodiscard]] float planeDistance() const noexcept { return m_planeDistance; }
    void setPlaneDistance(float distance) noexcept { m_planeDistance = distance; }
    [[nodiscard]] int sortingOrder() const noexcept { return m_sortingOrder; }
    void setSortingOrder(int order) noexcept { m_sortingOrder = order; }
    [[nodiscard]] bool overrideSorting() const noexcept { return m_overrideSorting; }
    void setOverrideSorting(bool value) noexcept { m_overrideSorting = value; }
    // Screen pixels per canvas unit (written by a CanvasScaler).
    [[nodiscard]] float scaleFactor() const noexcept { return m_scaleFactor; }
    void setScaleFactor(float factor) noexcept { m_scaleFactor = factor > 0.0f ? factor : m_scaleFactor; }

    // No canvas above it.
    [[nodiscard]] bool isRootCanvas() const;
    // The topmost canvas of its tree: itself when it is a root.
    [[nodiscard]] const Canvas& rootCanvas() const;
    // The size of the root rectangle in canvas units.
    [[nodiscard]] Vector2 canvasSize() const;
    // The camera whose rays reach this canvas: null for an overlay.
    [[nodiscard]] const Camera* eventCamera() const;
    // Places the root and lays every rectangle below out.
    void updateLayout();
    // The enabled graphics below, in drawing order (later ones on top).
    [[nodiscard]] std::vector<Graphic*> graphicsInOrder() const;

    [[nodiscard]] const Camera* layerCamera() const override { return eventCamera(); }
    [[nodiscard]] bool layerActive() const override
    {
        return isActiveAndEnabled() && (isRootCanvas() || m_overrideSorting);
    }
    [[nodiscard]] int layerOrder() const override { return m_sortingOrder; }
    void emitLayer(std::vector<DrawItem>& out) override;

    void deserialize(const nlohmann::json& fields) override;

protected:
    void awake() override;
    void onDestroy() override;

private:
    void placeRoot();

    Handle<Camera> m_camera;
    RenderMode m_renderMode = RenderMode::ScreenSpaceOverlay;
    float m_planeDistance = 100.0f;
    float m_scaleFactor = 1.0f;
    int m_sortingOrder = 0;
    bool m_overrideSorting = false;
};

// Scales its canvas to the screen: a constant factor, or the factor that fits
// a reference resolution, matching the width (0), the height (1) or between.
// Template fields: "uiScaleMode" (0 constant, 1 with screen size),
// "referenceResolution" ([w, h]), "matchWidthOrHeight", "scaleFactor".
class CanvasScaler : public Component {
public:
    enum class ScaleMode : std::uint8_t { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    [[nodiscard]] ScaleMode scaleMode() const noexcept { return m_mode; }
    void setScaleMode(ScaleMode mode) noexcept { m_mode = mode; }
    [[nodiscard]] Vector2 referenceResolution() const noexcept { return m_reference; }
    void setReferenceResolution(Vector2 size) noexcept { m_reference = size; }
    [[nodiscard]] float matchWidthOrHeight() const noexcept { return m_match; }
    void setMatchWidthOrHeight(float match) noexcept { m_match = match < 0.0f ? 0.0f : (match > 1.0f ? 1.0f : match); }
    void setScaleFactor(float factor) noexcept { m_constant = factor; }
    // The factor for a screen (or camera view) of `width` x `height` pixels.
    [[nodiscard]] float factorFor(float width, float height) const noexcept;
    void deserialize(const nlohmann::json& fields) override;

private:
    Vector2 m_reference{800.0f, 600.0f};
    float m_match = 0.0f;
    float m_constant = 1.0f;
    ScaleMode m_mode = ScaleMode::ConstantPixelSize;
};

// Fades and blocks a UI subtree: alpha multiplies down the tree; a group
// that is not interactable or does not block raycasts makes everything below
// so, unless a group below ignores its parents.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // The combined effect of the groups on `object` and above it.
    [[nodiscard]] static Effect effectOn(const GameObject& object);
};

} // namespace Engine

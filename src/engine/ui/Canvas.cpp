/*
 * Places and scales canvases, lays out their rectangles and emits their graphics as draw items.
 * emitLayer runs the whole path: the scaler sets the scale factor, the root is placed with it,
 * rectangles are laid out, and the graphics are then collected in hierarchy order and numbered.
 * Which camera applies, if any, is decided by the topmost canvas, and a null camera means that
 * sizes come from the screen. Canvas groups act separately, through a walk from an object up to
 * its root.
 */
#include "engine/ui/Canvas.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace Engine {

namespace {

// Depth first, parents before children, children in order.
template <class F>
void walk(GameObject& object, F&& visit)
{
    // An inactive object ends the walk for its whole subtree.
    if (!object.activeInHierarchy())
        return;
    visit(object);
    for (std::size_t i = 0; i < object.childCount(); ++i)
        walk(*object.child(i), visit);
}

// The objects a canvas draws: its subtree but for canvases below that draw on their own.
template <class F>
void walkOwn(GameObject& object, bool start, F&& visit)
{
    if (!object.activeInHierarchy())
        return;
    // The starting canvas may itself override sorting and must not be stopped by its own test,
    // hence the flag. A nested canvas that is disabled or does not override sorting leaves its
    // subtree in this walk.
    if (!start)
        if (const Canvas* own = object.getComponent<Canvas>();
            own && own->overrideSorting() && own->isActiveAndEnabled())
            return;
    visit(object);
    for (std::size_t i = 0; i < object.childCount(); ++i)
        walkOwn(*object.child(i), false, visit);
}

} // namespace

void Canvas::awake() { gameObject().runtime().rendering().add(static_cast<CanvasLayer&>(*this)); }

void Canvas::onDestroy() { gameObject().runtime().rendering().remove(static_cast<CanvasLayer&>(*this)); }

void Canvas::setWorldCamera(Camera* camera) noexcept { m_camera = camera; }

Camera* Canvas::worldCamera() const noexcept { return m_camera.get(); }

// A canvas on any ancestor counts, even a disabled one.
bool Canvas::isRootCanvas() const
{
    for (GameObject* o = gameObject().parent(); o; o = o->parent())
        if (o->getComponent<Canvas>())
            return false;
    return true;
}

// Goes on to the top instead of stopping at the first canvas found, so with several nested
// canvases the outermost one wins.
const Canvas& Canvas::rootCanvas() const
{
    const Canvas* root = this;
    for (GameObject* o = gameObject().parent(); o; o = o->parent())
        if (const Canvas* c = o->getComponent<Canvas>())
            root = c;
    return *root;
}

const Camera* Canvas::eventCamera() const
{
    // Recurses once at most, since the root canvas is its own root.
    if (const Canvas& root = rootCanvas(); &root != this)
        return root.eventCamera();
    if (m_renderMode == RenderMode::ScreenSpaceOverlay)
        return nullptr;
    const Camera* camera = m_camera.get();
    // Only world space falls back to the main camera. A camera-space canvas with no camera returns
    // null and is then sized and placed like an overlay.
    if (!camera && m_renderMode == RenderMode::WorldSpace)
        camera = gameObject().runtime().rendering().mainCamera();
    return camera;
}

Vector2 Canvas::canvasSize() const
{
    if (m_renderMode == RenderMode::WorldSpace) {
        const RectTransform* rt = gameObject().getComponent<RectTransform>();
        return rt ? rt->sizeDelta() : Vector2{};
    }
    float w = 0.0f;
    float h = 0.0f;
    if (const Camera* camera = eventCamera()) {
        const Rect r = camera->pixelRect();
        w = r.width;
        h = r.height;
    } else {
        const Screen& screen = gameObject().runtime().screen();
        w = static_cast<float>(screen.width());
        h = static_cast<float>(screen.height());
    }
    // Pixels to canvas units: 1920 pixels at a scale factor of 1.5 are 1280 units.
    return {w / m_scaleFactor, h / m_scaleFactor};
}

void Canvas::placeRoot()
{
    // Nested and world-space canvases keep the transform they were given.
    if (!isRootCanvas() || m_renderMode == RenderMode::WorldSpace)
        return;
    Transform& t = transform();
    if (const Camera* camera = eventCamera()) {
        // Fill the camera's view at planeDistance: world units per screen pixel there.
        const Rect r = camera->pixelRect();
        // The perspective height at distance d is 2 * d * tan(fov / 2). With d = 100 and 60
        // degrees that is about 115.5 units; over 1080 pixels it gives about 0.107 units per
        // pixel, which the scale factor then multiplies.
        const float viewHeight = camera->orthographic()
            ? 2.0f * camera->orthographicSize()
            : 2.0f * m_planeDistance * std::tan(camera->fieldOfView() * 0.5f * 3.14159265358979f / 180.0f);
        // A view of no height would divide by zero, so one unit per pixel is used instead.
        const float unitsPerPixel = r.height > 0.0f ? viewHeight / r.height : 1.0f;
        const float s = unitsPerPixel * m_scaleFactor;
        t.setPosition(camera->transform().position() +
                      camera->transform().rotation() * Vector3{0.0f, 0.0f, m_planeDistance});
        t.setRotation(camera->transform().rotation());
        t.setLocalScale({s, s, s});
        return;
    }
    const Screen& screen = gameObject().runtime().screen();
    // Without a camera one world unit is one pixel, and the canvas is centred: (960, 540, 0) on a
    // 1920 by 1080 screen.
    t.setPosition({screen.width() * 0.5f, screen.height() * 0.5f, 0.0f});
    t.setRotation(Quaternion::identity());
    t.setLocalScale({m_scaleFactor, m_scaleFactor, m_scaleFactor});
}

// The order matters: placeRoot scales the transform by the factor set just before it, and
// rectangles are laid out last, parents before children.
void Canvas::updateLayout()
{
    if (const CanvasScaler* scaler = gameObject().getComponent<CanvasScaler>();
        scaler && scaler->isActiveAndEnabled() && isRootCanvas() && m_renderMode != RenderMode::WorldSpace) {
        float w = 0.0f;
        float h = 0.0f;
        // Measured in raw pixels. canvasSize would not do here, as it is already divided by the
        // previous scale factor.
        if (const Camera* camera = eventCamera()) {
            w = camera->pixelRect().width;
            h = camera->pixelRect().height;
        } else {
            w = static_cast<float>(gameObject().runtime().screen().width());
            h = static_cast<float>(gameObject().runtime().screen().height());
        }
        setScaleFactor(scaler->factorFor(w, h));
    }
    placeRoot();
    walk(gameObject(), [](GameObject& o) {
        if (RectTransform* rt = o.getComponent<RectTransform>())
            rt->layout();
    });
}

std::vector<Graphic*> Canvas::graphicsInOrder() const
{
    std::vector<Graphic*> out;
    walkOwn(gameObject(), true, [&](GameObject& o) {
        for (Graphic* g : o.getComponents<Graphic>())
            if (g->isActiveAndEnabled())
                out.push_back(g);
    });
    return out;
}

// The list may already hold other items, so only those from `first` on are stamped. They are
// reached by index because a graphic may append none or several, and growing the vector
// invalidates references.
void Canvas::emitLayer(std::vector<DrawItem>& out)
{
    updateLayout();
    const Camera* camera = eventCamera();
    // Numbers run on across all the graphics of this canvas, recording hierarchy order, and start
    // again at 0 with each call.
    std::uint64_t sequence = 0;
    for (const Graphic* g : graphicsInOrder()) {
        const CanvasGroup::Effect effect = CanvasGroup::effectOn(g->gameObject());
        const std::size_t first = out.size();
        g->emitGraphic(out, effect.alpha);
        for (std::size_t i = first; i < out.size(); ++i) {
            out[i].camera = camera;
            out[i].sortingOrder = m_sortingOrder;
            out[i].sequence = sequence++;
        }
    }
}

void Canvas::deserialize(const nlohmann::json& fields)
{
    const int mode = fields.value("renderMode", static_cast<int>(m_renderMode));
    // A number outside the three modes leaves the current mode in place; a missing key does the
    // same through the default.
    if (mode >= 0 && mode <= 2)
        m_renderMode = static_cast<RenderMode>(mode);
    m_sortingOrder = fields.value("sortingOrder", m_sortingOrder);
    m_planeDistance = fields.value("planeDistance", m_planeDistance);
    m_overrideSorting = fields.value("overrideSorting", m_overrideSorting);
}

// Constant mode, or any size that is not positive, gives the constant factor, or 1 if that is not
// positive either; the logarithms below need positive ratios.
float CanvasScaler::factorFor(float width, float height) const noexcept
{
    if (m_mode == ScaleMode::ConstantPixelSize || m_reference.x <= 0.0f || m_reference.y <= 0.0f || width <= 0.0f ||
        height <= 0.0f)
        return m_constant > 0.0f ? m_constant : 1.0f;
    // Interpolated in log space, so that matching halfway treats doubling and halving alike.
    const float logWidth = std::log2(width / m_reference.x);
    const float logHeight = std::log2(height / m_reference.y);
    // For a reference of 1920 by 1080 and a screen of 3840 by 1080 the logarithms are 1 and 0. A
    // match of 0 gives 2, a match of 1 gives 1, and 0.5 gives 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * m_match);
}

void CanvasScaler::deserialize(const nlohmann::json& fields)
{
    // Unlike the other fields, a missing mode does not keep the current one but selects constant
    // pixel size.
    m_mode = fields.value("uiScaleMode", 0) == 1 ? ScaleMode::ScaleWithScreenSize : ScaleMode::ConstantPixelSize;
    if (const auto it = fields.find("referenceResolution"); it != fields.end() && it->is_array() && it->size() == 2)
        m_reference = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    setMatchWidthOrHeight(fields.value("matchWidthOrHeight", m_match));
    m_constant = fields.value("scaleFactor", m_constant);
}

// Combines the groups from the object itself upwards: alphas multiply, so 0.5 inside 0.5 gives
// 0.25, and one group that refuses interaction or raycasts settles it for everything below.
CanvasGroup::Effect CanvasGroup::effectOn(const GameObject& object)
{
    Effect effect;
    for (const GameObject* o = &object; o; o = o->parent()) {
        const CanvasGroup* group = o->getComponent<CanvasGroup>();
        // A disabled group is passed over entirely, so its ignoreParentGroups does not stop the
        // walk either.
        if (!group || !group->isActiveAndEnabled())
            continue;
        effect.alpha *= group->alpha;
        effect.interactable = effect.interactable && group->interactable;
        effect.blocksRaycasts = effect.blocksRaycasts && group->blocksRaycasts;
        // Comes after the group's own values are applied: it shuts out the groups above, not
        // itself.
        if (group->ignoreParentGroups)
            break;
    }
    return effect;
}

} // namespace Engine

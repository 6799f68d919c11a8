/*
 * Turns each frame's pointer input into calls on the handlers of the objects beneath the pointers.
 * update hands the frame's pointers to process, which finds the object hit through raycastAll and
 * sends press, drag, release and click in a fixed order. What a press began is kept per pointer in
 * m_pointers until the release, so later frames know which object the gesture belongs to. The
 * runtime holds the list of systems and the number of the last frame dispatched, which together
 * let one system dispatch per frame.
 */
#include "engine/ui/EventSystem.h"

#include "engine/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponent.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

namespace {

GameObject* objectOf(void* handler, Component* component)
{
    return handler && component ? &component->gameObject() : nullptr;
}

// A handler interface need not be a Component itself, so it is cross-cast to reach its object. No
// handler, or one that is no component, gives null.
template <class H>
GameObject* handlerObject(GameObject* hit)
{
    H* h = findEventHandler<H>(hit);
    return objectOf(h, dynamic_cast<Component*>(h));
}

// Distance along the ray to the box, or none; a ray starting inside hits at 0.
std::optional<float> rayBox(const Ray& ray, const Bounds& box)
{
    // Each axis narrows the stretch of the ray lying between its two planes, and the box is hit if
    // a stretch is left. A ray along z from 0 towards a box spanning 5 to 7 keeps [5, 7] and
    // returns 5. Starting at 0 rules out boxes behind the origin.
    float tMin = 0.0f;
    float tMax = std::numeric_limits<float>::max();
    const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const Vector3 lo = box.min();
    const Vector3 hi = box.max();
    const float l[3] = {lo.x, lo.y, lo.z};
    const float h[3] = {hi.x, hi.y, hi.z};
    for (int axis = 0; axis < 3; ++axis) {
        // The ray runs parallel to this axis's planes, where dividing would be meaningless: it
        // lies between them for its whole length or misses the box.
        if (std::fabs(d[axis]) < 1e-12f) {
            if (o[axis] < l[axis] || o[axis] > h[axis])
                return std::nullopt;
            continue;
        }
        float t0 = (l[axis] - o[axis]) / d[axis];
        float t1 = (h[axis] - o[axis]) / d[axis];
        if (t0 > t1)
            std::swap(t0, t1);
        tMin = std::max(tMin, t0);
        tMax = std::min(tMax, t1);
        if (tMin > tMax)
            return std::nullopt;
    }
    return tMin;
}

} // namespace

// Results start with the frontmost. One hit on a canvas is enough to leave out the world, so an
// object behind a raycast target is not reported.
std::vector<RaycastResult> EventSystem::raycastAll(Vector2 screen) const
{
    RenderRegistry& registry = gameObject().runtime().rendering();
    std::vector<Canvas*> canvases;
    for (CanvasLayer* layer : registry.canvases())
        if (auto* canvas = dynamic_cast<Canvas*>(layer); canvas && canvas->layerActive())
            canvases.push_back(canvas);
    // Overlays lie above every camera's canvases; then higher sorting order first.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        const bool aOverlay = a->eventCamera() == nullptr;
        const bool bOverlay = b->eventCamera() == nullptr;
        if (aOverlay != bOverlay)
            return aOverlay;
        return a->sortingOrder() > b->sortingOrder();
    });
    std::vector<RaycastResult> hits;
    for (Canvas* canvas : canvases) {
        // Laid out before testing, so hits use the current rectangles and not those of the last
        // drawn frame.
        canvas->updateLayout();
        const Camera* camera = canvas->eventCamera();
        const std::vector<Graphic*> graphics = canvas->graphicsInOrder();
        // Walked backwards, since the graphic drawn last lies on top and must be reported first.
        for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
            const Graphic* g = *it;
            if (!g->raycastTarget() || !CanvasGroup::effectOn(g->gameObject()).blocksRaycasts)
                continue;
            if (!g->raycast(screen, camera))
                continue;
            RaycastResult hit;
            hit.object = &g->gameObject();
            hit.eventCamera = camera;
            hit.worldPosition = g->transform().position();
            hits.push_back(hit);
        }
    }
    if (!hits.empty())
        return hits;

    // The world fallback: renderers' bounds against the event camera's ray.
    const Camera* camera = registry.mainCamera();
    if (!camera) {
        const auto cameras = registry.activeCameras();
        camera = cameras.empty() ? nullptr : cameras.back();
    }
    if (!camera)
        return hits;
    const Ray ray = camera->screenPointToRay(screen.x, screen.y);
    for (const RenderComponent* r : registry.renderers()) {
        const int layer = r->gameObject().layer();
        // The layer number is a bit position in the mask: layer 5 passes when bit 5 is set, and
        // the camera must see that layer too.
        if (!r->isActiveAndEnabled() || !camera->sees(layer) || !((m_worldMask >> layer) & 1u))
            continue;
        if (const std::optional<float> t = rayBox(ray, r->worldBounds())) {
            RaycastResult hit;
            hit.object = &r->gameObject();
            hit.eventCamera = camera;
            hit.isUi = false;
            hit.distance = *t;
            hit.worldPosition = ray.getPoint(*t);
            hits.push_back(hit);
        }
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastResult& a, const RaycastResult& b) { return a.distance < b.distance; });
    return hits;
}

// World hits do not count, only UI ones. An id the input does not know is over nothing, except the
// mouse's, which falls back to the mouse position.
bool EventSystem::isPointerOverGameObject(int pointerId) const
{
    Input& input = gameObject().runtime().input();
    Vector2 at{input.mouseX(), input.mouseY()};
    if (const Pointer* p = input.pointer(pointerId))
        at = {p->x, p->y};
    else if (pointerId != kMousePointerId)
        return false;
    const std::vector<RaycastResult> hits = raycastAll(at);
    return !hits.empty() && hits.front().isUi;
}

bool EventSystem::isCurrent() const noexcept { return gameObject().runtime().currentEventSystem() == this; }

void EventSystem::update()
{
    // Another scene's system dispatches, or did this frame: a click reaches its handlers once.
    Runtime& runtime = gameObject().runtime();
    if (!isCurrent() || runtime.m_pointerFrame == runtime.time().frameCount)
        return;
    // Set before dispatching, so a system that becomes current through a handler does not process
    // the same input again.
    runtime.m_pointerFrame = runtime.time().frameCount;
    // Copied: a handler may change the scene, never the input of this frame.
    const std::vector<Pointer> pointers = runtime.input().pointers();
    for (const Pointer& p : pointers) {
        if (!isCurrent())
            break; // a handler switched this system off
        process(p.id, {p.x, p.y}, p.downThisFrame, p.upThisFrame);
    }
}

void EventSystem::onEnable() { gameObject().runtime().m_eventSystems.push_back(this); }

// Pointers held down now are forgotten, and their later moves and release are ignored until a new
// press. The raised count tells a process call still running not to store its copy.
void EventSystem::onDisable()
{
    std::erase(gameObject().runtime().m_eventSystems, this);
    m_pointers.clear();
    ++m_pointerDrops;
}

void EventSystem::process(int pointerId, Vector2 position, bool down, bool up)
{
    if (!down && m_pointers.find(pointerId) == m_pointers.end())
        return; // pressed while the system was off
    // Worked on a copy: a handler may switch this system off, which drops its pointers.
    PointerEventData d = m_pointers[pointerId];
    const std::uint64_t drops = m_pointerDrops;
    d.pointerId = pointerId;
    // A press has no earlier position to measure from; without this, a touch starting at (300,
    // 200) would report a jump of that size.
    d.delta = down ? Vector2{} : position - d.position;
    d.position = position;
    const std::vector<RaycastResult> hits = raycastAll(position);
    d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    GameObject* hit = d.pointerCurrentRaycast.object;

    if (down) {
        d.pressPosition = position;
        d.pointerPressRaycast = d.pointerCurrentRaycast;
        d.pressEventCamera = d.pointerCurrentRaycast.eventCamera;
        d.eligibleForClick = true;
        d.dragging = false;
        d.pointerClick = handlerObject<PointerClickHandler>(hit);
        d.pointerDrag = handlerObject<DragHandler>(hit);
        GameObject* press = handlerObject<PointerDownHandler>(hit);
        // An object that handles clicks but not presses still counts as the pressed one.
        d.pointerPress = press ? press : d.pointerClick.get();
        if (press)
            findEventHandler<PointerDownHandler>(press)->onPointerDown(d);
    }

    // With a threshold of 10, a move from (100, 100) to (106, 108) covers exactly 10 and starts
    // the drag. The first onDrag can follow onBeginDrag in the same frame.
    if (GameObject* drag = d.pointerDrag.get()) {
        // A release ends a drag but never starts one.
        if (!d.dragging && !up && (position - d.pressPosition).magnitude() >= m_dragThreshold) {
            d.dragging = true;
            d.eligibleForClick = false; // a drag is no click
            if (auto* h = findEventHandler<BeginDragHandler>(drag))
                h->onBeginDrag(d);
        }
        // pointerDrag is read from its handle again, because onBeginDrag may have destroyed the
        // object.
        if (d.dragging && !down && (d.delta.x != 0.0f || d.delta.y != 0.0f))
            if (auto* h = findEventHandler<DragHandler>(d.pointerDrag.get()))
                h->onDrag(d);
    }

    // The order is release, click, end of drag. A click needs press and release to lead to the
    // same handler object, so sliding off a button before letting go cancels it. A press and
    // release within one frame can still click.
    if (up) {
        if (GameObject* press = d.pointerPress.get())
            if (auto* h = findEventHandler<PointerUpHandler>(press))
                h->onPointerUp(d);
        GameObject* click = d.pointerClick.get();
        if (d.eligibleForClick && click && handlerObject<PointerClickHandler>(hit) == click)
            findEventHandler<PointerClickHandler>(click)->onPointerClick(d);
        if (d.dragging)
            if (GameObject* drag = d.pointerDrag.get())
                if (auto* h = findEventHandler<EndDragHandler>(drag))
                    h->onEndDrag(d);
    }
    // A handler switched this system off, perhaps on again since. Storing the copy would bring
    // back a pointer that onDisable dropped.
    if (drops != m_pointerDrops)
        return;
    // Erased so that the next press with this id starts from empty data.
    if (up)
        m_pointers.erase(pointerId);
    else
        m_pointers[pointerId] = d;
}

} // namespace Engine

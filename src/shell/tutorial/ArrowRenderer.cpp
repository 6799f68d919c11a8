/*
 * Lays a row of pooled segments along a circle arc and moves it a little each frame. The first
 * update asks for the template and material; until both are there, update returns early. After
 * that each update measures the chord between the two end transforms, lets ArcFor turn it into a
 * radius, angle step and segment count, and passes these to layOut. layOut works in local space,
 * with the chord running from the origin along +z, and update then places and turns the whole
 * object to fit the world points.
 */
#include "shell/tutorial/ArrowRenderer.h"

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Runtime.h"
#include "engine/render/Material.h"
#include "services/assets/ABManager.h"
#include "services/assets/ObjectTemplate.h"
#include "services/assets/SimpleLoader.h"
#include "services/media/SkeletonAnimUtils.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;
const Engine::Vector3 kUp{0.0f, 1.0f, 0.0f};
const Engine::Vector3 kRight{1.0f, 0.0f, 0.0f};

// The shortest rotation that turns `from` onto `to`.
Engine::Quaternion fromToRotation(const Engine::Vector3& from, const Engine::Vector3& to)
{
    const float lengths = from.magnitude() * to.magnitude();
    // A zero vector has no direction, and dividing by its length would spread NaN into the
    // rotation.
    if (lengths <= 0.0f)
        return Engine::Quaternion::identity();
    // Rounding can push the quotient just past 1 or -1, where acos gives NaN.
    const float cosine = std::clamp(Engine::dot(from, to) / lengths, -1.0f, 1.0f);
    Engine::Vector3 axis = Engine::cross(from, to);
    // The cross product's length grows with both inputs, so the limit is scaled by them. Below it
    // the vectors are parallel, and the sign of the cosine tells same from opposite.
    if (axis.magnitude() <= 1e-6f * lengths) {
        if (cosine > 0.0f)
            return Engine::Quaternion::identity();
        // Opposite: half a turn about any axis across `from`.
        axis = Engine::cross(from, kRight);
        // `from` itself lies along kRight, so that cross product vanishes too and kUp serves
        // instead.
        if (axis.magnitude() <= 1e-6f * from.magnitude())
            axis = Engine::cross(from, kUp);
    }
    return Engine::Quaternion::angleAxis(std::acos(cosine) * kDegrees, axis);
}

// t repeated into [0, length].
float repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.0f, length); }

} // namespace

bool ArrowRenderer::ArcFor(float chord, float h, float segment, Arc& out)
{
    // Written as !(x > 0) so that NaN is turned away along with zero and negative values.
    if (!(h > 0.0f) || !(segment > 0.0f) || !std::isfinite(h) || !std::isfinite(segment) || !std::isfinite(chord))
        return false;
    // Radius of the circle through both chord ends whose top is h above the chord. With chord 4, h
    // 0.5 and segment 0.5: radius 0.25 + 16 / 4 = 4.25, half angle acos(3.75 / 4.25) = 0.49 rad,
    // and 8.33 segments, so count is 9 and the step about 6.74 degrees.
    const float radius = h / 2.0f + chord * chord / (8.0f * h);
    const float half = std::acos(std::clamp((radius - h) / radius, -1.0f, 1.0f));
    const float segments = 2.0f * half * radius / segment;
    // Beyond this an arc of bad scene data would make objects without end in one frame.
    constexpr float kMaxSegments = 256.0f;
    // This must come before the cast below, since converting a non-finite or too large float to an
    // integer is undefined.
    if (!std::isfinite(radius) || !std::isfinite(segments) || segments > kMaxSegments)
        return false;
    out.radius = radius;
    out.halfAngle = half;
    out.stepDegrees = segment / radius * kDegrees;
    out.count = static_cast<std::size_t>(segments) + 1;
    return true;
}

void ArrowRenderer::SetPositions(Engine::Transform* from, Engine::Transform* to)
{
    start = from;
    end = to;
}

void ArrowRenderer::load()
{
    Engine::Handle<ArrowRenderer> self(this);
    ABManager::getInstance()->LoadTemplateAsync(ABManager::UiMainScenes, kSegmentTemplate,
                                                [self](std::shared_ptr<ObjectTemplate> segment) {
                                                    ArrowRenderer* live = self.get();
                                                    if (live && segment)
                                                        live->templateSegment = std::move(segment);
                                                });
    SimpleLoader::LoadAsync<Engine::Material>(
        ABManager::Materials, kMaterial, Engine::Handle<Engine::Object>(this),
        [self](std::shared_ptr<Engine::Material> material) {
            ArrowRenderer* live = self.get();
            if (live && material)
                live->matBlueFade = std::move(material);
        },
        "Res/");
}

void ArrowRenderer::update()
{
    // The loads start at the first update (`start` names the route's first point).
    if (!m_loadRequested) {
        // Set before the call and never cleared, so the loads are asked for once; one that brings
        // nothing is not tried again.
        m_loadRequested = true;
        load();
    }
    if (!templateSegment || !matBlueFade)
        return;
    const Engine::Transform* from = start.get();
    const Engine::Transform* to = end.get();
    if (!from || !to)
        return;
    const Engine::Vector3 a = from->position();
    const Engine::Vector3 b = to->position();
    const float chord = (b - a).magnitude();
    Arc arc;
    if (!ArcFor(chord, height, segmentLength, arc)) {
        // Segments from an earlier valid arc would otherwise stay on screen.
        hideAll();
        return;
    }
    layOut(chord, arc);
    transform().setPosition(a);
    transform().lookAt(b, upwards);
}

void ArrowRenderer::hideAll()
{
    for (const Engine::Handle<Engine::Transform>& segment : segments)
        if (Engine::Transform* s = segment.get(); s && s->gameObject().activeSelf())
            s->gameObject().setActive(false);
    if (Engine::Transform* head = arrow.get(); head && head->gameObject().activeSelf())
        head->gameObject().setActive(false);
}

void ArrowRenderer::addSegment()
{
    Engine::GameObject* made = templateSegment->Instantiate(&transform());
    Engine::RenderComponent* renderer = nullptr;
    if (made) {
        renderer = made->getComponent<Engine::RenderComponent>();
        if (renderer) {
            renderer->setMaterial(matBlueFade);
            renderer->instanceMaterial().setRenderQueue(3000);
        }
    }
    // An entry is added even when no object was made. This keeps `segments` and `renderers` in
    // step by index, and lets the loop in layOut that waits for the size to reach the count come
    // to an end.
    segments.emplace_back(made ? &made->transform() : nullptr);
    renderers.emplace_back(renderer);
}

void ArrowRenderer::layOut(float chord, const Arc& arc)
{
    while (segments.size() < arc.count)
        addSegment();
    // The pool never shrinks: when the chord gets shorter, the surplus segments are switched off
    // and kept for later.
    for (std::size_t i = 0; i < segments.size(); ++i)
        if (Engine::Transform* s = segments[i].get(); s && s->gameObject().activeSelf() != (i < arc.count))
            s->gameObject().setActive(i < arc.count);

    const float rise = arc.radius - height; // the centre lies this far below the chord
    const Engine::Runtime* runtime = Engine::Runtime::current();
    const float now = runtime ? static_cast<float>(runtime->time().time) : 0.0f;
    // The shift wraps after one step, where the row looks just as it did at zero, so the crawl
    // seems endless. With speed 1 and a step of 6.74 degrees, 2.25 s gives a shift of a quarter
    // step, about 1.69 degrees.
    const float offset = repeat(now * speed * arc.stepDegrees, arc.stepDegrees);
    const Engine::Vector3 fromCentre{0.0f, rise, -chord / 2.0f};
    const Engine::Vector3 first = Engine::Quaternion::angleAxis(offset, kRight) * fromCentre;
    for (std::size_t i = 0; i < arc.count; ++i) {
        Engine::Transform* s = segments[i].get();
        if (!s)
            continue;
        const Engine::Vector3 w =
            Engine::Quaternion::angleAxis(static_cast<float>(i) * arc.stepDegrees, kRight) * first;
        // `w` is measured from the circle's centre; this moves it to the chord's start. Unshifted,
        // segment 0 lands on (0, 0, 0).
        s->setLocalPosition({w.x, w.y - rise, w.z + chord / 2.0f});
        // Up is turned onto the radius, so the segment lies along the arc's tangent.
        s->setLocalRotation(fromToRotation(kUp, w));
    }

    if (!arrow) {
        Engine::GameObject* holder = Engine::GameObject::create(kArrowTemplate, &transform());
        holder->transform().setLocalPosition(Engine::Vector3::zero());
        // Bound before the load is requested, so the next frames find `arrow` set and do not
        // request another.
        arrow = &holder->transform();
        Engine::Handle<Engine::Transform> target = arrow;
        SimpleLoader::InstantiateSceneObjectAsync(
            ABManager::UiMainScenes, kArrowTemplate, [target](Engine::GameObject* head) {
                if (!head)
                    return;
                Engine::Transform* parent = target.get();
                if (!parent) {
                    // With the holder gone nothing would own the loaded object, and it would be
                    // left in the scene.
                    head->destroy();
                    return;
                }
                head->transform().setParent(parent, false);
                head->transform().setLocalRotation(Engine::Quaternion::identity());
                head->transform().setLocalPosition({0.0f, 0.0f, 0.18f});
                head->transform().setLocalScale(Engine::Vector3::one());
            });
    }
    if (Engine::Transform* head = arrow.get()) {
        if (!head->gameObject().activeSelf())
            head->gameObject().setActive(true);
        // The vector runs from the arc's centre to its far end; it changes with the chord, so the
        // turn is redone each time.
        head->setLocalRotation(fromToRotation(kUp, {0.0f, rise, chord / 2.0f}));
    }
}

/*
 * Stores fixed boxes and height fields and finds the nearest one a ray meets. The Add methods
 * validate their input and stamp each collider with a number from one shared counter; Raycast
 * normalizes the direction, runs the matching shape test on each collider whose layer is in the
 * mask, and uses that number to settle equal distances. The shape tests rely on the unit
 * direction, which makes their ray parameter a distance in world units.
 */
#include "engine/physics/CollisionWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace Engine {

namespace {

void checkLayer(int layer)
{
    if (layer < 0 || layer > 31)
        throw std::invalid_argument("collision layer out of range 0..31: " + std::to_string(layer));
}

// checkLayer has kept stored layers within 0..31, one for each bit of the mask.
bool onMask(int layer, std::uint32_t mask) { return (mask & RayCaster::LayerBit(layer)) != 0; }

float axis(Vector3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

// Slab test. A ray that starts strictly inside the box does not hit it.
std::optional<RaycastHit> rayBox(Vector3 o, Vector3 d, float maxDistance, Vector3 min, Vector3 max)
{
    bool inside = true;
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        const float oi = axis(o, i), di = axis(d, i), lo = axis(min, i), hi = axis(max, i);
        // Strict comparisons, so an origin on a face is not inside: a ray going inwards from there
        // hits at distance 0.
        if (!(oi > lo && oi < hi))
            inside = false;
        if (di == 0.0f) {
            if (oi < lo || oi > hi)
                return std::nullopt;
            continue;
        }
        float t1 = (lo - oi) / di;
        float t2 = (hi - oi) / di;
        if (t1 > t2)
            std::swap(t1, t2);
        // Remembers which axis was entered last, as its face is the one hit. On an edge or corner,
        // where entries are equal, the first axis in x, y, z order keeps it.
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = i;
        }
        tExit = std::min(tExit, t2);
    }
    // The rejected cases are, in turn: starting inside, no axis crossed, a box behind the origin
    // or already being left, slabs not crossed at a common time, and a box out of range.
    if (inside || enterAxis < 0 || tEnter < 0.0f || tEnter > tExit || tEnter > maxDistance)
        return std::nullopt;
    RaycastHit hit;
    hit.distance = tEnter;
    hit.point = o + d * tEnter;
    const float sign = axis(d, enterAxis) > 0.0f ? -1.0f : 1.0f;
    hit.normal = enterAxis == 0 ? Vector3{sign, 0, 0} : enterAxis == 1 ? Vector3{0, sign, 0} : Vector3{0, 0, sign};
    return hit;
}

// Two-sided ray-triangle test; the normal is turned to face the ray's origin.
std::optional<RaycastHit> rayTriangle(Vector3 o, Vector3 d, float maxDistance, Vector3 a, Vector3 b, Vector3 c)
{
    // This is the Möller-Trumbore method: u and v are the weights of corners b and c at the
    // crossing point, and the point lies in the triangle when both are at least 0 and their sum is
    // at most 1.
    const Vector3 e1 = b - a;
    const Vector3 e2 = c - a;
    const Vector3 p = cross(d, e2);
    const float det = dot(e1, p);
    // The ray runs parallel to the triangle's plane, or the triangle has no area; dividing by det
    // would be meaningless.
    if (std::fabs(det) < 1e-12f)
        return std::nullopt;
    const float inv = 1.0f / det;
    const Vector3 s = o - a;
    const float u = dot(s, p) * inv;
    if (u < 0.0f || u > 1.0f)
        return std::nullopt;
    const Vector3 q = cross(s, e1);
    const float v = dot(d, q) * inv;
    if (v < 0.0f || u + v > 1.0f)
        return std::nullopt;
    const float t = dot(e2, q) * inv;
    if (t < 0.0f || t > maxDistance)
        return std::nullopt;
    Vector3 n = normalizedOrZero(cross(e1, e2));
    if (dot(n, d) > 0.0f)
        n = -n;
    RaycastHit hit;
    hit.distance = t;
    hit.point = o + d * t;
    hit.normal = n;
    return hit;
}

std::optional<RaycastHit> rayField(Vector3 o, Vector3 d, float maxDistance, const HeightField& f)
{
    if (f.countX < 2 || f.countZ < 2)
        return std::nullopt;
    // TODO(perf): tests every square under the segment's ground footprint; the
    // casts made of it are short and mostly vertical.
    const Vector3 end = o + d * maxDistance;
    // Turns the stretch from a to b along one axis into the squares it covers, clamped to the
    // grid; false means there are none. With origin 0, spacing 2 and 5 samples, a stretch from 3
    // to 5 gives 1.5 to 2.5, hence squares 1 and 2. The last square is count - 2, because it also
    // needs the sample after it.
    const auto cellRange = [&](float a, float b, float origin, int count, int& lo, int& hi) {
        const float cMin = (std::min(a, b) - origin) / f.spacing;
        const float cMax = (std::max(a, b) - origin) / f.spacing;
        if (cMax < 0.0f || cMin > static_cast<float>(count - 1))
            return false;
        lo = std::max(0, static_cast<int>(std::floor(cMin)));
        hi = std::min(count - 2, static_cast<int>(std::floor(cMax)));
        return lo <= hi;
    };
    int x0, x1, z0, z1;
    if (!cellRange(o.x, end.x, f.originX, f.countX, x0, x1) || !cellRange(o.z, end.z, f.originZ, f.countZ, z0, z1))
        return std::nullopt;
    const auto sample = [&](int i, int j) {
        return Vector3{
            f.originX + static_cast<float>(i) * f.spacing,
            f.heights[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * static_cast<std::size_t>(f.countX)],
            f.originZ + static_cast<float>(j) * f.spacing};
    };
    std::optional<RaycastHit> best;
    for (int j = z0; j <= z1; ++j) {
        for (int i = x0; i <= x1; ++i) {
            const Vector3 a = sample(i, j), b = sample(i + 1, j), c = sample(i, j + 1), e = sample(i + 1, j + 1);
            // The two triangles share the diagonal b-c. Their winding does not matter, since the
            // triangle test is two-sided.
            for (const auto& hit : {rayTriangle(o, d, maxDistance, a, c, b), rayTriangle(o, d, maxDistance, b, c, e)})
                if (hit && (!best || hit->distance < best->distance))
                    best = hit;
        }
    }
    return best;
}

} // namespace

void CollisionWorld::AddBox(Vector3 min, Vector3 max, int layer)
{
    checkLayer(layer);
    // Negated so that a NaN corner is refused as well; a flat box with equal corners passes.
    if (!(min.x <= max.x && min.y <= max.y && min.z <= max.z))
        throw std::invalid_argument("collision box minimum exceeds its maximum");
    m_boxes.push_back({min, max, layer, m_nextOrder++});
}

void CollisionWorld::AddHeightField(HeightField field, int layer)
{
    checkLayer(layer);
    if (!(field.spacing > 0.0f))
        throw std::invalid_argument("height field spacing must be positive: " + std::to_string(field.spacing));
    // Negative counts are refused before the casts to an unsigned type could turn them into huge
    // ones. Counts of 0 or 1 are accepted with matching heights, but rayField finds no surface in
    // them.
    if (field.countX < 0 || field.countZ < 0 ||
        field.heights.size() != static_cast<std::size_t>(field.countX) * static_cast<std::size_t>(field.countZ))
        throw std::invalid_argument("height field needs countX * countZ heights, got " +
                                    std::to_string(field.heights.size()));
    m_fields.push_back({std::move(field), layer, m_nextOrder++});
}

void CollisionWorld::Clear() noexcept
{
    m_boxes.clear();
    m_fields.clear();
    m_nextOrder = 0;
}

std::optional<RaycastHit> CollisionWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                  std::uint32_t layerMask) const
{
    const Vector3 d = normalizedOrZero(direction);
    // A direction too short to normalize, or a range that is negative or NaN, hits nothing.
    if (d == Vector3{} || !(maxDistance >= 0.0f))
        return std::nullopt;
    std::optional<RaycastHit> best;
    std::size_t bestOrder = 0;
    const auto consider = [&](std::optional<RaycastHit> hit, int layer, std::size_t order) {
        if (!hit)
            return;
        // Boxes are tested before fields, so loop order alone would not favour the earlier
        // collider. If a field has order 0 and a box order 1 and both are hit at distance 5, the
        // box is taken first and the field then replaces it.
        if (!best || hit->distance < best->distance || (hit->distance == best->distance && order < bestOrder)) {
            hit->layer = layer;
            best = hit;
            bestOrder = order;
        }
    };
    for (const Box& box : m_boxes)
        if (onMask(box.layer, layerMask))
            consider(rayBox(origin, d, maxDistance, box.min, box.max), box.layer, box.order);
    for (const Field& field : m_fields)
        if (onMask(field.layer, layerMask))
            consider(rayField(origin, d, maxDistance, field.field), field.layer, field.order);
    return best;
}

} // namespace Engine

/*
 * Scales and places a quad over the ground that the main camera shows, by casting rays through
 * screen points. update measures once a map size exists, and then recentres the quad each frame.
 * m_fRectWidth links the two stages: zero means not measured yet. The material loads separately,
 * so the measurement does not wait for it.
 */
#include "scene/world/MiniMapRect.h"

#include "battle/core/GameData.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Runtime.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "services/assets/SimpleLoader.h"
#include "services/media/SkeletonAnimUtils.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace HotFix_Common {

void MiniMapRect::deserialize(const nlohmann::json& fields)
{
    mask = fields.value("mask", mask);
    // Only an array of exactly three values replaces the offset; with another shape the default
    // stays whole.
    if (const auto o = fields.find("measureOffset"); o != fields.end() && o->is_array() && o->size() == 3)
        measureOffset = {(*o)[0].get<float>(), (*o)[1].get<float>(), (*o)[2].get<float>()};
}

void MiniMapRect::start()
{
    // The load can finish after this component is gone, so the callback holds a handle and checks
    // it instead of capturing the bare pointer.
    const Engine::Handle<MiniMapRect> self(this);
    SimpleLoader::LoadAsync<Engine::Material>(kMaterialBundle, kMaterialName, Engine::Handle<Engine::Object>(this),
                                              [self](std::shared_ptr<Engine::Material> material) {
                                                  MiniMapRect* frame = self.get();
                                                  if (!frame || !material)
                                                      return;
                                                  if (auto* r =
                                                          frame->gameObject().getComponent<Engine::MeshRenderer>())
                                                      r->setMaterial(std::move(material));
                                              });
}

// Writes the point only on a hit, so a caller's earlier value survives a miss.
bool MiniMapRect::Cast(const Engine::Camera& camera, float x, float y, Engine::Vector3& point) const
{
    const Engine::Ray ray = camera.screenPointToRay(x, y);
    const auto hit = gameObject().runtime().physics().Raycast(ray.origin, ray.direction,
                                                              std::numeric_limits<float>::infinity(), mask);
    if (hit)
        point = hit->point;
    return hit.has_value();
}

bool MiniMapRect::Measure(Engine::Camera& camera)
{
    if (m_fRectWidth != 0.0F)
        return false;
    Engine::Transform& eye = camera.transform();
    const Engine::Vector3 kept = eye.position();
    // Measuring from a fixed point over the map centre makes the extent independent of where the
    // battle camera happens to stand.
    eye.setPosition(measureOffset +
                    Engine::Vector3{static_cast<float>(GameData::g_v2MapCenter.x), 0.0F,
                                    static_cast<float>(GameData::g_v2MapCenter.y)});
    const Engine::Screen& screen = gameObject().runtime().screen();
    const auto w = static_cast<float>(screen.width());
    const auto h = static_cast<float>(screen.height());
    Cast(camera, 0.0F, 0.0F, pt1);
    pt2 = Engine::Vector3::zero();
    // When the ray through the corner (w, h) hits nothing, x and z come from the two neighbouring
    // corners instead; an axis whose own ray misses too stays 0.
    if (!Cast(camera, w, h, pt2)) {
        Engine::Vector3 p{};
        if (Cast(camera, w, 0.0F, p))
            pt2.x = p.x;
        if (Cast(camera, 0.0F, h, p))
            pt2.z = p.z;
    }
    // The main camera goes back: the measurement must not move the battle's view.
    eye.setPosition(kept);
    // Hits at x = -12 and x = 24 give an extent of 36 and so a scale of 3.
    m_fRectWidth = (pt2.x - pt1.x) / kExtentPerScale;
    m_fRectHeight = (pt2.z - pt1.z) / kExtentPerScale;
    transform().setLocalScale({std::abs(m_fRectWidth), 1.0F, std::abs(m_fRectHeight)});
    return true;
}

void MiniMapRect::Follow(const Engine::Camera& camera)
{
    const Engine::Screen& screen = gameObject().runtime().screen();
    Engine::Vector3 hit{};
    // On a miss posPoint keeps the last hit, and the quad stays where it was.
    if (Cast(camera, static_cast<float>(screen.width() / 2), static_cast<float>(screen.height() / 2), hit))
        posPoint.point = hit;
    center = posPoint.point;
    transform().setPosition({center.x, kHeight, center.z});
}

void MiniMapRect::update()
{
    Engine::Camera* main = gameObject().runtime().rendering().mainCamera();
    if (!main)
        return;
    // The map size can arrive after the first frames, so this is tested each frame until a
    // measurement gives a width. One non-zero axis is enough.
    if (m_fRectWidth == 0.0F && (GameData::g_v2MapSize.x.RawValue() != 0 || GameData::g_v2MapSize.y.RawValue() != 0))
        Measure(*main);
    if (m_fRectWidth > 0.0F)
        Follow(*main);
}

} // namespace HotFix_Common

/*
 * Drives several independent components that poll the scene or the battle model in update and
 * share no state with one another. Most find their targets in start and keep them as handles,
 * which are tested for null before use, so a missing target skips work instead of failing.
 * Settings from a template arrive through deserialize, where an absent key keeps the current
 * value. Two components avoid repeated work: the parabola line remembers the ends it last drew,
 * and the flag requests its mesh a single time.
 */
#include "scene/hud/BattleHudIndicators.h"

#include "scene/cards/ParabolaPath.h"
#include "scene/hud/BattlePlayers.h"

#include "battle/core/GameData.h"
#include "battle/model/player/Player.h"
#include "battle/model/skill/SkillData.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/modes/maps/MapMultipleTD.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/effects/DecalProjector.h"
#include "engine/effects/LineRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshText.h"
#include "services/assets/ABManager.h"
#include "services/assets/MeshAsset.h"
#include "services/assets/SimpleLoader.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <vector>

namespace HotFix_Common {

// ---- BattleIndicatorLine ---------------------------------------------------------------

void BattleIndicatorLine::start()
{
    m_lineRender = gameObject().getComponent<Engine::LineRenderer>();
    for (Engine::Camera* camera : gameObject().runtime().rendering().cameras())
        if (camera->gameObject().name() == "MainUICamera") {
            m_uiCamera = camera;
            break;
        }
}

void BattleIndicatorLine::update()
{
    Engine::Transform* from = m_start.get();
    Engine::Transform* to = m_end.get();
    Engine::Camera* main = gameObject().runtime().rendering().mainCamera();
    if (!from || !to || !main)
        return;
    // Without the UI camera the element's position is taken directly as screen coordinates.
    const Engine::Vector3 screen =
        m_uiCamera.get() ? m_uiCamera.get()->worldToScreenPoint(from->position()) : from->position();
    const Engine::Ray ray = main->screenPointToRay(screen.x, screen.y);
    const auto hit = gameObject().runtime().physics().Raycast(ray.origin, ray.direction,
                                                              std::numeric_limits<float>::infinity(), mask);
    // When the ray hits nothing on the mask, the line drawn last stays as it is.
    if (!hit)
        return;
    const Engine::Vector3 end = to->position();
    // m_bDrawn forces the first build: the recorded positions start at zero and could equal real
    // ends that lie at the origin.
    if (m_bDrawn && end == m_v3RecorderEndPosition && hit->point == m_v3RecorderStartPosition)
        return;
    m_bDrawn = true;
    m_v3RecorderEndPosition = end;
    m_v3RecorderStartPosition = hit->point;
    Rebuild(hit->point, end);
}

// Moves this object to the landing point, then samples the flight from start to landing. The first
// and last points are the exact ends, so the line meets both whatever the sampling step.
void BattleIndicatorLine::Rebuild(Engine::Vector3 from, Engine::Vector3 end)
{
    const Engine::Vector3 target = end + m_v3EndOffset;
    transform().setPosition(target);
    transform().setRotation(Engine::Quaternion::identity());
    const ParabolaPath path(from, target, height, gravity);
    std::vector<Engine::Vector3> points{from};
    // Counted sample times, bounded by the flight, whatever the heights.
    constexpr int kMaxSamples = 256;
    // Each time is computed from the index, so rounding errors do not add up, and the cap limits
    // the line to 25.6 seconds of flight. A flight of 1.25 seconds gives samples at 0.1 to 1.2 at
    // most: 12 points, or 14 with both ends.
    for (int i = 1; i <= kMaxSamples; ++i) {
        const float t = kSampleStep * static_cast<float>(i);
        if (t >= path.totalTime())
            break;
        const Engine::Vector3 sample = path.GetPosition(t);
        // Sampling ends once the path is no longer above the landing height. The negated test also
        // stops on NaN, which a plain "less or equal" would let through. If the first sample
        // already fails, the line is a straight segment between the ends.
        if (!(sample.y > target.y))
            break;
        points.push_back(sample);
    }
    points.push_back(target);
    if (Engine::LineRenderer* line = m_lineRender.get())
        line->setPositions(std::move(points));
    ++m_rebuilds;
}

// ---- BattleRangeBox --------------------------------------------------------------------

void BattleRangeBox::deserialize(const nlohmann::json& fields)
{
    Component::deserialize(fields);
    // A "rect" that is not an array of exactly four entries is ignored and the current rectangle
    // stays.
    if (const auto r = fields.find("rect"); r != fields.end() && r->is_array() && r->size() == 4)
        rect = {(*r)[0].get<float>(), (*r)[1].get<float>(), (*r)[2].get<float>(), (*r)[3].get<float>()};
    AspectRatio = fields.value("AspectRatio", AspectRatio);
    ProjectorHeight = fields.value("ProjectorHeight", ProjectorHeight);
}

void BattleRangeBox::start()
{
    m_left = transform().findChild("Line_Left");
    m_right = transform().findChild("Line_Right");
    m_top = transform().findChild("Line_Top");
    m_down = transform().findChild("Line_Down");
}

void BattleRangeBox::update()
{
    // The ground is the x-z plane, so the rectangle's y goes into the world z.
    transform().setPosition({rect.x, 0.0F, rect.y});
    // An empty or negative rectangle still moves the box, but its lines keep their last placement.
    if (rect.width <= 0.0F || rect.height <= 0.0F)
        return;
    const float w = rect.width / 2.0F;
    const float h = rect.height / 2.0F;
    if (Engine::Transform* left = m_left.get())
        left->setPosition({-w, ProjectorHeight, 0.0F});
    if (Engine::Transform* right = m_right.get())
        right->setPosition({w, ProjectorHeight, 0.0F});
    // A line's aspect ratio is its length over its thickness.
    const float aspect = rect.width * AspectRatio * 0.5F;
    // The decal's thickness size.y is kept and only its length changes: a width of 10 with
    // AspectRatio 0.1 gives an aspect of 0.5, so a size.y of 2 makes size.x 1.
    for (auto [line, z] : {std::pair{m_top.get(), h}, std::pair{m_down.get(), -h}}) {
        if (!line)
            continue;
        line->setPosition({0.0F, ProjectorHeight, z});
        if (auto* decal = line->gameObject().getComponent<Engine::DecalProjector>())
            decal->size.x = decal->size.y * aspect;
    }
}

// ---- BattleMapFlag ---------------------------------------------------------------------

void BattleMapFlag::deserialize(const nlohmann::json& fields)
{
    Component::deserialize(fields);
    direction = fields.value("direction", direction);
}

const char* BattleMapFlag::FlagName(std::int32_t localTroopId, std::int32_t direction) noexcept
{
    // Blue when both tests hold or both fail. Troop 1 with direction 1 is blue, troop 2 with
    // direction 1 is red, and troop 2 with any other direction is blue again.
    const bool blue = (localTroopId == 1) == (direction == 1);
    return blue ? "Flag Blue" : "Flag Red";
}

void BattleMapFlag::update()
{
    if (m_bInited)
        return;
    const Troop* local = GameData::g_troopManager->GetLocalTroop();
    if (!local)
        return;
    // Set before the renderer is looked up, so an object without one gives up after a single try.
    m_bInited = true;
    auto* renderer = gameObject().getComponent<Engine::MeshRenderer>();
    if (!renderer)
        return;
    // The load may finish after the renderer is gone, so the callback holds a handle and checks it
    // instead of keeping the raw pointer. A null mesh leaves the present one in place.
    const Engine::Handle<Engine::MeshRenderer> target(renderer);
    SimpleLoader::LoadAsync<Engine::Mesh>(ABManager::BattleMap3V3, FlagName(local->troopId(), direction),
                                          Engine::Handle<Engine::Object>(this),
                                          [target](std::shared_ptr<Engine::Mesh> mesh) {
                                              if (Engine::MeshRenderer* r = target.get(); r && mesh)
                                                  r->setMesh(std::move(mesh));
                                          });
}

// ---- BattleHelpLinePosition -------------------------------------------------------------

void BattleHelpLinePosition::deserialize(const nlohmann::json& fields)
{
    Component::deserialize(fields);
    AlignX = fields.value("AlignX", AlignX);
    AlignY = fields.value("AlignY", AlignY);
}

void BattleHelpLinePosition::update()
{
    const Engine::Transform* align = AlignTransform.get();
    if (!align)
        return;
    // Starts from the object's own position, so z and any axis not selected stay unchanged.
    Engine::Vector3 at = transform().position();
    const Engine::Vector3 to = align->position();
    if (AlignX)
        at.x = to.x;
    if (AlignY)
        at.y = to.y;
    transform().setPosition(at);
}

// ---- BattlePlayerLocalSkillCoolDown -----------------------------------------------------

float BattlePlayerLocalSkillCoolDown::Fill(const UnitHero* hero) noexcept
{
    const SkillData* skill = hero && !hero->bKilled() ? hero->m_currentSkill : nullptr;
    if (!skill)
        return 0.0F;
    const float total = static_cast<float>(skill->TotalTime());
    // The fill shrinks as the skill's time runs: 2 of 8 gives 0.75. A total of zero returns 0 and
    // avoids the division.
    return total > 0.0F ? 1.0F - static_cast<float>(skill->fixAccumilatedTime()) / total : 0.0F;
}

void BattlePlayerLocalSkillCoolDown::start() { m_imgCooldown = gameObject().getComponent<Engine::Image>(); }

void BattlePlayerLocalSkillCoolDown::update()
{
    Engine::Image* image = m_imgCooldown.get();
    if (!image)
        return;
    const Player* local = GameData::g_troopManager->LocalPlayer;
    // Written on each update even without a local player or hero, so an old fill drops to 0
    // instead of lingering.
    image->setFillAmount(Fill(local ? local->m_hero.get() : nullptr));
}

// ---- BattleTdStageText --------------------------------------------------------------------

void BattleTdStageText::start()
{
    // The cast gives null for another kind of map and for no map at all. The choice is made once,
    // so g_map has to be set before start runs; nothing in this class activates the object again.
    auto map = std::dynamic_pointer_cast<const MapMultipleTD>(GameData::g_map);
    if (!map) {
        gameObject().setActive(false);
        return;
    }
    // Held weakly so that the label does not keep the map alive; once the map is gone, the text
    // stays at its last value.
    m_map = map;
    m_text = gameObject().getComponent<Engine::MeshText>();
}

void BattleTdStageText::update()
{
    const std::shared_ptr<const MapMultipleTD> map = m_map.lock();
    if (Engine::MeshText* text = m_text.get(); map && text)
        text->setText(map->GetStageText());
}

} // namespace HotFix_Common

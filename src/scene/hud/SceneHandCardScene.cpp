/*
 * Gives the card logic its access to the battle scene: ground picking, the cancel area, the range
 * preview, the placement line, input, sound and tips. The preview's object, projector, material
 * and parked flag are static, so all cards share a single preview. It is taken from the pool with
 * TakeRangePreview, sized and moved during a drag, and given back by ParkRangePreview. GroundHit
 * leaves its point in posPoint, from which MoveRangePreview takes the ground height. Where a scene
 * part is absent, the methods skip their step or return a neutral value.
 */
#include "scene/hud/SceneHandCardScene.h"

#include "scene/cards/PlaceCardLineView.h"
#include "scene/hud/BattleCardDragCancelRange.h"
#include "scene/hud/SceneLocalPlayerView.h"
#include "scene/pool/LoadPreloadRes.h"
#include "scene/text/FloatTextUtils.h"
#include "scene/unit/UnitControllerBase.h"

#include "battle/model/unit/BattleUnitObject.h"
#include "battle/view/BattleViews.h"
#include "battle/view/UnitController.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/effects/DecalProjector.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Texture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "services/assets/ABManager.h"
#include "services/assets/SimpleLoader.h"
#include "services/media/AudioManager.h"
#include "services/media/SkeletonAnimUtils.h"
#include "services/util/EngineTools.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace HotFix_Common {

namespace {

// IsPointerOverCardList counts UI hits only on this layer.
constexpr int kCardListLayer = 13;
constexpr float kDecalLift = 0.02F; // world units above the ground
const std::string kRangePreview = "AttackDistance";

Engine::Runtime* Current() { return Engine::Runtime::current(); }

} // namespace

std::optional<Engine::Vector3> SceneHandCardScene::GroundHit(Engine::Vector2 screen)
{
    Engine::Runtime* runtime = Current();
    const Engine::Camera* camera = runtime ? runtime->rendering().mainCamera() : nullptr;
    if (!camera) {
        // A miss clears the stored point as well, so MoveRangePreview does not work with the
        // ground of an earlier position.
        posPoint.reset();
        return std::nullopt;
    }
    const Engine::Ray ray = camera->screenPointToRay(screen.x, screen.y);
    // The ray has no length limit; the mask restricts it to ground colliders, so units and other
    // objects in between do not catch it.
    const auto hit =
        runtime->physics().Raycast(ray.origin, ray.direction, std::numeric_limits<float>::infinity(), kGroundMask);
    if (hit)
        posPoint = hit->point;
    else
        posPoint.reset();
    return posPoint;
}

Engine::Vector2 SceneHandCardScene::MousePosition() const
{
    Engine::Runtime* runtime = Current();
    return runtime ? Engine::Vector2{runtime->input().mouseX(), runtime->input().mouseY()} : Engine::Vector2{};
}

void SceneHandCardScene::ShowCancelArea()
{
    if (BattleCardDragCancelRange* area = BattleCardDragCancelRange::getInstance())
        area->Show();
}

void SceneHandCardScene::HideCancelArea()
{
    if (BattleCardDragCancelRange* area = BattleCardDragCancelRange::getInstance())
        area->Hide();
}

bool SceneHandCardScene::CancelAreaContains(Engine::Vector2 screen)
{
    BattleCardDragCancelRange* area = BattleCardDragCancelRange::getInstance();
    // Without a cancel area no point counts as inside it.
    return area && area->CheckPointInRange(screen);
}

// The arrived callback runs only once the preview is there and the card still lives. Without a
// pool, or when the card is gone, it is never called, so a caller must not wait on it.
void SceneHandCardScene::TakeRangePreview(std::function<void()> arrived)
{
    LoadPreloadRes* pool = LoadPreloadRes::getInstance();
    if (!pool) {
        EngineTools::LogError("SceneHandCardScene: no battle object pool: the drag shows no range preview");
        return;
    }
    // The callback captures a handle to the card's object and not this, because the scene object
    // may be destroyed before the pool delivers.
    const Engine::Handle<Engine::GameObject> card = m_card;
    pool->GetCachedSceneObject(
        ABManager::TemplateBattle, kRangePreview, [card, arrived = std::move(arrived)](Engine::GameObject& object) {
            s_goAttackDistance = &object;
            s_parked = false;
            object.setActive(true);
            object.transform().setLocalRotation(Engine::Quaternion::euler(90.0F, 0.0F, 0.0F));
            Engine::DecalProjector* projector = object.getComponent<Engine::DecalProjector>();
            // The projector may sit on the preview itself or on one of its direct children; the
            // first one found is used, and deeper levels are not searched.
            if (!projector)
                for (std::size_t i = 0; !projector && i < object.childCount(); ++i)
                    projector = object.child(i)->getComponent<Engine::DecalProjector>();
            s_projectorAttackDistance = projector;
            // The generated ring only fills in for a projector that brings no texture of its own.
            if (projector && !projector->texture)
                projector->texture = Ring();
            if (!card.alive()) {
                // The card went while the preview loaded: it goes back at once.
                if (LoadPreloadRes* p = LoadPreloadRes::getInstance()) {
                    // Marked as parked before it goes back, so a later ParkRangePreview does not
                    // return the same object twice.
                    s_parked = true;
                    p->CacheSceneObject(ABManager::TemplateBattle, kRangePreview, &object, nullptr);
                }
                return;
            }
            if (arrived)
                arrived();
        });
}

// Asks only whether the object exists; a parked preview still counts while its object lives.
bool SceneHandCardScene::HasRangePreview() const { return s_goAttackDistance.alive(); }

void SceneHandCardScene::SetRangePreview(float size, bool decal)
{
    Engine::DecalProjector* projector = s_projectorAttackDistance.get();
    if (!projector)
        return;
    projector->size = {size, size};
    // The last range material loaded supplies the colour, so a preview taken again starts with
    // that tint and does not wait for the next load.
    if (s_materialAttackDistance)
        projector->color = s_materialAttackDistance->color();
    // Disabling the projector hides only the decal; the preview object stays active, so its
    // placement line can still be used.
    projector->setEnabled(decal);
}

void SceneHandCardScene::MoveRangePreview(Engine::Vector3 at)
{
    Engine::GameObject* preview = s_goAttackDistance.get();
    if (!preview)
        return;
    // The offset is ground height minus preview height plus the lift: ground at 1.5 and preview at
    // 2.0 give -0.48. Without a ground hit, height 0 is assumed.
    preview->transform().setPosition(at);
    // The decal falls onto the ground under the preview, as a projector's would.
    if (Engine::DecalProjector* projector = s_projectorAttackDistance.get())
        projector->heightOffset = (posPoint ? posPoint->y : 0.0F) - at.y + kDecalLift;
}

void SceneHandCardScene::RangePreviewInRange(bool inRange)
{
    Engine::GameObject* card = m_card.get();
    if (!card)
        return;
    // The load is tied to the card's object, but its callback touches only static state, so it
    // needs no pointer to this scene.
    SimpleLoader::LoadAsync<Engine::Material>(
        ABManager::Materials, inRange ? "AttackDistanceBlue" : "AttackDistanceRed",
        Engine::Handle<Engine::Object>(card),
        [](std::shared_ptr<Engine::Material> material) {
            if (!material)
                return;
            s_materialAttackDistance = material;
            // The range material's colour tints the decal.
            if (s_goAttackDistance.alive())
                if (Engine::DecalProjector* projector = s_projectorAttackDistance.get())
                    projector->color = material->color();
        },
        "Res/");
}

void SceneHandCardScene::ParkRangePreview()
{
    Engine::GameObject* preview = s_goAttackDistance.get();
    LoadPreloadRes* pool = LoadPreloadRes::getInstance();
    // A second call, or one before a preview was taken, does nothing. Without a pool it returns
    // before the flag is set, so a later call can still park the preview.
    if (!preview || s_parked || !pool)
        return;
    s_parked = true;
    // The start is cleared so that the pooled preview does not keep referring to the last hero's
    // transform.
    if (PlaceCardLineView* line = Line())
        line->m_start = nullptr;
    pool->CacheSceneObject(ABManager::TemplateBattle, kRangePreview, preview, nullptr);
}

// Looks on the preview and then on its direct children at every call, as the preview can be a
// different object after it was taken anew.
PlaceCardLineView* SceneHandCardScene::Line()
{
    Engine::GameObject* preview = s_goAttackDistance.get();
    if (!preview)
        return nullptr;
    if (auto* line = preview->getComponent<PlaceCardLineView>())
        return line;
    for (std::size_t i = 0; i < preview->childCount(); ++i)
        if (auto* line = preview->child(i)->getComponent<PlaceCardLineView>())
            return line;
    return nullptr;
}

void SceneHandCardScene::PlacementLine(const BattleUnitObject* hero, Engine::Vector3 end)
{
    PlaceCardLineView* line = Line();
    if (!line)
        return;
    Engine::GameObject* from = hero ? hero->sceneObject() : nullptr;
    // Without a hero, or with one that has no scene object, the line is switched off and its old
    // start stays unused; the end is updated either way.
    line->setEnabled(from != nullptr);
    if (from)
        line->m_start = &from->transform();
    line->m_end = end;
}

void SceneHandCardScene::PreviewUnit(BattleUnitObject& unit, bool visible, Engine::Color colour)
{
    // The cast gives null both for a unit without a controller and for a controller of another
    // kind; either way nothing is drawn or tinted.
    auto* view = dynamic_cast<UnitControllerBase*>(unit.m_viewController);
    if (!view || !view->View())
        return;
    view->View()->setActive(visible);
    view->SetColor(colour);
}

void SceneHandCardScene::MovePreviewUnit(BattleUnitObject& unit, Engine::Vector3 at)
{
    // Moves only the scene object; no position in the unit's own model is written here.
    if (Engine::GameObject* object = unit.sceneObject())
        object->transform().setPosition(at);
}

bool SceneHandCardScene::JoystickDragging() const
{
    // A local player view of another type has no joystick to ask, and the answer is then false.
    const auto* local = dynamic_cast<const SceneLocalPlayerView*>(&BattleViews::LocalPlayer());
    const Engine::Joystick* stick = local ? local->Joystick() : nullptr;
    return stick && stick->isDragging();
}

std::int32_t SceneHandCardScene::TouchCount() const
{
    Engine::Runtime* runtime = Current();
    return runtime ? runtime->input().touchCount() : 0;
}

bool SceneHandCardScene::MouseReleased() const
{
    Engine::Runtime* runtime = Current();
    return runtime && runtime->input().getMouseButtonUp();
}

bool SceneHandCardScene::IsPointerOverCardList(Engine::Vector2 screen) const
{
    Engine::Runtime* runtime = Current();
    const Engine::EventSystem* events = runtime ? runtime->currentEventSystem() : nullptr;
    if (!events)
        return false;
    // Every hit under the pointer is examined, not just the topmost, so the card list is
    // recognised even when another element lies over it.
    for (const Engine::RaycastResult& hit : events->raycastAll(screen))
        if (hit.isUi && hit.object && hit.object->layer() == kCardListLayer)
            return true;
    return false;
}

void SceneHandCardScene::PlaySound(std::string_view name)
{
    if (AudioManager* audio = AudioManager::Am.get())
        audio->PlaySound(std::string(name));
}

void SceneHandCardScene::ShowImageTips(std::string_view name) { FloatTextUtils::ShowImageTips(std::string(name)); }

std::shared_ptr<const Engine::Texture> SceneHandCardScene::Ring()
{
    // A soft disc with a brighter rim at kRingRadius of the decal's half size.
    static const std::shared_ptr<const Engine::Texture> ring = [] {
        constexpr int side = 128;
        auto texture = std::make_shared<Engine::Texture>("AttackDistanceRing", side, side);
        std::vector<Engine::Color32> pixels(static_cast<std::size_t>(side) * side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // Measures from the pixel's centre and maps the 128 columns to -1..1: column 0
                // gives -0.992 and column 127 gives 0.992, so the disc is symmetric.
                const float dx = (static_cast<float>(x) + 0.5F) / (side / 2.0F) - 1.0F;
                const float dy = (static_cast<float>(y) + 0.5F) / (side / 2.0F) - 1.0F;
                const float r = std::sqrt(dx * dx + dy * dy) / kRingRadius;
                float a = 0.0F;
                // Opacity is 0.25 up to r = 0.9, rises to 1 at the rim (0.625 at 0.95), then falls
                // to 0 at 1.04 (0.5 at 1.02), which softens the outer edge.
                if (r <= 1.0F)
                    a = 0.25F + 0.75F * std::clamp((r - 0.9F) / 0.1F, 0.0F, 1.0F);
                else if (r < 1.04F)
                    a = 1.0F - (r - 1.0F) / 0.04F;
                // Pixels are white and differ only in alpha, so the projector's colour alone
                // decides the tint. An opacity of 0.25 is stored as 64.
                pixels[static_cast<std::size_t>(y) * side + x] = {255, 255, 255,
                                                                  static_cast<std::uint8_t>(std::lround(a * 255.0F))};
            }
        texture->setPixels(std::move(pixels));
        return texture;
    }();
    return ring;
}

} // namespace HotFix_Common

/*
 * Draws a unit as a tinted square with a health bar, built from plain sprites without loading a
 * template. Bind must come first: it creates both objects and fills the handles that the other
 * methods test before use. Each UpdateRenderPosition then places the marker between two logic
 * positions, sorts it by depth and refreshes the bar. The unit is held weakly, so the marker does
 * not keep it alive.
 */
#include "scene/unit/MarkerUnitView.h"

#include "scene/detail/SceneLayers.h"
#include "scene/detail/ZOrderUtils.h"

#include "battle/core/GameData.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "lockstep/CardType.h"

#include <algorithm>

namespace HotFix_Common {

namespace {

// A white square of `size` world units.
std::shared_ptr<Engine::Sprite> Square(float size)
{
    std::shared_ptr<Engine::Sprite> sprite = Engine::Sprite::Create(Engine::Texture::White());
    // Pixels per unit is the texture's width divided by the wanted size: 4 pixels at size 2 give 2
    // pixels per unit, hence 2 units across. The size must not be zero.
    sprite->pixelsPerUnit = sprite->rect.width / size;
    return sprite;
}

// Markers tilt as the battle camera does, so they face it.
const Engine::Quaternion kFacing = Engine::Quaternion::euler(50.0F, 0.0F, 0.0F);

} // namespace

ColorSide MarkerUnitView::SideOf(bool localTroop, std::int32_t troopId, bool replay) noexcept
{
    // A replay ignores localTroop and goes by the troop id; Bind passes 0 for a unit without a
    // troop, which gives red.
    if (replay)
        return troopId == 1 ? ColorSide::Blue : ColorSide::Red;
    return localTroop ? ColorSide::Blue : ColorSide::Red;
}

void MarkerUnitView::Bind(BattleUnitObject& unit)
{
    m_unit = unit.weak_from_this();
    const Troop* troop = unit.m_player ? unit.m_player->m_troop : nullptr;
    m_side = SideOf(troop && troop->HasLocal(), troop ? troop->troopId() : 0, GameData::g_bReplayMode);
    // Width 1 gives 1.6; width 0.1 gives 0.16 and is raised to 0.3; width 2 gives 3.2 and is cut
    // to 2.5.
    float size =
        unit.m_unitBase ? std::clamp(static_cast<float>(unit.m_unitBase->m_unitWidth) * 1.6F, 0.3F, 2.5F) : 0.5F;
    const CardType type = unit.type();
    if (type == CardType::Hero)
        size = std::max(size, 0.7F);
    Engine::Runtime& runtime = gameObject().runtime();
    Engine::GameObject* body = runtime.createObject("marker", &transform());
    body->setLayer(kBattleViewLayer);
    body->transform().setLocalRotation(kFacing);
    body->transform().setLocalPosition({0.0F, size * 0.5F, 0.0F});
    auto* square = body->addComponent<Engine::SpriteRenderer>();
    square->setSprite(Square(size));
    const bool blue = m_side == ColorSide::Blue;
    const bool building = type == CardType::Building || type == CardType::Crystal || type == CardType::Tower ||
        type == CardType::ArsenalTower;
    Engine::Color colour = blue ? Engine::Color{0.2F, 0.45F, 1.0F, 1.0F} : Engine::Color{0.95F, 0.25F, 0.2F, 1.0F};
    // The colour steps build on each other, so their order counts: buildings darken the side
    // colour, treasure replaces it altogether, and magic changes only the alpha.
    if (building)
        colour = blue ? Engine::Color{0.1F, 0.25F, 0.7F, 1.0F} : Engine::Color{0.65F, 0.12F, 0.1F, 1.0F};
    if (type == CardType::Treasure)
        colour = {0.95F, 0.8F, 0.2F, 1.0F};
    if (type == CardType::Magic)
        colour.a = 0.5F;
    square->setColor(colour);
    m_body = square;

    m_fBarWidth = std::max(size, 0.5F);
    Engine::GameObject* bar = runtime.createObject("hpbar", &transform());
    bar->setLayer(kBattleViewLayer);
    bar->transform().setLocalRotation(kFacing);
    bar->transform().setLocalPosition({0.0F, size + 0.25F, 0.0F});
    auto* fill = bar->addComponent<Engine::SpriteRenderer>();
    // A sprite one unit wide lets the local scale serve directly as the bar's size, which
    // UpdateBar relies on.
    fill->setSprite(Square(1.0F));
    fill->setColor({0.25F, 0.9F, 0.3F, 1.0F});
    bar->transform().setLocalScale({m_fBarWidth, 0.08F, 1.0F});
    m_bar = fill;
    m_barObject = bar;
    if (type == CardType::Magic)
        bar->setActive(false);
    // Places the marker at once, so it does not stand at its parent's origin until the first
    // render update.
    transform().setPosition(unit.logicPosition().ToVector3<Engine::Vector3>());
}

// Nothing is taken from the view object; the flag alone makes CheckViewAnimationIsNull report a
// loaded view.
void MarkerUnitView::InitView(Engine::GameObject&) { m_bViewLoaded = true; }

std::optional<Engine::Vector3> MarkerUnitView::ViewPosition() const { return transform().position(); }

std::optional<Engine::Vector3> MarkerUnitView::HitPoint() const
{
    return transform().position() + Engine::Vector3{0.0F, 0.5F, 0.0F};
}

bool MarkerUnitView::IsUnitInRender() const
{
    const Engine::SpriteRenderer* body = m_body.get();
    return body && body->isVisible();
}

void MarkerUnitView::UpdateBar(const BattleUnitObject& unit)
{
    Engine::GameObject* bar = m_barObject.get();
    // Also guards the division below against an original health of zero.
    if (!bar || unit.m_fixOrignalHp <= LockStep::Fix64::Zero)
        return;
    const float ratio =
        std::clamp(static_cast<float>(unit.m_fixHp) / static_cast<float>(unit.m_fixOrignalHp), 0.0F, 1.0F);
    // The scale is written only on a change. The initial -1 lies outside 0 to 1, so the first
    // update always writes.
    if (ratio == m_fLastRatio)
        return;
    m_fLastRatio = ratio;
    // With a width of 1.6, 30 of 120 health gives a ratio of 0.25 and a bar 0.4 wide.
    bar->transform().setLocalScale({m_fBarWidth * ratio, 0.08F, 1.0F});
}

void MarkerUnitView::UpdateRenderPosition(const BattleUnitObject& unit, RenderFraction interpolation)
{
    const Engine::Vector3 from = unit.LastPosition().ToVector3<Engine::Vector3>();
    const Engine::Vector3 to = unit.logicPosition().ToVector3<Engine::Vector3>();
    // From x 2 to x 4, a fraction of 0.25 gives 2.5; a fraction above 1 stops at 4 instead of
    // running ahead of the logic.
    const float t = std::clamp(interpolation, 0.0F, 1.0F);
    const Engine::Vector3 at = from + (to - from) * t;
    transform().setPosition(at);
    if (Engine::SpriteRenderer* body = m_body.get())
        body->setSortingOrder(ZOrderUtils::GetOrder(at.z));
    // One step above the marker's own square, so the bar is drawn over it at equal depth.
    if (Engine::SpriteRenderer* bar = m_bar.get())
        bar->setSortingOrder(ZOrderUtils::GetOrder(at.z) + 1);
    UpdateBar(unit);
}

void MarkerUnitView::OnDie()
{
    if (Engine::SpriteRenderer* body = m_body.get())
        body->setColor({0.3F, 0.3F, 0.3F, 0.6F});
    if (Engine::GameObject* bar = m_barObject.get())
        bar->setActive(false);
}

void MarkerUnitView::OnRemoveAfterDieView() { gameObject().destroy(); }

void MarkerUnitView::RemoveView() { gameObject().destroy(); }

// Markers are not reused: caching destroys the object just as removal does.
void MarkerUnitView::CacheInPool() { gameObject().destroy(); }

void MarkerUnitView::SetCameraFollow()
{
    const std::shared_ptr<BattleUnitObject> unit = m_unit.lock();
    // FollowPlayer is empty until a scene sets it, and calling an empty std::function throws.
    if (unit && unit->m_player && FollowPlayer)
        FollowPlayer(unit->m_player);
}

} // namespace HotFix_Common

/*
 * Draws the beam in update from state that the setters leave behind: Maker and Target store weak
 * references, and Bind collects the line, particle systems and hit effect once. Each update first
 * applies the stored tiling, then checks maker, target and reach in that order, and hides the
 * object at the first failure. Only a beam that passes gets its end point, hit effect, particle
 * speeds and the tiling lengths for the next update.
 */
#include "scene/effect/LaserBeamEffect.h"

#include "scene/detail/ZOrderUtils.h"
#include "scene/effect/EffectParts.h"

#include "battle/model/unit/BattleUnitObject.h"
#include "battle/view/UnitController.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/effects/LineRenderer.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Material.h"

namespace HotFix_Common {

namespace {

// Every particle system of `root`'s tree (root included), depth first.
void ForSystems(Engine::GameObject& root, const std::function<void(Engine::ParticleSystem&)>& f)
{
    for (Engine::ParticleSystem* ps : root.getComponents<Engine::ParticleSystem>())
        f(*ps);
    for (std::size_t i = 0; i < root.childCount(); ++i)
        ForSystems(*root.child(i), f);
}

// A unit that no shared_ptr owns gives an empty reference, which update later treats as a unit
// that is gone.
std::weak_ptr<BattleUnitObject> Weak(BattleUnitObject* unit)
{
    return unit ? unit->weak_from_this() : std::weak_ptr<BattleUnitObject>();
}

} // namespace

void LaserBeamEffect::deserialize(const nlohmann::json& fields)
{
    HitOffset = fields.value("HitOffset", HitOffset);
    MainTextureLength = fields.value("MainTextureLength", MainTextureLength);
    NoiseTextureLength = fields.value("NoiseTextureLength", NoiseTextureLength);
    speed = fields.value("speed", speed);
    maxDistance = fields.value("maxDistance", maxDistance);
    AttackDistance = fields.value("AttackDistance", AttackDistance);
    if (const auto it = fields.find("HitEffect"); it != fields.end() && it->is_string())
        m_hitEffectPath = it->get<std::string>();
    m_circlePaths = ReadPartPaths(fields, "Circles");
}

void LaserBeamEffect::start() { Bind(); }

// Runs from start or from DisablePrepare, whichever comes first; the flag makes the second call do
// nothing.
void LaserBeamEffect::Bind()
{
    if (m_bBound)
        return;
    m_bBound = true;
    Laser = gameObject().getComponent<Engine::LineRenderer>();
    if (Engine::LineRenderer* line = Laser.get()) {
        if (line->positionCount() < 2)
            line->setPositionCount(2);
        // The beam's tiling needs a shader that reads "_MainTex_ST"; the
        // template's line may come without a material.
        if (!line->material())
            line->setMaterial(std::make_shared<Engine::Material>(kShader));
    }
    // Takes in the whole tree, so a hit effect or circle below this object is also in Effects and
    // is played and stopped with the rest.
    Effects.clear();
    ForSystems(gameObject(), [this](Engine::ParticleSystem& ps) { Effects.emplace_back(&ps); });
    // A hit effect or circles set from code before binding win over the template's paths. A
    // missing hit effect is passed over silently, while missing circles are logged by BindParts.
    if (!HitEffect.get() && !m_hitEffectPath.empty())
        if (Engine::Transform* hit = transform().find(m_hitEffectPath))
            HitEffect = &hit->gameObject();
    if (Circles.empty())
        Circles = BindParts<Engine::ParticleSystem>(*this, m_circlePaths);
}

void LaserBeamEffect::Maker(BattleUnitObject* maker)
{
    m_maker = Weak(maker);
    // The flag tells "never had a maker" from "the maker is gone", which the weak reference alone
    // cannot: the first skips the attack check, the second hides the beam.
    m_bHasMaker = maker != nullptr;
}

void LaserBeamEffect::Target(BattleUnitObject* target)
{
    m_target = Weak(target);
    m_bHasTarget = target != nullptr;
    if (!target) {
        gameObject().setActive(false);
        return;
    }
    gameObject().setActive(true);
    // The circles stand still until update knows the beam's length and sets their speed from it.
    for (const auto& circle : Circles)
        if (Engine::ParticleSystem* ps = circle.get())
            ps->main.startSpeed = Engine::MinMaxCurve(0.0F);
}

void LaserBeamEffect::DisablePrepare()
{
    // May be called before start, when Laser and Effects would still be empty and nothing would be
    // switched off.
    Bind();
    if (Engine::LineRenderer* line = Laser.get())
        line->setEnabled(false);
    // From here on update returns right after the tiling, so it neither moves the line nor
    // restarts the effects stopped below.
    UpdateSaver = true;
    for (const auto& effect : Effects)
        if (Engine::ParticleSystem* ps = effect.get(); ps && ps->isPlaying())
            ps->stop();
}

void LaserBeamEffect::HideBeam() { gameObject().setActive(false); }

void LaserBeamEffect::update()
{
    Engine::LineRenderer* line = Laser.get();
    // The tiling of the lengths of the previous frame.
    if (line) {
        // Comes before the freeze check, so a frozen beam keeps its tiling. The first update uses
        // the initial 1, 1, 1, 1.
        Engine::Material& material = line->instanceMaterial();
        material.properties().setTextureScale("_MainTex", Length[0], Length[1]);
        material.properties().setTextureScale("_Noise", Length[2], Length[3]);
    }
    if (!line || UpdateSaver)
        return;
    const Engine::Vector3 from = transform().position();
    if (line->positionCount() < 2)
        line->setPositionCount(2);
    line->setPosition(0, from);
    if (m_bHasMaker) {
        // A maker that is gone can attack no more.
        const BattleUnitObject* maker = Maker();
        if (!maker || !maker->CanAttack()) {
            HideBeam();
            return;
        }
    }
    if (m_bHasTarget) {
        const BattleUnitObject* target = Target();
        if (!target || target->bKilled()) {
            HideBeam();
            return;
        }
        // Without a controller or a hit point the beam keeps aiming at the last hitPoint.
        if (target->m_viewController)
            if (const std::optional<Engine::Vector3> hit = target->m_viewController->HitPoint()) {
                hitPoint = *hit;
                gameObject().setActive(true);
                if (Engine::Transform* parent = transform().parent())
                    parent->lookAt(hitPoint);
            }
    }
    // The position is read again because turning the parent can move this object if it sits away
    // from the parent's origin.
    const float d = (hitPoint - transform().position()).magnitude();
    // A distance equal to AttackDistance still counts as within reach.
    if (d > AttackDistance) {
        HideBeam();
        return;
    }
    line->setPosition(1, hitPoint);
    if (Engine::GameObject* hit = HitEffect.get()) {
        hit->transform().setPosition(hitPoint + Engine::Vector3{0.0F, HitOffset, 0.0F});
        hit->transform().setRotation(Engine::Quaternion::identity());
        // The offset changes only y, so the order follows the depth of the hit point, not that of
        // the beam's origin.
        const std::int32_t order = ZOrderUtils::GetOrder(hit->transform().position().z);
        ForSystems(*hit, [order](Engine::ParticleSystem& ps) { ps.setSortingOrder(order); });
    }
    // Systems that have run out are started again for as long as the beam shows.
    for (const auto& effect : Effects)
        if (Engine::ParticleSystem* ps = effect.get(); ps && !ps->isPlaying())
            ps->play();
    // The speed grows with the beam: d 5, maxDistance 10 and speed 4 give 2. Nothing caps it, so a
    // d of 20 gives 8. The test avoids a division by zero.
    for (const auto& circle : Circles)
        if (Engine::ParticleSystem* ps = circle.get())
            ps->main.startSpeed = Engine::MinMaxCurve(maxDistance != 0.0F ? d / maxDistance * speed : 0.0F);
    // Only the x repeats follow the length; y stays as set. A beam of 5 units with
    // MainTextureLength 2 repeats 10 times, from the next update on.
    Length[0] = MainTextureLength * d;
    Length[2] = NoiseTextureLength * d;
    // The line is switched on here at most once; LaserSaver then keeps update from enabling it
    // again after something else disabled it.
    if (!line->enabled() && !LaserSaver) {
        LaserSaver = true;
        line->setEnabled(true);
    }
}

} // namespace HotFix_Common

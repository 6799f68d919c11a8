#pragma once
// sim-float: view values (the mover speed, offsets and scales of the picture)
// The view of one bullet (scene component "BulletController" on the root of
// a pooled bullet view; made by SceneBulletViewManager): the root named
// after the skin, its child "view", and under that the instance of the
// bullet's template with its ProjectileMover. The model binds it to a
// bullet, starts it, ends and removes it; it is shown one rendered frame
// after its start and free again when it ends. It reads the bullet and its
// units and writes nothing of them. Main thread.

#include "battle/view/BulletController.h"
#include "battle/view/IUnitIsLocal.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

#include <memory>

namespace Engine {
class ParticleSystem;
}

namespace HotFix_Common {

class BulletObject;
class PoolLoader;
class ProjectileMover;

class SceneBulletController final : public Engine::Component, public BulletController, public IUnitIsLocal {
public:
    // ---- BulletController ---------------------------------------------------------
    // Places the root at the maker: x by the maker's facing times the skin's
    // x offset times its scale, y from the maker's scene object plus the
    // skin's y offset times its scale; turned toward the target's logic point
    // (the maker's flash point moved onto the root), or along the bullet's
    // direction, level.
    void Bind(BulletObject& bullet) override;
    // In use; the picture's particles play, the root shows one frame later;
    // the mover flies to the target's hit point (ends at once without a
    // mover or when the bullet cannot be shown).
    void BulletStart() override;
    // The hit effect at `unit`'s hit point when it is on screen, then hidden
    // and free.
    void OnEnd(BattleUnitObject* unit) override;
    void Remove() override;
    void SetMoverSpeed(float speed) override { m_fMoverSpeed = speed; }
    void UpdateRenderPosition(RenderFraction interpolation) override;
    [[nodiscard]] Engine::GameObject* SceneObject() const override;
    void DestroySceneObject() override;
    // ---- IUnitIsLocal ---------------------------------------------------------------
    // The bullet's maker belongs to team 1.
    [[nodiscard]] bool IsLocal() override;

    // The object of the first BulletHitViewCache below the root, or none.
    [[nodiscard]] Engine::GameObject* getHitView() const;
    [[nodiscard]] bool Free() const noexcept { return m_bFree; }
    [[nodiscard]] std::shared_ptr<BulletObject> Bullet() const { return m_bulletObject.lock(); }
    [[nodiscard]] ProjectileMover* Mover() const noexcept { return m_mover.get(); }
    [[nodiscard]] float MoverSpeed() const noexcept { return m_fMoverSpeed; }

    std::weak_ptr<BulletObject> m_bulletObject;
    Engine::Handle<Engine::GameObject> projectileParticle; // the template instance
    Engine::Handle<ProjectileMover> m_mover;
    float m_fMoverSpeed = -1.0F; // replaces the mover's speed when above 0
    bool m_bFree = true;
    Engine::RoutineHandle m_showCorutine;
    std::shared_ptr<PoolLoader> loader; // the pool's, for the mover's flash and hit

protected:
    void update() override;
    void onDestroy() override;

private:
    static Engine::Routine ShowLater(Engine::Handle<SceneBulletController> self);
    // The first particle system of the instance, or none.
    [[nodiscard]] Engine::ParticleSystem* ProjectileSystem();

    // The instance's first particle system, looked up once per instance and
    // again only while there is none or it went, instead of every frame.
    Engine::Handle<Engine::GameObject> m_systemOf;
    Engine::Handle<Engine::ParticleSystem> m_system;
};

} // namespace HotFix_Common

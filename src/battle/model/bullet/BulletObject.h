#pragma once
// A single bullet: flies in a straight line toward the spot where its target
// unit stood when it was fired and, once its flight time is over, lands on
// that unit wherever it is then (the hurt object, a hit split, the node's
// children). Owned by the firing node's bullet cache, listed while flying in
// BulletFactory::g_listBullets. Logic thread only. Its view (a
// BulletController from the registered pool) only shows it: the bullet aims
// and hits on logic positions, and the view's hit point places the view alone.

#include "battle/model/bullet/BulletSkin.h"
#include "battle/model/skill/HurtObject.h"
#include "battle/model/skill/TargetObject.h"
#include "battle/model/unit/BaseObject.h"
#include "battle/view/RenderFraction.h"

#include "engine/Vector3.h"
#include "lockstep/Fix64.h"
#include "lockstep/FixVector3.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace HotFix_Common {

class BattleUnitObject;
class BulletController;
class SkillTargetData;

class BulletObject : public BaseObject, public std::enable_shared_from_this<BulletObject> {
public:
    BulletObject() = default;
    virtual ~BulletObject() = default;
    BulletObject(const BulletObject&) = delete;
    BulletObject& operator=(const BulletObject&) = delete;

    // Starts from the maker's logic position (or `startPosition`) at the
    // target unit, carrying `hurtObject` (its target and maker set here). A
    // view is asked for only when the maker or the target is rendered.
    void Create(SkillTargetData& skillTargetData, BattleUnitObject* maker, const TargetObject& target,
                LockStep::Fix64 speed, const HurtObject& hurtObject);
    void Create(SkillTargetData& skillTargetData, BattleUnitObject* maker, LockStep::FixVector3 startPosition,
                const TargetObject& target, LockStep::Fix64 speed, const HurtObject& hurtObject);

    // One flight step: position += direction x speed x dt.
    virtual void Move(LockStep::Fix64 dt);
    // One tick: lands on the first tick that starts with the flight time
    // reached, else moves and counts the time.
    virtual void OnLogic(LockStep::Fix64 dt);
    // Landing: the hit split (once, unless split itself), the hurt object,
    // the node's children; then the view ends at the target and the bullet
    // is finished.
    virtual void OnEnd(BattleUnitObject* target);
    // The view may play: a single bullet's target unit has a view with a hit
    // point; always for a line bullet.
    [[nodiscard]] virtual bool CanShowAnimation() const;
    // Where the view flies to: the hit point of the target unit's view, or
    // none. Read by the view only.
    [[nodiscard]] virtual std::optional<Engine::Vector3> GetMoveTarget() const;
    // The view follows the render interpolation; the battle does not call it.
    void updateRenderPosition(RenderFraction interpolation) override;
    // Finished, its view handed back to the pool and forgotten (the node that
    // fired it is destroyed).
    void Clear();
    // Destroys the bound view's scene object and forgets the view (the
    // battle's bullets are cleared).
    void DestroyView();

    [[nodiscard]] BattleUnitObject* Maker() const noexcept { return m_maker; }
    [[nodiscard]] const TargetObject& Target() const noexcept { return m_target; }
    [[nodiscard]] LockStep::FixVector3 TargetPosition() const noexcept { return m_targetPosition; }
    [[nodiscard]] const BulletSkin* Skin() const noexcept { return m_bulletSkin; }
    [[nodiscard]] LockStep::FixVector3 Direction() const noexcept { return m_fixDirection; }
    [[nodiscard]] LockStep::Fix64 TotalTime() const noexcept { return m_fixTotalTime; }
    [[nodiscard]] LockStep::Fix64 FlyTime() const noexcept { return m_fixActuallyFlyTime; }
    [[nodiscard]] LockStep::FixVector3 LogicPosition() const noexcept { return m_fixv3LogicPosition; }
    [[nodiscard]] const std::optional<HurtObject>& GetHurtObject() const noexcept { return m_hurtObject; }
    [[nodiscard]] bool Splited() const noexcept { return m_bSplited; }
    void Splited(bool value) noexcept { m_bSplited = value; }
    [[nodiscard]] BulletController* Controller() const noexcept { return m_bulletController; }

protected:
    // Asks the registered pool for a view of the skin's name. A view that
    // arrives for this flight while it still flies is bound and started (a
    // line bullet's view with its own mover stopped, its scene object taken
    // as the bullet's); any other goes back to the pool.
    void RequestView(bool lineView);
    // A new flight: finished no more, the last flight's view forgotten.
    void Restart();
    // The view, when bound, ends at `unit` and is forgotten.
    void EndView(BattleUnitObject* unit);

    SkillTargetData* m_skillTargetData = nullptr;
    BattleUnitObject* m_maker = nullptr;
    TargetObject m_target;
    LockStep::FixVector3 m_targetPosition;
    const BulletSkin* m_bulletSkin = nullptr; // the node's skin
    LockStep::Fix64 m_fixSpeed;               // world units per s
    std::optional<HurtObject> m_hurtObject;   // none for the hero's shot without target
    LockStep::FixVector3 m_fixDirection;
    LockStep::Fix64 m_fixTotalTime;       // s
    LockStep::Fix64 m_fixActuallyFlyTime; // s
    bool m_bSplited = false;
    BulletController* m_bulletController = nullptr; // the pool's; none when headless
    std::uint32_t m_nFlight = 0;                    // counts the starts, so a late view finds its flight
};

} // namespace HotFix_Common

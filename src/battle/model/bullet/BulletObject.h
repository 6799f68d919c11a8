#pragma once
// A single bullet: flies in a straight line toward the spot where its target
// unit stood when it was fired and, once its flight time is over, lands on
// that unit wherever it is then (the hurt object, a hit split, the node's
// children). Owned by the firing node's bullet cache, listed while flying in
// BulletFactory::g_listBullets. Logic thread only; the view only shows it.

#include "battle/model/bullet/BulletSkin.h"
#include "battle/model/skill/HurtObject.h"
#include "battle/model/skill/TargetObject.h"

#include "lockstep/Fix64.h"
#include "lockstep/FixVector3.h"

#include <memory>
#include <optional>

namespace HotFix_Common {

class BattleUnitObject;
class SkillTargetData;

class BulletObject : public std::enable_shared_from_this<BulletObject> {
public:
    BulletObject() = default;
    virtual ~BulletObject() = default;
    BulletObject(const BulletObject&) = delete;
    BulletObject& operator=(const BulletObject&) = delete;

    // Starts from the maker's logic position (or `startPosition`) at the
    // target unit, carrying `hurtObject` (its target and maker set here).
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
    // the node's children; then finished.
    virtual void OnEnd(BattleUnitObject* target);
    // Finished, for the node's cache to reuse.
    void Clear() noexcept { m_bKilled = true; }
    // Destroys the bullet's view, when it has one.
    virtual void DestroyView() {}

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

    bool m_bKilled = false; // finished

protected:
    SkillTargetData* m_skillTargetData = nullptr;
    BattleUnitObject* m_maker = nullptr;
    TargetObject m_target;
    LockStep::FixVector3 m_fixv3LogicPosition;
    LockStep::FixVector3 m_targetPosition;
    const BulletSkin* m_bulletSkin = nullptr; // the node's own copy
    LockStep::Fix64 m_fixSpeed;               // world units per s
    std::optional<HurtObject> m_hurtObject;   // none for the hero's shot without target
    LockStep::FixVector3 m_fixDirection;
    LockStep::Fix64 m_fixTotalTime;       // s
    LockStep::Fix64 m_fixActuallyFlyTime; // s
    bool m_bSplited = false;
};

} // namespace HotFix_Common

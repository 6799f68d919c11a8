#pragma once
// The bullets of the battle: one static list, advanced once per logic frame.
// The battle globals make the one instance (its constructor does nothing else).

#include "lockstep/Fix64.h"

#include <memory>
#include <vector>

namespace HotFix_Common {

class BattleUnitObject;
class BulletObject;
class HurtObject;
class SkillTargetData;
class TargetObject;

class BulletFactory {
public:
    BulletFactory() = default;

    // Every bullet's OnLogic in list order (bullets appended during the pass are
    // reached in the same pass), then the killed ones removed from the back.
    void updateLogic(LockStep::Fix64 dt);
    // Destroys every bullet's view and empties the list.
    void Clear();
    // Fires the node's bullets from `maker` at each target of `list`, each
    // with a copy of `hurtObject` (BulletFactorySkills.cpp). On arrival a
    // bullet starts its hurt object on its target, runs the node's children
    // for that target and is killed.
    static void CreateBullet(SkillTargetData& skillTarget, BattleUnitObject* maker,
                             const std::vector<TargetObject>& list, const HurtObject& hurtObject);

    static std::vector<std::unique_ptr<BulletObject>> g_listBullets;
};

} // namespace HotFix_Common

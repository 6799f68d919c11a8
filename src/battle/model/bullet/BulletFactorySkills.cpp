// The bullets of skill-target nodes, in the least form the skill executor
// needs: one bullet per target, from the maker toward the target at the
// node's bullet speed, arriving when the target is within one step. The
// bullets of the battle model (skins, splits, line bullets, the cache)
// replace it.

#include "battle/model/bullet/BulletFactory.h"
#include "battle/model/bullet/BulletObject.h"
#include "battle/model/skill/HurtObject.h"
#include "battle/model/skill/SkillTargetBase.h"
#include "battle/model/skill/SkillTargetData.h"
#include "battle/model/skill/TargetObject.h"
#include "battle/model/unit/BattleUnitObject.h"

namespace HotFix_Common {

using LockStep::Fix64;
using LockStep::FixVector3;

namespace {

class SkillBullet : public BulletObject {
public:
    SkillBullet(SkillTargetData& node, FixVector3 from, TargetObject target, HurtObject hurt)
        : m_node(node), m_position(from), m_target(target), m_hurt(std::move(hurt))
    {}

    void OnLogic(Fix64 dt) override
    {
        if (m_bKilled)
            return;
        // A unit that moves is followed; a unit that is gone leaves its last point.
        if (m_target.m_target)
            m_aim = m_target.m_target->m_fixv3LogicPosition;
        const Fix64 step = m_node.skillTargetBase().stBulletSpeed() * dt;
        const FixVector3 toAim = m_aim - m_position;
        if (FixVector3::Magnitude(toAim) > step) {
            m_position += toAim.GetNormalized() * step;
            return;
        }
        m_position = m_aim;
        m_bKilled = true;
        m_hurt.start(m_target);
        m_node.DoChildAction(&m_target, m_node);
    }

private:
    SkillTargetData& m_node;
    FixVector3 m_position;
    TargetObject m_target;
    HurtObject m_hurt;
    FixVector3 m_aim = m_target.m_target ? m_target.m_target->m_fixv3LogicPosition : m_target.m_targetPosition;
};

} // namespace

void BulletFactory::CreateBullet(SkillTargetData& skillTarget, BattleUnitObject* maker,
                                 const std::vector<TargetObject>& list, const HurtObject& hurtObject)
{
    if (!maker)
        return;
    for (const TargetObject& target : list)
        g_listBullets.push_back(
            std::make_unique<SkillBullet>(skillTarget, maker->m_fixv3LogicPosition, target, hurtObject));
}

} // namespace HotFix_Common

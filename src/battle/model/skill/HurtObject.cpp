// sim-float: skill time for the view controller, hit-skin render scale, scatter radii from the table ratio, 0.707 diagonal, view arguments
#include "battle/model/skill/HurtObject.h"

#include "battle/core/GameData.h"
#include "battle/detail/BlockPool.h"
#include "battle/detail/LogOnce.h"
#include "battle/model/player/Player.h"
#include "battle/model/skill/HitSkin.h"
#include "battle/model/skill/SkillTargetBase.h"
#include "battle/model/skill/SkillTargetData.h"
#include "battle/model/skill/TargetObject.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitCreateParams.h"
#include "battle/view/UnitController.h"

#include "services/util/EngineTools.h"

namespace HotFix_Common {

using LockStep::Fix64;
using LockStep::FixVector3;

HurtObject::HurtObject() = default;

std::span<const HitEffect> HurtObject::listEffect() const noexcept
{
    if (!m_listEffect)
        return {};
    return *m_listEffect;
}

void HurtObject::AddEffect(const HitEffect& effect)
{
    if (!m_listEffect)
        m_listEffect =
            std::allocate_shared<detail::PoolList<HitEffect>>(detail::PoolAllocator<detail::PoolList<HitEffect>>());
    m_listEffect->push_back(effect);
}

HurtObject HurtObject::Copy(const HurtObject& other)
{
    HurtObject h;
    h.m_fixDamage = other.m_fixDamage;
    h.m_maker = other.m_maker;
    h.m_target = other.m_target;
    h.m_skillTarget = other.m_skillTarget;
    h.m_hurtType = other.m_hurtType;
    h.m_listEffect = other.m_listEffect;
    h.m_strAudio = other.m_strAudio;
    return h;
}

void HurtObject::start(const TargetObject& targetObject)
{
    m_target = targetObject.m_target;
    start();
}

void HurtObject::start()
{
    if (!m_skillTarget)
        return;
    SkillTargetData& node = *m_skillTarget;
    const SkillTargetBase& row = node.skillTargetBase();
    if (m_fixDamage != Fix64::Zero && m_target && !m_target->m_bKilled) {
        if (row.catalog() == SkillTargetCatalog::Buff)
            m_target->addBuff(node);
        m_target->doHurt(*this);
    }
    // Shown whatever the damage; a hit that reached the target's intake has
    // been shown there as well, so its sound and scale change come twice.
    ShowHurtAnimation();

    const bool hasMakes = [&] {
        for (const MakeUnitBase& make : row.stMakeUnits())
            if (make.UnitId() != 0)
                return true;
        return false;
    }();
    const bool splashes = m_nExplode > Fix64::Zero;
    if (!splashes && !hasMakes)
        return;
    // The splash needs the maker's team and the units need its player.
    if (!m_target || !m_maker || !m_maker->m_player || !m_maker->m_player->m_troop) {
        const std::string line = "HurtObject: a hit of skill " + std::to_string(row.ID()) + " node " +
            std::to_string(row.stTargetId()) + (m_target ? " without a maker" : " without a target") +
            " skips its splash and its units";
        detail::LogOnce::Warning(line, line);
        return;
    }

    if (splashes) {
        const FixVector3 p = m_target->m_fixv3LogicPosition;
        // Snapshots: a hit may kill a unit whose death makes units, which
        // joins them to the lists walked here; units made meanwhile are not hit.
        const auto players = GameData::g_troopManager->getEnemyPlayer(*m_maker->m_player->m_troop, true);
        for (Player* player : players) {
            std::vector<BattleUnitObject*> units;
            units.reserve(player->m_listUnits.size());
            for (const auto& u : player->m_listUnits)
                units.push_back(u.get());
            for (BattleUnitObject* unit : units) {
                if (!unit->canBeAttacked())
                    continue;
                const std::int32_t race = unit->m_unitBase ? unit->m_unitBase->m_unitRace : 0;
                const std::int32_t armor = unit->m_unitBase ? unit->m_unitBase->m_unitArmor : 0;
                if (!node.checkRace(race) || !node.checkTargetArmor(armor))
                    continue;
                // Centre distance: the unit's width does not count. The first
                // target is among these when still attackable and takes the
                // hit a second time: a rule of the battle, kept as it is.
                if (FixVector3::Distance(unit->m_fixv3LogicPosition, p) > m_nExplode)
                    continue;
                HurtObject copy = Copy(*this);
                unit->doHurt(copy);
            }
        }
    }

    // Only rows that carry a unit id make units.
    for (const MakeUnitBase& make : row.stMakeUnits()) {
        if (make.UnitId() == 0)
            continue;
        UnitCreateParams ucp(make.UnitId(), CardType::None);
        ucp.position = m_target->m_fixv3LogicPosition;
        ucp.maker = m_maker;
        m_maker->m_player->createUnit(ucp, make.Amount(), m_maker->getMakeUnitEffects(), nullptr, 0);
    }
}

void HurtObject::ShowHurtAnimation()
{
    if (!m_target || !m_target->m_viewController || !m_skillTarget)
        return;
    UnitController& view = *m_target->m_viewController;
    if (view.CheckViewAnimationIsNull())
        return;
    const SkillTargetBase& row = m_skillTarget->skillTargetBase();
    if (row.stHitAudio() && !row.stHitAudio()->empty())
        view.PlaySound(*row.stHitAudio());
    for (const HitSkin& skin : row.HitSkinList()) {
        if (!(skin.Scale() > 0.0f))
            continue;
        m_target->m_fScale *= skin.Scale();
        view.SetLocalScale(m_target->m_fScale);
        view.UpdateSliderPosition(0.0f);
    }
}

void HurtObject::RemoveDebuff()
{
    if (m_bCanRemoveDebuff && m_target)
        m_target->RemoveDebuff();
}

std::string HurtObject::ToString() const
{
    std::string s = "damage: " + m_fixDamage.ToString();
    if (m_maker)
        s += ", maker: " + m_maker->m_strUniqueId;
    if (m_target)
        s += ", target: " + m_target->m_strUniqueId;
    if (m_skillTarget)
        s += ", skill: " + std::to_string(m_skillTarget->skillTargetBase().ID());
    s += ", hurtType: " + std::to_string(m_hurtType) + ", Explode: " + m_nExplode.ToString();
    s += ", listEffect: ";
    for (const HitEffect& e : listEffect())
        s += std::to_string(e.id()) + "[" + e.value().ToString() + "],";
    return s;
}

} // namespace HotFix_Common

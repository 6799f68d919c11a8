/*
 * Runs a cast spell as a unit that acts only through its skills. The first logic frame starts the
 * cool-downs; after that each frame either advances the running skill or tries the normal attack.
 * Death is decided when a skill completes, and killSelf settles the pairing before the base class
 * ends the unit.
 */
#include "battle/model/unit/UnitMagic.h"

#include "battle/model/ai/AIAgainstCard.h"
#include "battle/model/ai/AIEnums.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/skill/SkillData.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/view/UnitController.h"

namespace HotFix_Common {

using LockStep::Fix64;

UnitMagic::UnitMagic(const UnitCreateParams& ucp, Player* player, std::shared_ptr<const UnitBase> row,
                     std::shared_ptr<const CardLevelEffect> effect, std::shared_ptr<const CardLevel> cardLevel)
    : BattleUnitObject(ucp, player, std::move(row), std::move(effect), std::move(cardLevel))
{
    m_type = CardType::Magic;
    m_beAttacked = false;
}

void UnitMagic::killSelf()
{
    // A spell already killed returns here, so its pairing is not handed on twice.
    if (m_bKilled)
        return;
    // A countered spell that hands its pairing on passes it to a unit it hit.
    if (AIAgainstCard* pairing = AgainstCardData())
        if (m_unitBase && m_unitBase->m_cardBase &&
            (m_unitBase->m_cardBase->m_nAISort & AIMask::CardSortHandsOnPairing) != 0)
            pairing->MoveAgainstToNextUnit();
    BattleUnitObject::killSelf();
}

void UnitMagic::onCreate()
{
    m_movable = false;
    m_beAttacked = false;
    m_type = CardType::Magic;
    OnInited();
    createFromTemplate("unit");
}

void UnitMagic::onEnterBattle()
{
    if (m_bInBattle)
        return;
    StartSkillCoolDowns();
    m_bInBattle = true;
}

void UnitMagic::OnLogic(Fix64 dt)
{
    onEnterBattle();
    if (m_currentSkill) {
        if (!m_currentSkill->Completed())
            m_currentSkill->updateLogic(dt);
        // Tested again because the update above may have completed the skill in this very frame; a
        // spell that survives then goes on to Attack without losing a frame.
        if (!m_currentSkill->Completed())
            return;
        m_currentSkill = nullptr;
        if (m_unitBase && m_unitBase->m_unitLiveDuration == 0) {
            killSelf();
            return;
        }
        checkIsDead();
        if (m_bKilled)
            return;
    }
    Attack(false);
}

void UnitMagic::checkIsDead()
{
    // A base duration of 0 sets no limit, and a spell exactly at its limit still lives.
    if (m_fixBaseDuration > Fix64::Zero && m_fixActuallyDuration > m_fixBaseDuration)
        killSelf();
}

void UnitMagic::onDie()
{
    if (m_viewController)
        m_viewController->OnDie();
}

} // namespace HotFix_Common

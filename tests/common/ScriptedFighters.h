#pragma once
// The scripted rule of battle of the seeded skill fights: every living unit
// without a running skill casts the first skill it may release; a unit that
// cast nothing and has no living enemy within `reach` walks one frame at one
// unit per second toward the nearest enemy in vision, else across the map
// (team 1 toward +x). Units in creation order, teams and players in order.

#include "battle/core/GameData.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "lockstep/Fix64.h"
#include "lockstep/FixVector3.h"

namespace TestCommon {

enum class FighterStep {
    Assign,    // the logic position written directly
    SetLogical // through SetLogicPosition, so that halos are tested again
};

inline void StepScriptedFighters(LockStep::Fix64 reach, FighterStep how)
{
    using HotFix_Common::BattleUnitObject;
    using HotFix_Common::GameData;
    using LockStep::FixVector3;
    for (const auto& troop : GameData::g_troopManager->m_listTroops)
        for (const auto& player : troop->m_listPlayer)
            for (std::size_t i = 0; i < player->m_listUnits.size(); ++i) {
                BattleUnitObject& u = *player->m_listUnits[i];
                if (u.m_bKilled || u.m_currentSkill || u.m_listSkills.empty())
                    continue;
                bool cast = false;
                for (const auto& skill : u.m_listSkills)
                    if (u.checkSkillCanRelease(*skill)) {
                        u.doSkill(*skill, nullptr, nullptr);
                        cast = true;
                        break;
                    }
                const BattleUnitObject* aim = u.m_toNearstInVision.m_target;
                if (cast ||
                    (aim && !aim->m_bKilled &&
                     FixVector3::Distance(aim->m_fixv3LogicPosition, u.m_fixv3LogicPosition) <= reach))
                    continue;
                const FixVector3 dir = aim ? (aim->m_fixv3LogicPosition - u.m_fixv3LogicPosition).GetNormalized()
                                           : FixVector3(troop->m_troopId == 1 ? 1 : -1, 0, 0);
                const FixVector3 next = u.m_fixv3LogicPosition + dir * GameData::g_fixFrameLen;
                if (how == FighterStep::SetLogical)
                    u.SetLogicPosition(next, false);
                else
                    u.m_fixv3LogicPosition = next;
            }
}

} // namespace TestCommon

#include "battle/loop/BattleWorld.h"

#include "battle/core/GameData.h"
#include "battle/detail/LogOnce.h"
#include "battle/model/bullet/BulletFactory.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/modes/ai/AIOperator.h"
#include "battle/view/BattleViews.h"

#include "NetPacket.pb.h"

namespace HotFix_Common {

namespace {

// The one team manager and bullet factory of the run. The pointers to them are
// constant-initialised, so no static initialiser can see them unset.
TroopManager g_troopManagerInstance;
BulletFactory g_bulletFactoryInstance;

} // namespace

TroopManager* const GameData::g_troopManager = &g_troopManagerInstance;
BulletFactory* const GameData::g_bulletFactory = &g_bulletFactoryInstance;

void GameData::ClearTeams() { g_troopManager->ClearTroopList(); }

void ResetBattle(Packet::RoomType room)
{
    detail::LogOnce::EndBattle();
    GameData::Clear();
    GameData::g_troopManager->Clear();
    GameData::g_bulletFactory->Clear();
    // Its records point at units of the battle that ends here.
    AIExcludeUnitsManager::Clear();
    GameData::g_bBattleEnd.store(false);
    GameData::g_bReplayMode = false;
    GameData::g_bPause = false;
    GameData::g_GameType.store(room);
    GameData::g_uGameLogicFrame = 1;
    GameData::g_fixGameLogicTime = LockStep::Fix64::FromRaw(0);
    // Last: the clears above empty the scene's pools through its views.
    BattleViews::Clear();
}

} // namespace HotFix_Common

/*
 * Sets up an adventure battle that differs from the base map only in its asset bundle, position
 * set and card-draw flags.
 */
#include "battle/modes/maps/MapAdventureEnergyFastRecovery.h"

#include "battle/core/MapInfo.h"

#include "services/assets/ABManager.h"

namespace HotFix_Common {

MapAdventureEnergyFastRecovery::MapAdventureEnergyFastRecovery(const MapInfo& info, UDPManager* net)
    : MapObject(info, net)
{
    m_strAbName = ABManager::BattleMapAdv;
    m_strPositionPath = "Positions5";
    m_bShowDrawCard = true;
    m_bCanDrawCard = true;
}

} // namespace HotFix_Common

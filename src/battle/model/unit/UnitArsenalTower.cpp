#include "battle/model/unit/UnitArsenalTower.h"

#include "battle/model/player/Player.h"

namespace HotFix_Common {

void UnitArsenalTower::AcceptCard(Player* maker, const UnitCreateParams& ucp,
                                  std::shared_ptr<const CardLevelEffect> effect,
                                  std::shared_ptr<const CardLevel> cardLevel)
{
    if (m_acceptedParams)
        return;
    UnitCreateParams kept = ucp;
    kept.hpRatio = LockStep::Fix64::One;
    kept.BaseDuration = LockStep::Fix64(18);
    kept.VisionDistance = m_fixVisionDistance;
    m_acceptedParams = kept;
    m_acceptedEffect = std::move(effect);
    m_acceptedLevel = std::move(cardLevel);
    SetPlayer(maker, false, false);
}

} // namespace HotFix_Common

#include "battle/net/NetErrorViewRequest.h"

#include "battle/detail/BattleHost.h"

#include "services/config/NotificationConfig.h"

namespace HotFix_Common {

void NetErrorViewRequest::Show()
{
    bool load = false;
    {
        std::lock_guard lock(_lock);
        if (!bIsOn.load() && !detail::HasMediator(NotificationConfig::BattleNetworkErrorMediator_NAME)) {
            bIsOn.store(true);
            load = true;
        }
    }
    // Outside the lock: loading reaches into the engine, and no lock is held
    // while calling out.
    if (load)
        detail::LoadSceneAdditiveAsync("BattleNetworkErrorScene");
}

void NetErrorViewRequest::Hide()
{
    std::lock_guard lock(_lock);
    bIsOn.store(false);
}

} // namespace HotFix_Common

/*
 * Polls the asset manager every frame and turns its byte counts into a scroll bar size, hiding the
 * object once nothing is left to wait for.
 */
#include "shell/widgets/PreloadBattleProgress.h"

#include "engine/GameObject.h"
#include "engine/ui/Scrollbar.h"
#include "services/assets/ABManager.h"

float PreloadBattleProgress::SizeFor(std::int64_t downloaded, std::int64_t total) noexcept
{
    // Avoids dividing by zero. Otherwise 50 of 200 bytes gives 0.25, and the result is not
    // clamped.
    if (total == 0)
        return 1.0f;
    return static_cast<float>(downloaded) / static_cast<float>(total);
}

void PreloadBattleProgress::start()
{
    sbPreloadBattleProgress = gameObject().getComponent<Engine::Scrollbar>();
    lTotalBytes = ABManager::getInstance()->getPreloadBattleBytes();
}

void PreloadBattleProgress::update()
{
    const ABManager* manager = ABManager::getInstance();
    // Tested before the ratio, so a finished preload shows a full bar whatever the byte counts
    // say.
    if (manager->isBattleInitSuccessed() || lTotalBytes == 0) {
        gameObject().setActive(false);
        if (sbPreloadBattleProgress)
            sbPreloadBattleProgress->setSize(1.0f);
        return;
    }
    if (sbPreloadBattleProgress)
        sbPreloadBattleProgress->setSize(
            SizeFor(manager->getDownloadBattleBytes() + manager->getPreloadDownloadBytes(), lTotalBytes));
}

/*
 * Asks the SDK manager for the platform id once, at start, and deactivates its own object on a
 * match.
 */
#include "shell/widgets/VisibleForPlatform.h"

#include "engine/GameObject.h"
#include "services/sdk/SDKBase.h"
#include "services/sdk/SDKManager.h"

void VisibleForPlatform::start()
{
    const SDKManager* sdk = SDKManager::Instance();
    if (sdk && sdk->GetPlatformId() == SDKBase::Platform::Google)
        gameObject().setActive(false);
}

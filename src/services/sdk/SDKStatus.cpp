#include "services/sdk/SDKStatus.h"

#include "services/sdk/SDKBase.h"
#include "services/sdk/SDKManager.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"

void SDKStatus::update()
{
    const SDKManager* manager = SDKManager::Instance();
    if (manager == nullptr)
        return;
    if (!text)
        text = gameObject().getComponent<Engine::Text>();
    if (!text)
        return;
    const SDKBase* sdk = manager->sdk();
    text->setText(sdk != nullptr ? sdk->platformStatus : std::string());
}

#include "services/sdk/SDKTransport.h"

#include "services/sdk/SDKManager.h"
#include "services/util/MainThreadQueue.h"

void DesktopSDKTransport::Call(std::string_view method, const std::vector<std::string>& /*args*/)
{
    if (method != "SDKInit")
        return;
    MainThreadQueue::bindToCurrentRuntime();
    MainThreadQueue::post([] {
        if (SDKManager* manager = SDKManager::Instance())
            manager->SendMessage("OnSDKInit", "None");
    });
}

std::string DesktopSDKTransport::CallText(std::string_view method)
{
    return method == "GetSystemLocale" ? std::string("zh-cn") : std::string("{}");
}

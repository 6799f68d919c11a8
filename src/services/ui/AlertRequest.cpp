#include "services/ui/AlertRequest.h"

#include "services/config/NotificationConfig.h"
#include "services/ui/UiRequestLoader.h"

#include "engine/Runtime.h"
#include "mvc/Facade.h"

namespace {
constexpr const char* kAlertScene = "AlertScene";
} // namespace

AlertRequest& AlertRequest::Instance()
{
    // Made once under the language's lock for local statics.
    static AlertRequest s_instance;
    return s_instance;
}

void AlertRequest::show(ButtonType btnType, callBack okCallback, std::string alertText, std::string btnOkTextUrl,
                        std::string btnOkUrl, bool closeWindow)
{
    AlertBtnType = btnType;
    OkCallback = std::move(okCallback);
    CancelCallback = nullptr;
    AlertText = std::move(alertText);
    BtnOkTextUrl = std::move(btnOkTextUrl);
    BtnOkUrl = std::move(btnOkUrl);
    BtnCloseTextUrl.clear();
    BtnCloseUrl.clear();
    CloseWindow = closeWindow;
    open();
}

void AlertRequest::show(ButtonType btnType, callBack okCallback, callBack cancelCallback, std::string alertText,
                        std::string btnOkTextUrl, std::string btnOkUrl, std::string btnCloseTextUrl,
                        std::string btnCloseUrl, bool closeWindow)
{
    AlertBtnType = btnType;
    OkCallback = std::move(okCallback);
    CancelCallback = std::move(cancelCallback);
    AlertText = std::move(alertText);
    BtnOkTextUrl = std::move(btnOkTextUrl);
    BtnOkUrl = std::move(btnOkUrl);
    BtnCloseTextUrl = std::move(btnCloseTextUrl);
    BtnCloseUrl = std::move(btnCloseUrl);
    CloseWindow = closeWindow;
    open();
}

void AlertRequest::open()
{
    // The open screen reads the new fields itself.
    if (Mvc::Facade::getInstance().hasMediator(NotificationConfig::AlertMediator_NAME))
        return;
    Engine::Runtime* runtime = Engine::Runtime::current();
    const std::uint64_t run = runtime ? runtime->runId() : 0;
    // A scene on its way will read the fields when its mediator registers:
    // loading it again would stack a second alert screen.
    if (run != 0 && m_loadingRun == run)
        return;
    // A scene still loaded without its mediator has no screen that could read
    // the request (it went, or never came): it gives way to a fresh one.
    if (run != 0 && runtime->scenes().sceneByName(kAlertScene) && runtime->scenes().sceneCount() > 1)
        runtime->scenes().unloadSceneAsync(kAlertScene);
    m_loadingRun = run;
    UiRequestLoader::loadSceneAdditive(kAlertScene, [run](bool) {
        if (Instance().m_loadingRun == run)
            Instance().m_loadingRun = 0;
    });
}

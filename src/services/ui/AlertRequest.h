#pragma once
// The alert that any part of the client may raise. show stores the request
// in the public fields, which the hot-fix alert screen reads; it opens the
// additive scene "AlertScene" unless the alert mediator is registered (the
// screen is open) or the scene is on its way (two quick alerts load it once).
// A scene still loaded without the mediator is unloaded and loaded afresh:
// no screen there can read the request. Main thread, but for the first
// Instance() which any thread may make.

#include <cstdint>
#include <functional>
#include <string>

class AlertRequest {
public:
    using callBack = std::function<void()>;
    enum class ButtonType { OkAndCancel = 0, Ok = 1 };

    [[nodiscard]] static AlertRequest& Instance();

    callBack OkCallback;
    callBack CancelCallback;
    std::string AlertText;
    ButtonType AlertBtnType = ButtonType::OkAndCancel;
    std::string BtnOkTextUrl;
    std::string BtnOkUrl;
    std::string BtnCloseTextUrl;
    std::string BtnCloseUrl;
    bool CloseWindow = true;

    // Alert without cancel callback: the cancel callback is reset to none and
    // the close texts to empty.
    void show(ButtonType btnType, callBack okCallback, std::string alertText, std::string btnOkTextUrl,
              std::string btnOkUrl, bool closeWindow);
    void show(ButtonType btnType, callBack okCallback, callBack cancelCallback, std::string alertText,
              std::string btnOkTextUrl, std::string btnOkUrl, std::string btnCloseTextUrl, std::string btnCloseUrl,
              bool closeWindow);

private:
    AlertRequest() = default;
    void open();

    std::uint64_t m_loadingRun = 0; // the engine run whose "AlertScene" load is on its way, 0 for none
};

#pragma once
// The channel to the native store SDK: one call is a method name with text
// arguments, and a call may return text. The native side answers later by
// sending SDKManager a message (a method name and one text, see
// SDKManager::SendMessage) on the main thread. A failing call throws
// std::runtime_error; SDKForAndroid catches and logs it. Main thread only.

#include <string>
#include <string_view>
#include <vector>

class SDKTransport {
public:
    virtual ~SDKTransport() = default;
    virtual void Call(std::string_view method, const std::vector<std::string>& args) = 0;
    [[nodiscard]] virtual std::string CallText(std::string_view method) = 0;
};

// The desktop build's channel, where no native SDK exists: "SDKInit" is
// answered in the next frame with OnSDKInit("None") (the platform stays
// None), "GetSystemLocale" with "zh-cn", the other text calls with "{}";
// every other call does nothing.
class DesktopSDKTransport final : public SDKTransport {
public:
    void Call(std::string_view method, const std::vector<std::string>& args) override;
    [[nodiscard]] std::string CallText(std::string_view method) override;
};

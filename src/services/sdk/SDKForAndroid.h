#pragma once
// The SDK object of this build: every operation but Share goes to the native
// SDK through an SDKTransport, with the arguments the native side expects
// (texts unchanged, or JSON object texts with members in a fixed order).
// Operations that need a logged-in platform do nothing while the platform is
// None. A failing call is logged as a warning (method name only: arguments
// may hold tokens); a call with a text result then returns "{}". Owned by
// SDKManager; main thread only.

#include "services/sdk/SDKBase.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class SDKTransport;

class SDKForAndroid final : public SDKBase {
public:
    // The account-deletion token; by default the settings' "deletetoken".
    using TokenSource = std::function<std::string()>;

    explicit SDKForAndroid(std::shared_ptr<SDKTransport> transport, TokenSource deleteToken = {});

    void Init() override;
    void Login(const std::string& data) override;
    void LoginSuccessed(const std::string& data) override;
    void Logout() override;
    void Quit() override;
    void OpenBBS() override;
    void OpenService() override;
    void OpenPrivacy() override;
    void OpenChildPrivacy() override;
    std::string LaunchAppMarket() override;
    void DeleteAccount(const std::string& uid, const std::string& nickname) override;
    void Pay(const std::string& data) override;
    void CheckOrderStatus() override;
    void CompleteOrder(const std::string& data) override;
    void LoginGame(const std::string& uid, std::int32_t level, const std::string& nickname, const std::string& serverId,
                   const std::string& serverName, const std::string& extInfo) override;
    void CreateRole(const std::string& uid, const std::string& sid, const std::string& roleId,
                    const std::string& roleName) override;
    std::string GetToken() override;
    std::string GetSystemLocale() override;
    void RestartApp() override;
    void QueryProducts(const std::string& data) override;

    [[nodiscard]] SDKTransport& transport() const noexcept { return *jo; }

private:
    void call(std::string_view method, const std::vector<std::string>& args = {});
    [[nodiscard]] std::string callText(std::string_view method);

    std::shared_ptr<SDKTransport> jo; // the native object
    TokenSource m_deleteToken;
};

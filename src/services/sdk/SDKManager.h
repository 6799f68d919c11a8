#pragma once
// The persistent component on the scene object "SDKManager": it owns the SDK
// object, forwards the client's and the hot-fix side's calls to it, and takes
// the native SDK's answers (a method name and one text, SendMessage), which
// it turns into notifications of the shared facade. It also hosts the hot-fix
// facade "HotFix_View.SDKManagerFacade" (its "OnUpdate" runs every late
// frame) and the minors' play-time rule. The first one made is the instance;
// later ones do nothing. Main thread only.
//
// Sections: set-up hooks; messages of the native SDK; operations; platform
// and user; minors' rule; data.

#include "services/sdk/SDKBase.h"
#include "services/update/InterpreterDomain.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class SDKTransport;

class SDKManager final : public Engine::Component {
public:
    // --- set-up hooks (process-wide; set before the component starts) -------
    // Makes the channel of the SDK object; empty: DesktopSDKTransport.
    using TransportFactory = std::function<std::shared_ptr<SDKTransport>()>;
    static void SetTransportFactory(TransportFactory factory);
    // Ends the application (the shell installs it); empty: logs that the
    // application would quit.
    using QuitHandler = std::function<void()>;
    static void SetQuitHandler(QuitHandler handler);
    // The device's local calendar time, read by the minors' rule and the age
    // computation; empty: the machine's local time.
    struct LocalTime {
        int year = 1970;
        int month = 1;   // 1 to 12
        int day = 1;     // 1 to 31
        int weekday = 4; // 0 Sunday to 6 Saturday
        int hour = 0;    // 0 to 23
    };
    using LocalClock = std::function<LocalTime()>;
    static void SetLocalClock(LocalClock clock);

    // The instance, or null before one exists (or after it is destroyed).
    [[nodiscard]] static SDKManager* Instance() noexcept { return _instance.get(); }
    // The SDK object; null until the component's first frame.
    [[nodiscard]] SDKBase* sdk() const noexcept { return m_sdk.get(); }
    // Replaces the SDK object (the mini-game or iOS build, tests).
    void SetSDK(std::unique_ptr<SDKBase> sdkObject) { m_sdk = std::move(sdkObject); }

    // --- messages of the native SDK ---------------------------------------------
    // Runs the message handler of that name with `arg`. False (logged) for a
    // name that is none of them.
    bool SendMessage(std::string_view method, const std::string& arg);
    // Logs, sets the platform (a name that is no platform leaves None), and
    // creates the scene object "LocaleManager" with its component.
    void OnSDKInit(const std::string& platformName);
    // `reply` is a JSON object: uid := its "UID" (empty when absent),
    // SDKLoginData := reply, and 0.01 s later "LoginMediator.PLATFORM_LOGIN_SUCCESSED".
    // Text that is not a JSON object is logged and changes nothing. Only the
    // UID is logged: the rest carries the login token.
    void OnSDKLogin(const std::string& reply);
    void OnSDKStatusChange(const std::string& status);
    void OnSDKLogout(const std::string& /*arg*/) {}
    // Quits the application.
    void OnSDKQuit(const std::string& arg);
    // Sends "SDKManagerMediator.ON_PAY" with `result` as body. Static: the
    // receipt check sends it with no instance too.
    static void OnSDKPay(const std::string& result);
    void OnSDKLunchAppMarket(const std::string& result);
    void OnSDKLoginGame(const std::string& /*arg*/) {}
    void OnSDKCreateRole(const std::string& /*arg*/) {}
    // Store details (a JSON array) into the pay list, then
    // "SDKManagerMediator.ON_QUERY_PRODUCTS" with no body; nothing without an SDK object.
    void OnSDKQueryProducts(const std::string& products);

    // --- operations (each does nothing, or returns the value named, without an SDK object)
    void SDKInit();
    void SDKLogin(const std::string& data);
    void SDKLoginSuccessed(const std::string& data);
    // Also clears SDKLoginData.
    void SDKLogout();
    void SDKQuit();
    void SDKPay(const std::string& data);
    void SDKCheckOrderStatus();
    void SDKCompleteOrder(const std::string& data);
    void SDKLoginGame(const std::string& uid, std::int32_t level, const std::string& nickname,
                      const std::string& serverId, const std::string& serverName);
    void SDKLoginGame(const std::string& uid, std::int32_t level, const std::string& nickname,
                      const std::string& serverId, const std::string& serverName, const std::string& extInfo);
    void SDKCreateRole(const std::string& uid, const std::string& sid, const std::string& roleId,
                       const std::string& roleName);
    void SDKOpenBBS();
    void SDKOpenService();
    void SDKOpenPrivacy();
    void SDKOpenChildPrivacy();
    void SDKDeleteAccount(const std::string& uid, const std::string& nickname);
    void SDKShare(const std::string& title, const std::string& desc);
    void SDKRestartApp();
    void SDKQueryProducts(const std::string& data);
    [[nodiscard]] std::string SDKGetToken();        // "{}"
    [[nodiscard]] std::string SDKGetSystemLocale(); // "zh-cn"
    [[nodiscard]] std::string LaunchAppMarket();    // "{}"

    // --- platform and user --------------------------------------------------------
    [[nodiscard]] SDKBase::Platform GetPlatformId() const noexcept;
    [[nodiscard]] std::string GetPlatformName() const;   // "None"
    [[nodiscard]] std::string GetPlatformStatus() const; // empty
    [[nodiscard]] std::string GetUID() const;            // empty
    [[nodiscard]] std::int32_t GetSigUID() const noexcept;
    [[nodiscard]] std::int32_t GetPlayerGUID() const noexcept;
    [[nodiscard]] std::int32_t GetServerID() const noexcept;
    void SetIdCard(const std::string& /*idcard*/) {}
    // "sdk is null", or the platform's enumeration name, uid, player id,
    // account id and server id joined by ", ".
    [[nodiscard]] std::string ToString() const;

    // --- minors' rule ------------------------------------------------------------------
    // For an age of 1 to 17: outside Friday to Sunday 20:00-20:59 local time,
    // raises the alert that quits the application when confirmed.
    void CheckAuthentication();
    // Whole years from `birthDay` ("YYYY-MM-DD", "YYYY/MM/DD" or "YYYYMMDD")
    // to today's local date; none (logged) for text that is no date.
    [[nodiscard]] static std::optional<int> CalculateAge(std::string_view birthDay);

    // --- data ------------------------------------------------------------------------
    std::string SDKLoginData; // the last login reply; the hot-fix side reads and writes it
    std::int32_t m_age = -1;  // player's age in years; -1 while unknown

    [[nodiscard]] const std::shared_ptr<ScriptObject>& facade() const noexcept { return m_facade; }

protected:
    void awake() override;
    void start() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    [[nodiscard]] static LocalTime localNow();
    Engine::Routine notifyLoginLater();

    static inline Engine::Handle<SDKManager> _instance;
    std::unique_ptr<SDKBase> m_sdk;
    std::shared_ptr<InterpreterDomain> m_domain; // keeps the facade's type and method alive
    std::shared_ptr<ScriptObject> m_facade;
    const InterpreterType* m_type = nullptr;
    const InterpreterMethod* methodUpdate = nullptr;
};

#pragma once
// The native store SDK as the client sees it: the platform it reports, the
// logged-in user and the ids the hot-fix side sets, and one virtual operation
// per call across the bridge. The base does nothing (or returns the value
// named); SDKForAndroid passes the calls to the native side. Owned by
// SDKManager; main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class SDKBase {
public:
    enum class Platform : std::int32_t {
        None = 0,
        Xiaomi = 1,
        Vivo = 2,
        Oppo = 3,
        Tencent = 4,
        Huawei = 5,
        Taptap = 6,
        iOS = 7,
        Honor = 8,
        WXMinigame = 9,
        Google = 10,
    };

    // The enumeration name of a defined value; empty for any other value.
    [[nodiscard]] static std::string_view PlatformEnumName(Platform platform) noexcept;
    // The value of an exact member name, or of decimal digits naming a
    // defined value ("10"); none for anything else ("google", "11", "-1", " 5").
    [[nodiscard]] static std::optional<Platform> ParsePlatform(std::string_view text) noexcept;

    SDKBase();
    virtual ~SDKBase() = default;
    SDKBase(const SDKBase&) = delete;
    SDKBase& operator=(const SDKBase&) = delete;

    // --- calls across the bridge -------------------------------------------
    virtual void Init() {}
    virtual void Login(const std::string& /*data*/) {}
    virtual void LoginSuccessed(const std::string& /*data*/) {}
    virtual void Logout() {}
    virtual void Quit() {}
    virtual void OpenBBS() {}
    virtual void OpenService() {}
    virtual void OpenPrivacy() {}
    virtual void OpenChildPrivacy() {}
    virtual std::string LaunchAppMarket() { return "{}"; }
    virtual void DeleteAccount(const std::string& /*uid*/, const std::string& /*nickname*/) {}
    virtual void Pay(const std::string& /*data*/) {}
    virtual void CheckOrderStatus() {}
    virtual void CompleteOrder(const std::string& /*data*/) {}
    virtual void LoginGame(const std::string& /*uid*/, std::int32_t /*level*/, const std::string& /*nickname*/,
                           const std::string& /*serverId*/, const std::string& /*serverName*/,
                           const std::string& /*extInfo*/)
    {}
    virtual void CreateRole(const std::string& /*uid*/, const std::string& /*sid*/, const std::string& /*roleId*/,
                            const std::string& /*roleName*/)
    {}
    virtual std::string GetToken() { return "{}"; }
    virtual std::string GetSystemLocale() { return "zh-cn"; }
    virtual void Share(const std::string& /*title*/, const std::string& /*desc*/) {}
    virtual void RestartApp() {}
    virtual void QueryProducts(const std::string& /*data*/) {}

    // --- platform and user ---------------------------------------------------
    // Empty text changes nothing. Otherwise the platform becomes None, then
    // the value of `platformIdStr` when it names a defined one (ParsePlatform),
    // with `platformIdStr` as the platform name; a text naming none leaves
    // None and the previous name.
    void SetPlatformId(std::string_view platformIdStr);
    [[nodiscard]] Platform GetPlatformId() const noexcept { return platformId; }
    [[nodiscard]] const std::string& GetPlatformName() const noexcept { return platformName; }
    [[nodiscard]] const std::string& GetUid() const noexcept { return uid; }
    void SetUid(std::string value) { uid = std::move(value); }
    // The platform has reported itself (anything but None).
    [[nodiscard]] bool CheckIsInitSDK() const noexcept { return platformId != Platform::None; }
    // True when every character is a decimal digit (empty text included).
    [[nodiscard]] static bool IsNumber(std::string_view value) noexcept;

    [[nodiscard]] std::int32_t SigUID() const noexcept { return m_sigUID; }
    [[nodiscard]] std::int32_t PlayerGUID() const noexcept { return m_playerGUID; }
    [[nodiscard]] std::int32_t ServerID() const noexcept { return m_serverID; }

    Platform platformId = Platform::None;
    std::string platformName;
    std::string platformStatus;    // last status line of the native SDK
    std::string uid;               // platform user id; empty when logged out
    std::int32_t m_sigUID = 0;     // account id of the receipt check; set by the hot-fix side
    std::int32_t m_playerGUID = 0; // set by the hot-fix side
    std::int32_t m_serverID = 0;   // realm id; set by the hot-fix side
};

#include "services/sdk/SDKManager.h"

#include "services/config/ConfigDataUtils.h"
#include "services/config/NotificationConfig.h"
#include "services/locale/LocaleManager.h"
#include "services/sdk/SDKForAndroid.h"
#include "services/sdk/SDKTransport.h"
#include "services/ui/AlertRequest.h"
#include "services/util/EngineTools.h"

#include "engine/GameObject.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "mvc/Facade.h"

#include <array>
#include <charconv>
#include <ctime>
#include <exception>
#include <utility>

namespace {

SDKManager::TransportFactory& transportFactory()
{
    static SDKManager::TransportFactory factory;
    return factory;
}

SDKManager::QuitHandler& quitHandler()
{
    static SDKManager::QuitHandler handler;
    return handler;
}

SDKManager::LocalClock& localClock()
{
    static SDKManager::LocalClock clock;
    return clock;
}

void notify(std::string_view name, std::any body = {})
{
    Mvc::Facade::getInstance().sendNotification(std::string(name), std::move(body));
}

void quitApplication()
{
    if (quitHandler())
        quitHandler()();
    else
        EngineTools::LogWarning("SDKManager: quit requested, but no quit handler is installed");
}

constexpr std::string_view kMinorsAlert =
    "由于您是未满18周岁的未成年玩家，仅可在周五、周六、周日和法定节假日每日20时至21时进行游戏。";

} // namespace

void SDKManager::SetTransportFactory(TransportFactory factory) { transportFactory() = std::move(factory); }

void SDKManager::SetQuitHandler(QuitHandler handler) { quitHandler() = std::move(handler); }

void SDKManager::SetLocalClock(LocalClock clock) { localClock() = std::move(clock); }

// --- set-up ----------------------------------------------------------------------

void SDKManager::awake()
{
    if (_instance)
        return;
    _instance = this;
    gameObject().setName("SDKManager");
    gameObject().dontDestroyOnLoad();
    m_domain = InterpreterDomain::sharedPtr();
    if (!m_domain)
        return;
    static constexpr std::string_view kFacade = "HotFix_View.SDKManagerFacade";
    m_type = m_domain->findType(kFacade);
    if (m_type == nullptr) {
        EngineTools::LogWarning("SDKManager: hot-fix type " + std::string(kFacade) + " is not loaded");
        return;
    }
    m_facade = m_domain->instantiate(kFacade);
    methodUpdate = m_domain->getMethod(*m_type, "OnUpdate", 0);
}

void SDKManager::start()
{
    if (_instance.get() != this)
        return;
    if (!m_sdk) {
        std::shared_ptr<SDKTransport> transport =
            transportFactory() ? transportFactory()() : std::make_shared<DesktopSDKTransport>();
        m_sdk = std::make_unique<SDKForAndroid>(std::move(transport));
    }
    ConfigDataUtils::SetProductQuery([](const std::string& ids) {
        if (SDKManager* manager = SDKManager::Instance())
            manager->SDKQueryProducts(ids);
    });
    m_sdk->Init();
}

void SDKManager::lateUpdate()
{
    if (_instance.get() == this && m_facade && methodUpdate && m_domain)
        m_domain->invoke(*methodUpdate, ScriptValue(m_facade));
}

void SDKManager::onDestroy()
{
    if (_instance.get() != this)
        return;
    ConfigDataUtils::SetProductQuery({});
    _instance = nullptr;
}

// --- messages of the native SDK ----------------------------------------------------

bool SDKManager::SendMessage(std::string_view method, const std::string& arg)
{
    using Handler = void (*)(SDKManager&, const std::string&);
    static constexpr std::array<std::pair<std::string_view, Handler>, 10> kHandlers{{
        {"OnSDKInit", [](SDKManager& m, const std::string& a) { m.OnSDKInit(a); }},
        {"OnSDKLogin", [](SDKManager& m, const std::string& a) { m.OnSDKLogin(a); }},
        {"OnSDKStatusChange", [](SDKManager& m, const std::string& a) { m.OnSDKStatusChange(a); }},
        {"OnSDKLogout", [](SDKManager& m, const std::string& a) { m.OnSDKLogout(a); }},
        {"OnSDKQuit", [](SDKManager& m, const std::string& a) { m.OnSDKQuit(a); }},
        {"OnSDKPay", [](SDKManager&, const std::string& a) { SDKManager::OnSDKPay(a); }},
        {"OnSDKLunchAppMarket", [](SDKManager& m, const std::string& a) { m.OnSDKLunchAppMarket(a); }},
        {"OnSDKLoginGame", [](SDKManager& m, const std::string& a) { m.OnSDKLoginGame(a); }},
        {"OnSDKCreateRole", [](SDKManager& m, const std::string& a) { m.OnSDKCreateRole(a); }},
        {"OnSDKQueryProducts", [](SDKManager& m, const std::string& a) { m.OnSDKQueryProducts(a); }},
    }};
    for (const auto& [name, handler] : kHandlers) {
        if (name == method) {
            handler(*this, arg);
            return true;
        }
    }
    EngineTools::LogWarning("SDKManager: native SDK message " + std::string(method) + " is unknown; ignored");
    return false;
}

void SDKManager::OnSDKInit(const std::string& platformName)
{
    Engine::Log::print("OnSDKInit: " + platformName);
    if (m_sdk)
        m_sdk->SetPlatformId(platformName);
    if (Engine::Runtime* runtime = Engine::Runtime::current())
        runtime->createObject("LocaleManager")->addComponent<LocaleManager>();
}

void SDKManager::OnSDKLogin(const std::string& reply)
{
    std::string error;
    std::optional<nlohmann::json> parsed = Engine::JsonText::Parse(reply, error);
    if (!parsed || !parsed->is_object()) {
        EngineTools::LogWarning("OnSDKLogin: the login reply is not a JSON object (" +
                                (parsed ? std::string("another JSON value") : error) + "); ignored");
        return;
    }
    std::string loginUid;
    if (auto it = parsed->find("UID"); it != parsed->end())
        loginUid = it->is_string() ? it->get<std::string>() : it->dump();
    Engine::Log::error("OnSDKLogin: " + loginUid);
    if (m_sdk)
        m_sdk->SetUid(loginUid);
    SDKLoginData = reply;
    startRoutine(notifyLoginLater());
}

Engine::Routine SDKManager::notifyLoginLater()
{
    co_await Engine::WaitForSeconds{0.01f};
    notify(NotificationConfig::LoginMediator_PLATFORM_LOGIN_SUCCESSED);
}

void SDKManager::OnSDKStatusChange(const std::string& status)
{
    if (!m_sdk)
        return;
    m_sdk->platformStatus = status;
    Engine::Log::print("status: " + status);
}

void SDKManager::OnSDKQuit(const std::string& /*arg*/) { quitApplication(); }

void SDKManager::OnSDKPay(const std::string& result)
{
    EngineTools::Log("OnSDKPay: " + result);
    notify(NotificationConfig::SDKManagerMediator_ON_PAY, result);
}

void SDKManager::OnSDKLunchAppMarket(const std::string& result)
{
    notify(NotificationConfig::SDKManagerMediator_ON_LUNCH_APP_MARKET, result);
}

void SDKManager::OnSDKQueryProducts(const std::string& products)
{
    if (!m_sdk)
        return;
    ConfigDataUtils::Instance().UpdatePayList(products);
    notify(NotificationConfig::SDKManagerMediator_ON_QUERY_PRODUCTS);
}

// --- operations ---------------------------------------------------------------------

void SDKManager::SDKInit()
{
    if (m_sdk)
        m_sdk->Init();
}

void SDKManager::SDKLogin(const std::string& data)
{
    EngineTools::Log("SDKManager SDKLogin");
    if (m_sdk)
        m_sdk->Login(data);
}

void SDKManager::SDKLoginSuccessed(const std::string& data)
{
    if (m_sdk)
        m_sdk->LoginSuccessed(data);
}

void SDKManager::SDKLogout()
{
    SDKLoginData.clear();
    if (m_sdk)
        m_sdk->Logout();
}

void SDKManager::SDKQuit()
{
    if (m_sdk)
        m_sdk->Quit();
}

void SDKManager::SDKPay(const std::string& data)
{
    if (m_sdk)
        m_sdk->Pay(data);
}

void SDKManager::SDKCheckOrderStatus()
{
    if (m_sdk)
        m_sdk->CheckOrderStatus();
}

void SDKManager::SDKCompleteOrder(const std::string& data)
{
    if (m_sdk)
        m_sdk->CompleteOrder(data);
}

void SDKManager::SDKLoginGame(const std::string& uid, std::int32_t level, const std::string& nickname,
                              const std::string& serverId, const std::string& serverName)
{
    SDKLoginGame(uid, level, nickname, serverId, serverName, std::string());
}

void SDKManager::SDKLoginGame(const std::string& uid, std::int32_t level, const std::string& nickname,
                              const std::string& serverId, const std::string& serverName, const std::string& extInfo)
{
    if (m_sdk)
        m_sdk->LoginGame(uid, level, nickname, serverId, serverName, extInfo);
}

void SDKManager::SDKCreateRole(const std::string& uid, const std::string& sid, const std::string& roleId,
                               const std::string& roleName)
{
    if (m_sdk)
        m_sdk->CreateRole(uid, sid, roleId, roleName);
}

void SDKManager::SDKOpenBBS()
{
    if (m_sdk)
        m_sdk->OpenBBS();
}

void SDKManager::SDKOpenService()
{
    if (m_sdk)
        m_sdk->OpenService();
}

void SDKManager::SDKOpenPrivacy()
{
    if (m_sdk)
        m_sdk->OpenPrivacy();
}

void SDKManager::SDKOpenChildPrivacy()
{
    if (m_sdk)
        m_sdk->OpenChildPrivacy();
}

void SDKManager::SDKDeleteAccount(const std::string& uid, const std::string& nickname)
{
    if (m_sdk)
        m_sdk->DeleteAccount(uid, nickname);
}

void SDKManager::SDKShare(const std::string& title, const std::string& desc)
{
    if (m_sdk)
        m_sdk->Share(title, desc);
}

void SDKManager::SDKRestartApp()
{
    if (m_sdk)
        m_sdk->RestartApp();
}

void SDKManager::SDKQueryProducts(const std::string& data)
{
    if (m_sdk)
        m_sdk->QueryProducts(data);
}

std::string SDKManager::SDKGetToken() { return m_sdk ? m_sdk->GetToken() : std::string("{}"); }

std::string SDKManager::SDKGetSystemLocale() { return m_sdk ? m_sdk->GetSystemLocale() : std::string("zh-cn"); }

std::string SDKManager::LaunchAppMarket() { return m_sdk ? m_sdk->LaunchAppMarket() : std::string("{}"); }

// --- platform and user ---------------------------------------------------------------

SDKBase::Platform SDKManager::GetPlatformId() const noexcept
{
    return m_sdk ? m_sdk->GetPlatformId() : SDKBase::Platform::None;
}

std::string SDKManager::GetPlatformName() const { return m_sdk ? m_sdk->GetPlatformName() : std::string("None"); }

std::string SDKManager::GetPlatformStatus() const { return m_sdk ? m_sdk->platformStatus : std::string(); }

std::string SDKManager::GetUID() const { return m_sdk ? m_sdk->GetUid() : std::string(); }

std::int32_t SDKManager::GetSigUID() const noexcept { return m_sdk ? m_sdk->SigUID() : 0; }

std::int32_t SDKManager::GetPlayerGUID() const noexcept { return m_sdk ? m_sdk->PlayerGUID() : 0; }

std::int32_t SDKManager::GetServerID() const noexcept { return m_sdk ? m_sdk->ServerID() : 0; }

std::string SDKManager::ToString() const
{
    if (!m_sdk)
        return "sdk is null";
    return std::string(SDKBase::PlatformEnumName(m_sdk->GetPlatformId())) + ", " + m_sdk->GetUid() + ", " +
        std::to_string(m_sdk->PlayerGUID()) + ", " + std::to_string(m_sdk->SigUID()) + ", " +
        std::to_string(m_sdk->ServerID());
}

// --- minors' rule ------------------------------------------------------------------------

SDKManager::LocalTime SDKManager::localNow()
{
    if (localClock())
        return localClock()();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday, local.tm_hour};
}

void SDKManager::CheckAuthentication()
{
    if (m_age < 1 || m_age > 17)
        return;
    const LocalTime now = localNow();
    const bool playDay = now.weekday == 5 || now.weekday == 6 || now.weekday == 0;
    if (playDay && now.hour == 20)
        return;
    AlertRequest::Instance().show(
        AlertRequest::ButtonType::Ok, [] { quitApplication(); }, std::string(kMinorsAlert), "", "", true);
}

std::optional<int> SDKManager::CalculateAge(std::string_view birthDay)
{
    auto number = [](std::string_view text, int& out) {
        if (text.empty())
            return false;
        for (char c : text)
            if (c < '0' || c > '9')
                return false;
        return std::from_chars(text.data(), text.data() + text.size(), out).ec == std::errc{};
    };
    int year = 0;
    int month = 0;
    int day = 0;
    bool ok = false;
    if (birthDay.size() == 8) {
        ok = number(birthDay.substr(0, 4), year) && number(birthDay.substr(4, 2), month) &&
            number(birthDay.substr(6, 2), day);
    } else if (birthDay.size() >= 8 && birthDay.size() <= 10) {
        const char sep = birthDay.size() > 4 ? birthDay[4] : '\0';
        const std::size_t second = birthDay.find(sep, 5);
        ok = (sep == '-' || sep == '/') && second != std::string_view::npos && number(birthDay.substr(0, 4), year) &&
            number(birthDay.substr(5, second - 5), month) && number(birthDay.substr(second + 1), day);
    }
    if (!ok || month < 1 || month > 12 || day < 1 || day > 31) {
        EngineTools::LogWarning("SDKManager: birthday is not a date; no age computed");
        return std::nullopt;
    }
    const LocalTime today = localNow();
    int age = today.year - year;
    if (today.month < month || (today.month == month && today.day < day))
        --age;
    return age;
}

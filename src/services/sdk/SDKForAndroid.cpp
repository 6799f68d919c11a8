#include "services/sdk/SDKForAndroid.h"

#include "services/config/GameConfig.h"
#include "services/config/XMLManage.h"
#include "services/sdk/SDKTransport.h"

#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <stdexcept>

SDKForAndroid::SDKForAndroid(std::shared_ptr<SDKTransport> transport, TokenSource deleteToken)
    : jo(std::move(transport)), m_deleteToken(std::move(deleteToken))
{
    if (!jo)
        throw std::invalid_argument("SDKForAndroid: no transport");
    if (!m_deleteToken)
        m_deleteToken = [] { return XMLManage::Instance().getVal(XMLManage::kTokenKey); };
}

void SDKForAndroid::call(std::string_view method, const std::vector<std::string>& args)
{
    try {
        jo->Call(method, args);
    } catch (const std::exception& e) {
        Engine::Log::warning("native SDK call " + std::string(method) + " failed: " + e.what());
    }
}

std::string SDKForAndroid::callText(std::string_view method)
{
    try {
        return jo->CallText(method);
    } catch (const std::exception& e) {
        Engine::Log::warning("native SDK call " + std::string(method) + " failed: " + e.what());
        return "{}";
    }
}

void SDKForAndroid::Init()
{
    nlohmann::ordered_json args;
    args["Server"] = GameConfig::Server;
    call("SDKInit", {args.dump(4, ' ', false, nlohmann::ordered_json::error_handler_t::replace)});
}

void SDKForAndroid::Login(const std::string& data)
{
    if (CheckIsInitSDK())
        call("Login", {data});
}

void SDKForAndroid::LoginSuccessed(const std::string& data)
{
    if (CheckIsInitSDK())
        call("LoginSuccessed", {data});
}

void SDKForAndroid::Logout()
{
    if (!CheckIsInitSDK())
        return;
    uid.clear();
    call("Logout");
}

void SDKForAndroid::Quit()
{
    if (CheckIsInitSDK())
        call("AppExit");
}

void SDKForAndroid::OpenBBS()
{
    if (CheckIsInitSDK())
        call("OpenBBS");
}

void SDKForAndroid::OpenService() { call("OpenService"); }

void SDKForAndroid::OpenPrivacy() { call("OpenPrivacy"); }

void SDKForAndroid::OpenChildPrivacy() { call("OpenChildPrivacy"); }

std::string SDKForAndroid::LaunchAppMarket() { return callText("LaunchAppMarket"); }

void SDKForAndroid::DeleteAccount(const std::string& accountUid, const std::string& nickname)
{
    nlohmann::ordered_json args;
    args["server"] = GameConfig::Server;
    args["uid"] = accountUid;
    args["nickname"] = nickname;
    args["token"] = m_deleteToken();
    // Texts that are not UTF-8 are replaced rather than refused: the call still goes out.
    call("DeleteAccount", {args.dump(4, ' ', false, nlohmann::ordered_json::error_handler_t::replace)});
}

void SDKForAndroid::Pay(const std::string& data)
{
    if (CheckIsInitSDK())
        call("Pay", {data});
}

void SDKForAndroid::CheckOrderStatus()
{
    if (CheckIsInitSDK())
        call("CheckOrderStatus");
}

void SDKForAndroid::CompleteOrder(const std::string& data)
{
    if (CheckIsInitSDK())
        call("CompleteOrder", {data});
}

void SDKForAndroid::LoginGame(const std::string& playerUid, std::int32_t level, const std::string& nickname,
                              const std::string& serverId, const std::string& serverName, const std::string& extInfo)
{
    if (!CheckIsInitSDK())
        return;
    nlohmann::ordered_json args;
    args["PlayerGUID"] = playerUid;
    args["Level"] = level;
    args["Nickname"] = nickname;
    args["ServerId"] = serverId;
    args["ServerName"] = serverName;
    if (!extInfo.empty())
        args["extInfo"] = extInfo;
    call("SubmitRoleData", {args.dump(4, ' ', false, nlohmann::ordered_json::error_handler_t::replace)});
}

void SDKForAndroid::CreateRole(const std::string& roleUid, const std::string& sid, const std::string& roleId,
                               const std::string& roleName)
{
    if (CheckIsInitSDK())
        call("SDKCreateRole", {roleUid, sid, roleId, roleName});
}

std::string SDKForAndroid::GetToken() { return CheckIsInitSDK() ? callText("GetToken") : std::string("{}"); }

std::string SDKForAndroid::GetSystemLocale()
{
    return CheckIsInitSDK() ? callText("GetSystemLocale") : std::string("zh-cn");
}

void SDKForAndroid::RestartApp() { call("RestartApp"); }

void SDKForAndroid::QueryProducts(const std::string& data) { call("QueryProducts", {data}); }

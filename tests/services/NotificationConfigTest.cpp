#include "services/NotificationConfig.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(NotificationConfigTest, EveryNameAsTheHotFixSideHasIt)
{
    using N = NotificationConfig;
    const std::pair<std::string_view, const char*> table[] = {
        {N::UDP_INITED, "UDP_INITED"},
        {N::UDP_ENTER_GAME, "UDP_ENTER_GAME"},
        {N::AlertMediator_NAME, "AlertMediator"},
        {N::CardInfoMediator_Name, "CardInfoMediator"},
        {N::ArenaMediator_MATCH_CANCEL, "ArenaMediator.MATCH_CANCEL"},
        {N::Battle1V1LoadMediator_NAME, "Battle1V1LoadMediator"},
        {N::Battle1V1LoadMediator_GAME_INIT, "Battle1V1LoadMediator.GAME_INIT"},
        {N::Battle1V1LoadMediator_GAME_INIT_PROGRESS, "Battle1V1LoadMediator.GAME_INIT_PROGRESS"},
        {N::Battle1V1LoadMediator_GAME_INIT_SUCCESSED, "Battle1V1LoadMediator.GAME_INIT_SUCCESSED"},
        {N::Battle1V1LoadMediator_CLOSE, "Battle1V1LoadMediator.CLOSE"},
        {N::BattleLoadMediator_NAME, "BattleLoadMediator"},
        {N::BattleLoadMediator_GAME_INIT, "BattleLoadMediator.GAME_INIT"},
        {N::BattleLoadMediator_GAME_INIT_PROGRESS, "BattleLoadMediator.GAME_INIT_PROGRESS"},
        {N::BattleLoadMediator_GAME_INIT_SUCCESSED, "BattleLoadMediator.GAME_INIT_SUCCESSED"},
        {N::BattleLoadMediator_CLOSE, "BattleLoadMediator.CLOSE"},
        {N::BattleLogDetail_UPDATE_PLAYER_INFO, "BattleLogDetail.UPDATE_PLAYER_INFO"},
        {N::Battle3V3LoadMediator_NAME, "Battle3V3LoadMediator"},
        {N::Battle3V3LoadMediator_GAME_INIT, "Battle3V3LoadMediator.GAME_INIT"},
        {N::Battle3V3LoadMediator_GAME_INIT_PROGRESS, "Battle3V3LoadMediator.GAME_INIT_PROGRESS"},
        {N::Battle3V3LoadMediator_GAME_INIT_SUCCESSED, "Battle3V3LoadMediator.GAME_INIT_SUCCESSED"},
        {N::Battle3V3LoadMediator_CLOSE, "Battle3V3LoadMediator.CLOSE"},
        {N::Battle2V2LoadMediator_NAME, "Battle2V2LoadMediator"},
        {N::Battle2V2LoadMediator_GAME_INIT, "Battle2V2LoadMediator.GAME_INIT"},
        {N::Battle2V2LoadMediator_GAME_INIT_PROGRESS, "Battle2V2LoadMediator.GAME_INIT_PROGRESS"},
        {N::Battle2V2LoadMediator_GAME_INIT_SUCCESSED, "Battle2V2LoadMediator.GAME_INIT_SUCCESSED"},
        {N::Battle2V2LoadMediator_CLOSE, "Battle2V2LoadMediator.CLOSE"},
        {N::BattleHelpMediator_CLOSE, "BattleHelpMediator.CLOSE"},
        {N::BattleNetworkErrorMediator_NAME, "BattleNetworkErrorMediator"},
        {N::Battle3V3ResultMediator_NAME, "Battle3V3ResultMediator"},
        {N::BattleTdResultMediator_NAME, "BattleTdResultMediator"},
        {N::BattleLogResultMediator_NAME, "BattleLogResultMediator"},
        {N::BattleWinMediator_NAME, "BattleWinMediator"},
        {N::BattleLoseMediator_NAME, "BattleLoseMediator"},
        {N::BattleMediator_NAME, "BattleMediator"},
        {N::BattleMediator_LOG_SAVE_SUCCESS, "BattleMediator.LOG_SAVE_SUCCESS"},
        {N::QuestUpdate, "QuestUpdate"},
        {N::SERVICE_LINK_ERROR, "SERVICE_LINK_ERROR"},
        {N::LoginMediator_PLATFORM_LOGIN_SUCCESSED, "LoginMediator.PLATFORM_LOGIN_SUCCESSED"},
        {N::NavHelpMediator_NAME, "NavHelpMediator"},
        {N::NavHelpMediator_NEXT_DIALOGUE, "NavHelpMediator.NEXT_DIALOGUE"},
        {N::NavHelpMediator_WINDOW_OPEN, "NavHelpMediator.WINDOW_OPEN"},
        {N::SDKManagerMediator_NAME, "SDKManagerMediator"},
        {N::SDKManagerMediator_ON_PAY, "SDKManagerMediator.ON_PAY"},
        {N::SDKManagerMediator_ON_CHECK_ORDER, "SDKManagerMediator.ON_CHECK_ORDER"},
        {N::SDKManagerMediator_ON_LUNCH_APP_MARKET, "SDKManagerMediator.ON_LUNCH_APP_MARKET"},
        {N::SDKManagerMediator_ON_QUERY_PRODUCTS, "SDKManagerMediator.ON_QUERY_PRODUCTS"},
        {N::InAppPurchasingManagerMediator_NAME, "InAppPurchasingManagerMediator"},
        {N::InAppPurchasingManagerMediator_ON_PAY_SUCCESSED, "InAppPurchasingManagerMediator.ON_PAY_SUCCESSED"},
        {N::MainMediator_PREPARE_ENTER_ARENA, "NavHelpMediator.MainMediator_PREPARE_ENTER_ARENA"},
        {N::MainMediator_ENTER_ARENA, "NavHelpMediator.MainMediator_ENTER_ARENA"},
        {N::ZERO_UPDATE_GAME, "ZERO_UPDATE_GAME"},
    };
    std::set<std::string_view> distinct;
    for (const auto& [constant, text] : table) {
        SCOPED_TRACE(text);
        EXPECT_EQ(constant, text);
        distinct.insert(constant);
    }
    EXPECT_EQ(std::size(table), 51u);
    EXPECT_EQ(distinct.size(), 51u);
}

} // namespace

#pragma once
// The mediator and notification names that the native code and the hot-fix
// assembly share. Mediator names are <mediator>_NAME; notification names are
// "<mediator>.<EVENT>"; a few plain names stand for themselves. Three depart
// from the pattern, as the hot-fix side has them: CardInfoMediator_Name
// (mixed case) and the two MainMediator_ names, whose values lie under
// "NavHelpMediator.".

#include <string_view>

class NotificationConfig {
public:
    static constexpr std::string_view UDP_INITED = "UDP_INITED";
    static constexpr std::string_view UDP_ENTER_GAME = "UDP_ENTER_GAME";
    static constexpr std::string_view AlertMediator_NAME = "AlertMediator";
    static constexpr std::string_view CardInfoMediator_Name = "CardInfoMediator";
    static constexpr std::string_view ArenaMediator_MATCH_CANCEL = "ArenaMediator.MATCH_CANCEL";
    static constexpr std::string_view Battle1V1LoadMediator_NAME = "Battle1V1LoadMediator";
    static constexpr std::string_view Battle1V1LoadMediator_GAME_INIT = "Battle1V1LoadMediator.GAME_INIT";
    static constexpr std::string_view Battle1V1LoadMediator_GAME_INIT_PROGRESS =
        "Battle1V1LoadMediator.GAME_INIT_PROGRESS";
    static constexpr std::string_view Battle1V1LoadMediator_GAME_INIT_SUCCESSED =
        "Battle1V1LoadMediator.GAME_INIT_SUCCESSED";
    static constexpr std::string_view Battle1V1LoadMediator_CLOSE = "Battle1V1LoadMediator.CLOSE";
    static constexpr std::string_view BattleLoadMediator_NAME = "BattleLoadMediator";
    static constexpr std::string_view BattleLoadMediator_GAME_INIT = "BattleLoadMediator.GAME_INIT";
    static constexpr std::string_view BattleLoadMediator_GAME_INIT_PROGRESS = "BattleLoadMediator.GAME_INIT_PROGRESS";
    static constexpr std::string_view BattleLoadMediator_GAME_INIT_SUCCESSED = "BattleLoadMediator.GAME_INIT_SUCCESSED";
    static constexpr std::string_view BattleLoadMediator_CLOSE = "BattleLoadMediator.CLOSE";
    static constexpr std::string_view BattleLogDetail_UPDATE_PLAYER_INFO = "BattleLogDetail.UPDATE_PLAYER_INFO";
    static constexpr std::string_view Battle3V3LoadMediator_NAME = "Battle3V3LoadMediator";
    static constexpr std::string_view Battle3V3LoadMediator_GAME_INIT = "Battle3V3LoadMediator.GAME_INIT";
    static constexpr std::string_view Battle3V3LoadMediator_GAME_INIT_PROGRESS =
        "Battle3V3LoadMediator.GAME_INIT_PROGRESS";
    static constexpr std::string_view Battle3V3LoadMediator_GAME_INIT_SUCCESSED =
        "Battle3V3LoadMediator.GAME_INIT_SUCCESSED";
    static constexpr std::string_view Battle3V3LoadMediator_CLOSE = "Battle3V3LoadMediator.CLOSE";
    static constexpr std::string_view Battle2V2LoadMediator_NAME = "Battle2V2LoadMediator";
    static constexpr std::string_view Battle2V2LoadMediator_GAME_INIT = "Battle2V2LoadMediator.GAME_INIT";
    static constexpr std::string_view Battle2V2LoadMediator_GAME_INIT_PROGRESS =
        "Battle2V2LoadMediator.GAME_INIT_PROGRESS";
    static constexpr std::string_view Battle2V2LoadMediator_GAME_INIT_SUCCESSED =
        "Battle2V2LoadMediator.GAME_INIT_SUCCESSED";
    static constexpr std::string_view Battle2V2LoadMediator_CLOSE = "Battle2V2LoadMediator.CLOSE";
    static constexpr std::string_view BattleHelpMediator_CLOSE = "BattleHelpMediator.CLOSE";
    static constexpr std::string_view BattleNetworkErrorMediator_NAME = "BattleNetworkErrorMediator";
    static constexpr std::string_view Battle3V3ResultMediator_NAME = "Battle3V3ResultMediator";
    static constexpr std::string_view BattleTdResultMediator_NAME = "BattleTdResultMediator";
    static constexpr std::string_view BattleLogResultMediator_NAME = "BattleLogResultMediator";
    static constexpr std::string_view BattleWinMediator_NAME = "BattleWinMediator";
    static constexpr std::string_view BattleLoseMediator_NAME = "BattleLoseMediator";
    static constexpr std::string_view BattleMediator_NAME = "BattleMediator";
    static constexpr std::string_view BattleMediator_LOG_SAVE_SUCCESS = "BattleMediator.LOG_SAVE_SUCCESS";
    static constexpr std::string_view QuestUpdate = "QuestUpdate";
    static constexpr std::string_view SERVICE_LINK_ERROR = "SERVICE_LINK_ERROR";
    static constexpr std::string_view LoginMediator_PLATFORM_LOGIN_SUCCESSED = "LoginMediator.PLATFORM_LOGIN_SUCCESSED";
    static constexpr std::string_view NavHelpMediator_NAME = "NavHelpMediator";
    static constexpr std::string_view NavHelpMediator_NEXT_DIALOGUE = "NavHelpMediator.NEXT_DIALOGUE";
    static constexpr std::string_view NavHelpMediator_WINDOW_OPEN = "NavHelpMediator.WINDOW_OPEN";
    static constexpr std::string_view SDKManagerMediator_NAME = "SDKManagerMediator";
    static constexpr std::string_view SDKManagerMediator_ON_PAY = "SDKManagerMediator.ON_PAY";
    static constexpr std::string_view SDKManagerMediator_ON_CHECK_ORDER = "SDKManagerMediator.ON_CHECK_ORDER";
    static constexpr std::string_view SDKManagerMediator_ON_LUNCH_APP_MARKET = "SDKManagerMediator.ON_LUNCH_APP_MARKET";
    static constexpr std::string_view SDKManagerMediator_ON_QUERY_PRODUCTS = "SDKManagerMediator.ON_QUERY_PRODUCTS";
    static constexpr std::string_view InAppPurchasingManagerMediator_NAME = "InAppPurchasingManagerMediator";
    static constexpr std::string_view InAppPurchasingManagerMediator_ON_PAY_SUCCESSED =
        "InAppPurchasingManagerMediator.ON_PAY_SUCCESSED";
    static constexpr std::string_view MainMediator_PREPARE_ENTER_ARENA =
        "NavHelpMediator.MainMediator_PREPARE_ENTER_ARENA";
    static constexpr std::string_view MainMediator_ENTER_ARENA = "NavHelpMediator.MainMediator_ENTER_ARENA";
    static constexpr std::string_view ZERO_UPDATE_GAME = "ZERO_UPDATE_GAME";
};

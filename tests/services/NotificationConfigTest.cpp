#include "services/config/NotificationConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

namespace {

// The value the naming rule gives a constant's name: "<mediator>_NAME" is the
// mediator's name, "<mediator>_<EVENT>" is "<mediator>.<EVENT>", and a plain
// name (no underscore, or an upper-case first word) stands for itself.
std::string ByTheRule(std::string_view name)
{
    const std::size_t cut = name.find('_');
    if (cut == std::string_view::npos)
        return std::string(name);
    const std::string_view head = name.substr(0, cut);
    const bool plain =
        std::none_of(head.begin(), head.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; });
    if (plain)
        return std::string(name);
    const std::string_view tail = name.substr(cut + 1);
    return tail == "NAME" ? std::string(head) : std::string(head) + "." + std::string(tail);
}

TEST(NotificationConfigTest, EveryNameAsTheHotFixSideHasIt)
{
    struct Entry {
        std::string_view name;  // the constant's own name
        std::string_view value; // what it holds
    };
#define ENTRY(constant)                                                                                                \
    Entry { #constant, NotificationConfig::constant }
    const Entry entries[] = {
        ENTRY(UDP_INITED),
        ENTRY(UDP_ENTER_GAME),
        ENTRY(AlertMediator_NAME),
        ENTRY(ArenaMediator_MATCH_CANCEL),
        ENTRY(Battle1V1LoadMediator_NAME),
        ENTRY(Battle1V1LoadMediator_GAME_INIT),
        ENTRY(Battle1V1LoadMediator_GAME_INIT_PROGRESS),
        ENTRY(Battle1V1LoadMediator_GAME_INIT_SUCCESSED),
        ENTRY(Battle1V1LoadMediator_CLOSE),
        ENTRY(BattleLoadMediator_NAME),
        ENTRY(BattleLoadMediator_GAME_INIT),
        ENTRY(BattleLoadMediator_GAME_INIT_PROGRESS),
        ENTRY(BattleLoadMediator_GAME_INIT_SUCCESSED),
        ENTRY(BattleLoadMediator_CLOSE),
        ENTRY(BattleLogDetail_UPDATE_PLAYER_INFO),
        ENTRY(Battle3V3LoadMediator_NAME),
        ENTRY(Battle3V3LoadMediator_GAME_INIT),
        ENTRY(Battle3V3LoadMediator_GAME_INIT_PROGRESS),
        ENTRY(Battle3V3LoadMediator_GAME_INIT_SUCCESSED),
        ENTRY(Battle3V3LoadMediator_CLOSE),
        ENTRY(Battle2V2LoadMediator_NAME),
        ENTRY(Battle2V2LoadMediator_GAME_INIT),
        ENTRY(Battle2V2LoadMediator_GAME_INIT_PROGRESS),
        ENTRY(Battle2V2LoadMediator_GAME_INIT_SUCCESSED),
        ENTRY(Battle2V2LoadMediator_CLOSE),
        ENTRY(BattleHelpMediator_CLOSE),
        ENTRY(BattleNetworkErrorMediator_NAME),
        ENTRY(Battle3V3ResultMediator_NAME),
        ENTRY(BattleTdResultMediator_NAME),
        ENTRY(BattleLogResultMediator_NAME),
        ENTRY(BattleWinMediator_NAME),
        ENTRY(BattleLoseMediator_NAME),
        ENTRY(BattleMediator_NAME),
        ENTRY(BattleMediator_LOG_SAVE_SUCCESS),
        ENTRY(QuestUpdate),
        ENTRY(SERVICE_LINK_ERROR),
        ENTRY(LoginMediator_PLATFORM_LOGIN_SUCCESSED),
        ENTRY(NavHelpMediator_NAME),
        ENTRY(NavHelpMediator_NEXT_DIALOGUE),
        ENTRY(NavHelpMediator_WINDOW_OPEN),
        ENTRY(SDKManagerMediator_NAME),
        ENTRY(SDKManagerMediator_ON_PAY),
        ENTRY(SDKManagerMediator_ON_CHECK_ORDER),
        ENTRY(SDKManagerMediator_ON_LUNCH_APP_MARKET),
        ENTRY(SDKManagerMediator_ON_QUERY_PRODUCTS),
        ENTRY(InAppPurchasingManagerMediator_NAME),
        ENTRY(InAppPurchasingManagerMediator_ON_PAY_SUCCESSED),
        ENTRY(ZERO_UPDATE_GAME),
    };
    // The three that depart from the rule, as the hot-fix side has them.
    const Entry departures[] = {
        ENTRY(CardInfoMediator_Name),
        ENTRY(MainMediator_PREPARE_ENTER_ARENA),
        ENTRY(MainMediator_ENTER_ARENA),
    };
#undef ENTRY
    std::set<std::string_view> distinct;
    for (const Entry& e : entries) {
        SCOPED_TRACE(std::string(e.name));
        EXPECT_EQ(e.value, ByTheRule(e.name));
        distinct.insert(e.value);
    }
    const std::string_view departed[] = {"CardInfoMediator", "NavHelpMediator.MainMediator_PREPARE_ENTER_ARENA",
                                         "NavHelpMediator.MainMediator_ENTER_ARENA"};
    for (std::size_t i = 0; i < std::size(departures); ++i) {
        SCOPED_TRACE(std::string(departures[i].name));
        EXPECT_NE(departures[i].value, ByTheRule(departures[i].name));
        EXPECT_EQ(departures[i].value, departed[i]);
        distinct.insert(departures[i].value);
    }
    // 51 names, no two alike: a notification can never reach the wrong mediator.
    EXPECT_EQ(std::size(entries) + std::size(departures), 51u);
    EXPECT_EQ(distinct.size(), 51u);
}

} // namespace

/*
 * Feeds hand-built configurations and store replies to ConfigDataUtils and checks the server
 * clock, the day start, the pay list and what is left after bad input. Control runs in two stages:
 * setData takes a configuration, sets the clock offset, builds the pay list and sends the product
 * query, then UpdatePayList merges the store's JSON reply into that list by product key. The
 * fixture pins the device clock, since the offset is derived from it, and records queries through
 * a static hook. Rejected input has to leave the state of the last good call untouched.
 */
#include "ServicesTestSupport.h"

#include "engine/Log.h"
#include "services/config/ConfigDataUtils.h"
#include "services/util/ColorUtils.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <ctime>
#include <optional>

namespace {

constexpr double kDeviceNow = 1700000000.0; // 2023-11-14 22:13:20 UTC

// Comes back from the pay list with "sku" as Id() and "sku_name" as Key(), the value a store
// reply's productId is matched against. The name is "Gems" for each item, so a store name merged
// over it shows at once.
ConfigValue payItem(const char* sku, const char* key)
{
    return ConfigValue(ConfigValue::Object{{"sku", sku},
                                           {"name", "Gems"},
                                           {"sku_name", key},
                                           {"icon", "gem.png"},
                                           {"desc", "A gem"},
                                           {"pay_money", 0.99},
                                           {"money", 60},
                                           {"bouns", "6"}});
}

// "fix_time" is the server's time in seconds and "pay_list" the items; the malformed cases further
// down break these two. "game_energy_recovery" only gives GetVal an entry to read back.
ConfigValue config(std::int64_t fixTime, ConfigValue::Array payList)
{
    return ConfigValue(ConfigValue::Object{
        {"fix_time", fixTime}, {"pay_list", std::move(payList)}, {"game_energy_recovery", "[1,2]"}});
}

class ConfigDataUtilsTest : public ServicesTest::EngineFixture {
protected:
    ConfigDataUtils utils; // a fresh instance per test; the shared one is Instance()
    // Each query sent during the test, in order, so both its text and the number of times the
    // store was asked can be checked.
    std::vector<std::string> queries;
    void SetUp() override
    {
        // With a fixed device time the offsets are exact numbers and not dependent on when the
        // test runs.
        engine->clock->setUtc(kDeviceNow);
        // The hook is static and the lambda holds this fixture, so it is installed anew for each
        // test and queries land in the running test's own vector.
        ConfigDataUtils::SetProductQuery([this](const std::string& ids) { queries.push_back(ids); });
    }
};

TEST_F(ConfigDataUtilsTest, ServerClockOffsetFromFixTime)
{
    // The offset is device time minus server time: 1700000000 - 1699999970 = 30. GetNowTime takes
    // it off the device clock again and so arrives at the server's time.
    ASSERT_TRUE(utils.setData(config(1700000000 - 30, {})));
    EXPECT_EQ(utils.fixTime(), 30);
    EXPECT_EQ(utils.GetNowTime(), 1700000000 - 30);
    ASSERT_NE(utils.GetVal("game_energy_recovery"), nullptr);
    EXPECT_EQ(utils.GetVal("game_energy_recovery")->toText(), "[1,2]");
    EXPECT_EQ(utils.GetVal("absent"), nullptr);

    // An instance that never got a configuration has no offset and no entries: GetVal answers null
    // even for a key each configuration has to carry.
    ConfigDataUtils empty;
    EXPECT_EQ(empty.GetNowTime(), 1700000000) << "before any configuration: the device's own clock";
    EXPECT_EQ(empty.GetVal("fix_time"), nullptr);
}

TEST_F(ConfigDataUtilsTest, DateTimeByStampIsUtcPlusEight)
{
    // Stamp 0 plus 8 hours reads 08:00; 57600 is 16 hours, so adding 8 lands exactly on the next
    // day's midnight, the boundary the day start below relies on.
    EXPECT_EQ(ConfigDataUtils::GetDateTimeByStamp(0).toString(), "1970-01-01 08:00:00");
    EXPECT_EQ(ConfigDataUtils::GetDateTimeByStamp(57600).toString(), "1970-01-02 00:00:00");
}

TEST_F(ConfigDataUtilsTest, ServerDayStartsAtMidnightUtcPlusEightWhateverTheDeviceZone)
{
    // With fix_time equal to the device clock the offset is 0. The day start then follows from
    // 1700000000 + 28800 = 1700028800, rounded down to a multiple of 86400 = 1700006400, less
    // 28800 = 1699977600.
    ASSERT_TRUE(utils.setData(config(1700000000, {})));
    // 1700000000 is 2023-11-15 06:13:20 at UTC+8; that day began at 2023-11-14 16:00:00 UTC.
    const std::int64_t expected = 1699977600;
    // Zones on both sides of UTC+8, and one in it. At this moment New York is still on 14 November
    // while the others, UTC aside, are on the 15th, so a day start taken from local time would
    // come out differently.
    const char* zones[] = {"UTC", "America/New_York", "Asia/Shanghai", "Pacific/Kiritimati"};
    // The process's zone is put back however the test ends.
    struct ZoneRestore {
        // Empty means TZ was not set at all, which is restored by unsetenv and not by an empty
        // value. The text is copied because setenv may invalidate the pointer getenv returned.
        std::optional<std::string> saved;
        ZoneRestore()
        {
            if (const char* previous = std::getenv("TZ"))
                saved = previous;
        }
        // Runs on each way out of the test, and calls tzset so that the C library picks up the
        // restored zone and not only the environment.
        ~ZoneRestore()
        {
            if (saved)
                ::setenv("TZ", saved->c_str(), 1);
            else
                ::unsetenv("TZ");
            ::tzset();
        }
    } restore;
    for (const char* zone : zones) {
        SCOPED_TRACE(zone);
        ::setenv("TZ", zone, 1);
        ::tzset();
        EXPECT_EQ(utils.GetNowDay0Stamp(), expected);
    }
}

TEST_F(ConfigDataUtilsTest, PayListKeepsOrderAndAsksTheStoreOnce)
{
    ASSERT_TRUE(utils.setData(config(1700000000, {payItem("1", "gems_small"), payItem("2", "gems_big")})));
    // Asserted, not expected: the indexing below would run past the end of a shorter list.
    ASSERT_EQ(utils.PayList().size(), 2u);
    EXPECT_EQ(utils.PayList()[0].Id(), "1");
    EXPECT_EQ(utils.PayList()[0].Key(), "gems_small");
    EXPECT_EQ(utils.PayList()[0].Price(), "0.99");
    EXPECT_EQ(utils.PayList()[0].Amount(), "60");
    EXPECT_EQ(utils.PayList()[1].Key(), "gems_big");
    // One query for the whole list: a JSON array of the keys in pay list order.
    EXPECT_EQ(queries, (std::vector<std::string>{R"(["gems_small","gems_big"])"}));

    // An empty array is a well-formed reply, hence true, yet it does not count as the store having
    // answered.
    EXPECT_TRUE(utils.UpdatePayList(R"([])"));
    EXPECT_FALSE(utils.productsUpdated()) << "an empty reply lets the next query ask again";
    // The "unknown" product matches no item and is passed over without failing the reply;
    // "gems_small" is not covered, so item 0 keeps the server's name.
    EXPECT_TRUE(utils.UpdatePayList(R"([
        {"productId": "gems_big", "name": "Big", "formattedPrice": "$4.99", "description": "Many"},
        {"productId": "unknown", "name": "X", "formattedPrice": "$0", "description": "-"}])"));
    EXPECT_TRUE(utils.productsUpdated());
    EXPECT_EQ(utils.PayList()[1].Name(), "Big");
    EXPECT_EQ(utils.PayList()[1].Price(), "$4.99");
    EXPECT_EQ(utils.PayList()[1].Description(), "Many");
    EXPECT_EQ(utils.PayList()[0].Name(), "Gems");

    // A new configuration rebuilds the list but does not ask the store again.
    ASSERT_TRUE(utils.setData(config(1700000000, {payItem("3", "gems_mid")})));
    ASSERT_EQ(utils.PayList().size(), 1u);
    EXPECT_EQ(utils.PayList()[0].Key(), "gems_mid");
    EXPECT_EQ(queries.size(), 1u);
}

// The store is asked once per run; a later configuration rebuilds the pay
// list from the server's values, and the store's names and prices of the
// last reply are put back on the items it covers.
TEST_F(ConfigDataUtilsTest, RebuiltPayListKeepsTheStoreDetails)
{
    ASSERT_TRUE(utils.setData(config(1700000000, {payItem("1", "gems_small"), payItem("2", "gems_big")})));
    ASSERT_TRUE(utils.UpdatePayList(R"([
        {"productId": "gems_big", "name": "Big", "formattedPrice": "$4.99", "description": "Many"},
        {"productId": "gems_small", "name": "Small", "formattedPrice": "$0.99", "description": "Few"}])"));
    // Two rebuilds, because the remembered reply must survive being applied: if the first rebuild
    // used it up, the second would show "Gems" again.
    for (int rebuild = 1; rebuild <= 2; ++rebuild) {
        SCOPED_TRACE(rebuild);
        // "gems_big" is first in the reply but second here, so the details are found by key and
        // not by position. The reply's "gems_small" has no item left to go to.
        ASSERT_TRUE(utils.setData(config(1700000000, {payItem("3", "gems_mid"), payItem("2", "gems_big")})));
        ASSERT_EQ(utils.PayList().size(), 2u);
        EXPECT_EQ(utils.PayList()[0].Key(), "gems_mid");
        EXPECT_EQ(utils.PayList()[0].Name(), "Gems") << "not in the reply: the server's values";
        EXPECT_EQ(utils.PayList()[0].Price(), "0.99");
        EXPECT_EQ(utils.PayList()[1].Id(), "2");
        EXPECT_EQ(utils.PayList()[1].Name(), "Big");
        EXPECT_EQ(utils.PayList()[1].Price(), "$4.99");
        EXPECT_EQ(utils.PayList()[1].Description(), "Many");
    }
    EXPECT_EQ(queries.size(), 1u);
}

TEST_F(ConfigDataUtilsTest, MalformedConfigurationChangesNothing)
{
    ASSERT_TRUE(utils.setData(config(1700000000 - 10, {payItem("1", "gems_small")})));
    // A copy, since after a rejected call the pointer alone would only compare the data with
    // itself.
    const ConfigValue good = *utils.data();

    // Complete except for one key, so the error can only be about "bouns".
    ConfigValue::Object missingKey = *payItem("2", "b").object();
    missingKey.erase("bouns");
    struct Case {
        const char* name;
        ConfigValue data;
        const char* logged;
    };
    // The two element cases put a good item first: the log has to name index [1], and item "a"
    // must not reach the pay list.
    const Case cases[] = {
        {"not an object", ConfigValue("text"), "not an object"},
        {"none", ConfigValue(), "not an object"},
        {"no fix_time", ConfigValue(ConfigValue::Object{{"pay_list", ConfigValue::Array{}}}), "\"fix_time\" missing"},
        {"fix_time not whole",
         ConfigValue(ConfigValue::Object{{"fix_time", "soon"}, {"pay_list", ConfigValue::Array{}}}),
         "\"fix_time\" is not a whole number"},
        {"no pay_list", ConfigValue(ConfigValue::Object{{"fix_time", 5}}), "\"pay_list\" missing"},
        {"pay_list not array", ConfigValue(ConfigValue::Object{{"fix_time", 5}, {"pay_list", "x"}}), "not an array"},
        {"element lacks a key", config(5, {payItem("1", "a"), ConfigValue(missingKey)}), "[1]: \"bouns\" missing"},
        {"element not an object", config(5, {payItem("1", "a"), ConfigValue(3)}), "[1]: not an object"},
    };
    // The cases share one instance, so anything a rejected configuration left behind would also
    // show in the cases after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture log;
        EXPECT_FALSE(utils.setData(c.data));
        EXPECT_EQ(log.count(Engine::LogLevel::Error, c.logged), 1);
        EXPECT_EQ(*utils.data(), good);
        // Several cases carry a fix_time of 5; applying it before the pay list was checked would
        // make the offset 1699999995.
        EXPECT_EQ(utils.fixTime(), 10);
        ASSERT_EQ(utils.PayList().size(), 1u);
        EXPECT_EQ(utils.PayList()[0].Key(), "gems_small");
    }
}

TEST_F(ConfigDataUtilsTest, MalformedStoreReplyMergesNothing)
{
    ASSERT_TRUE(utils.setData(config(1700000000, {payItem("1", "a"), payItem("2", "b")})));
    Engine::LogCapture log;
    // Three ways to fail: text that is not JSON, an object where an array is needed, and an array
    // whose second entry lacks "description". In the last the first entry is complete, but "A"
    // must not be merged either: a reply is taken whole or not at all.
    EXPECT_FALSE(utils.UpdatePayList("{"));
    EXPECT_FALSE(utils.UpdatePayList(R"({"productId": "a"})"));
    EXPECT_FALSE(utils.UpdatePayList(R"([
        {"productId": "a", "name": "A", "formattedPrice": "1", "description": "d"},
        {"productId": "b", "name": "B", "formattedPrice": "2"}])"));
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "nothing merged"), 3);
    EXPECT_EQ(utils.PayList()[0].Name(), "Gems");
    // A rejected reply does not count as an answer from the store.
    EXPECT_FALSE(utils.productsUpdated());
}

TEST_F(ConfigDataUtilsTest, VipNameColour)
{
    EXPECT_EQ(ConfigDataUtils::GetVipNameColor(true), ColorUtils::VipColor);
    EXPECT_EQ(ConfigDataUtils::GetVipNameColor(false), ColorUtils::NormalColor);
    EXPECT_EQ(ColorUtils::GlowList[2], (Engine::Color32{13, 56, 98, 255}));
    // Comparing addresses shows that both calls return the same object and not equal copies.
    EXPECT_EQ(&ConfigDataUtils::Instance(), &ConfigDataUtils::Instance());
}

} // namespace

/*
 * Checks how the locale is chosen at startup, how its text tables are loaded and looked up, and
 * how a switch reaches its listeners. The manager's state is static, so the fixture saves it,
 * points storage at a temporary folder and puts everything back afterwards. A switch replaces the
 * tables and stores the code at once, then reloads bundles over later frames and runs the
 * callbacks when the image-bound ones are in. Tests of that second half therefore need a stepped
 * engine, while lookup and parsing tests run without one.
 */
#include "BundleWriter.h"
#include "ServicesTestSupport.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "services/assets/ABLoader.h"
#include "services/assets/ABManager.h"
#include "services/assets/AssetbundleLoader.h"
#include "services/config/DownloadConfig.h"
#include "services/config/XMLManage.h"
#include "services/locale/LocaleManager.h"

#include <gtest/gtest.h>

namespace {

class LocaleManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedPath = DownloadConfig::downLoadPath;
        m_savedRoot = AssetbundleLoader::ROOT_PATH;
        m_savedLocale = LocaleManager::CurrentLocale;
        m_savedLocaleIndex = LocaleManager::CurrentLocaleIndex;
        // The path moves before the XMLManage instance is dropped, so the next instance is created
        // while the path points at the temporary folder. TearDown likewise drops the instance
        // before it restores the path.
        DownloadConfig::downLoadPath = m_data.path();
        XMLManage::ResetInstance();
        LocaleManager::CurrentLocale = "zh-cn";
        LocaleManager::CurrentLocaleIndex = 3;
        LocaleManager::Tables.clear();
        LocaleManager::SystemLocaleProvider = nullptr;
        LocaleManager::ClearLocaleVoiceNull = [this] { ++m_voiceResets; };
    }
    void TearDown() override
    {
        // The listeners capture locals of the test body, which are gone by now, while the delegate
        // list is static and lives on. A callback left behind would run on dead references in a
        // later test.
        for (auto handle : m_handles)
            LocaleManager::onLocaleChangeDelegate.remove(handle);
        LocaleManager::ClearLocaleVoiceNull = nullptr;
        LocaleManager::SystemLocaleProvider = nullptr;
        LocaleManager::CurrentLocale = m_savedLocale;
        LocaleManager::CurrentLocaleIndex = m_savedLocaleIndex;
        LocaleManager::Tables.clear();
        XMLManage::ResetInstance();
        DownloadConfig::downLoadPath = m_savedPath;
        AssetbundleLoader::ROOT_PATH = m_savedRoot;
    }

    std::string text(const std::string& type, const std::string& catalog, const std::string& id)
    {
        return LocaleManager::GetStringById(type, catalog, id).value_or("<none>");
    }
    void listen(std::function<void()> callback)
    {
        // The handle is kept so that TearDown can remove the callback even when an assertion ends
        // the test early.
        m_handles.push_back(LocaleManager::onLocaleChangeDelegate.add(callback));
    }

    ServicesTest::TempDir m_data;
    std::string m_savedPath;
    std::string m_savedRoot;
    std::string m_savedLocale;
    int m_savedLocaleIndex = 0;
    int m_voiceResets = 0;
    std::vector<LocaleChangeDelegate::Handle> m_handles;
};

TEST_F(LocaleManagerTest, StartupSelection)
{
    struct Case {
        const char* name;
        std::string stored;
        std::string system; // empty: no platform SDK
        std::string locale;
        int row;
        std::string victory;
    };
    // A stored code wins over the SDK: with "en-us" stored and "es-es" reported, the result is
    // en-us, row 0. A stored code is matched exactly, so "EN-US" counts as unlisted and zh-cn, row
    // 3, stays.
    const std::vector<Case> cases = {
        {"nothing stored, no SDK", "", "", "zh-cn", 3, "胜利"},
        {"nothing stored, SDK says es-es", "", "es-es", "es-es", 1, "Victoria"},
        {"stored en-us", "en-us", "es-es", "en-us", 0, "Victory"},
        {"stored code not listed", "fr-fr", "", "zh-cn", 3, "胜利"},
        {"stored code in another case", "EN-US", "", "zh-cn", 3, "胜利"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set back for each case, because an unlisted code leaves the current locale as it is and
        // would otherwise show the previous case's result.
        LocaleManager::CurrentLocale = "zh-cn";
        LocaleManager::CurrentLocaleIndex = 3;
        XMLManage::Instance().Change("Locale", c.stored);
        // An empty std::function stands for a missing SDK, which is different from an SDK that
        // returns an empty code.
        LocaleManager::SystemLocaleProvider =
            c.system.empty() ? std::function<std::string()>() : [s = c.system] { return s; };
        const int resets = m_voiceResets;
        LocaleManager::StartupSelection();
        EXPECT_EQ(LocaleManager::GetCurrentLocale(), c.locale);
        EXPECT_EQ(LocaleManager::GetCurrentLocaleIndex(), c.row);
        EXPECT_EQ(LocaleManager::GetCurrentLocaleSuffix(),
                  LocaleManager::Locale_Suffix[static_cast<std::size_t>(c.row)]);
        EXPECT_EQ(text(LocaleManager::SYSTEM, "Battle", "victory"), c.victory);
        // The voice reset runs once per selection, including the cases that end on the locale
        // already set.
        EXPECT_EQ(m_voiceResets, resets + 1);
    }
}

TEST_F(LocaleManagerTest, ComponentRunsTheSelectionWhenItStarts)
{
    Engine::SteppedRuntime engine;
    XMLManage::Instance().Change("Locale", "es-es");
    Engine::GameObject* object = engine.runtime.createObject("LocaleManager");
    object->addComponent<LocaleManager>();
    EXPECT_EQ(LocaleManager::GetCurrentLocale(), "zh-cn"); // not before it starts
    engine.step();
    EXPECT_EQ(LocaleManager::GetCurrentLocale(), "es-es");
    EXPECT_EQ(text("system", "Battle", "victory"), "Victoria");
    // The component moves its object to the persistent scene, so a scene change does not take it
    // away.
    EXPECT_TRUE(object->scene()->isPersistent());
}

TEST_F(LocaleManagerTest, LookupRules)
{
    // The id 17 appears as a number and as a text to show that both end up under the same key. The
    // "list" entry is a string holding JSON, while "nested" is a real array.
    ASSERT_TRUE(LocaleManager::InitLocaleFromData(R"({
        "cardname": [["null", 17, "Knight"], ["Other", "17", "Other knight"]],
        "system": [["SystemText", "list", "[\"a\", \"b\"]"], ["SystemText", "plain", "p"],
                   ["SystemText", "emptylist", "[]"], ["SystemText", "nested", [1, "x"]]],
        "carddesc": [["null", 17, "Desc"]]
    })"));
    struct Case {
        const char* name;
        std::string type, catalog, id;
        std::optional<std::string> text;
        std::optional<std::vector<std::string>> list;
    };
    using L = std::vector<std::string>;
    // Empty and absent results differ. A missing id gives nullopt from both lookups, but a missing
    // table or catalog gives "" and an empty list. Asking for the wrong kind is not symmetrical
    // either: a list read as text gives "", a text read as a list gives nullopt. An entry "[]"
    // behaves like a missing id.
    const std::vector<Case> cases = {
        // The list lookup uses the empty catalog as it is: no such catalog.
        {"no catalog finds the null row", "cardname", "", "17", "Knight", L{}},
        {"number id and text id are the same", "cardname", "Other", "17", "Other knight", std::nullopt},
        {"list through the text lookup", "system", "SystemText", "list", "", L{"a", "b"}},
        {"plain through the list lookup", "system", "SystemText", "plain", "p", std::nullopt},
        {"missing id", "system", "SystemText", "nope", std::nullopt, std::nullopt},
        {"empty list text", "system", "SystemText", "emptylist", std::nullopt, std::nullopt},
        {"array element read as its JSON text", "system", "SystemText", "nested", "", L{"1", "x"}},
        {"missing catalog", "system", "Battle", "x", "", L{}},
        {"missing table", "mail", "null", "x", "", L{}},
        {"same catalog and id in another table", "carddesc", "null", "17", "Desc", std::nullopt},
        {"dialogue table loaded with the file", "mapdialoguedesc", "1", "1", "欢迎，指挥官。", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LocaleManager::GetStringById(c.type, c.catalog, c.id), c.text);
        EXPECT_EQ(LocaleManager::GetStringsById(c.type, c.catalog, c.id), c.list);
    }
}

TEST_F(LocaleManagerTest, FailedLoadsKeepThePreviousTablesWhole)
{
    // Loads the shipped tables first, so that there is something a failed load could damage.
    LocaleManager::StartupSelection();
    ASSERT_EQ(text("system", "Battle", "victory"), "胜利");
    struct Case {
        const char* name;
        std::string json;
        std::string logged;
    };
    // In the first case 1 and "1" collide as the same key, and the valid mail row beside them must
    // not survive either. The last case fails because a load brings in the dialogue table itself,
    // so data that defines it again clashes.
    const std::vector<Case> cases = {
        {"repeated id", R"({"mail": [["null", "a", "x"]], "system": [["c", "1", "x"], ["c", 1, "y"]]})",
         "key is duplicated!"},
        {"not an object", R"([["c", "1", "x"]])", "not a JSON object"},
        {"not JSON", R"({"system": [)", "not a JSON object"},
        {"a table that is no array", R"({"system": {"c": 1}})", "not an array of rows"},
        {"dialogue table twice", R"({"mapdialoguedesc": []})", "already loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture capture;
        EXPECT_FALSE(LocaleManager::InitLocaleFromData(c.json));
        // One error per failed load: the parse stops at the first problem instead of reporting
        // follow-up errors.
        EXPECT_EQ(capture.count(Engine::LogLevel::Error, c.logged), 1);
        EXPECT_EQ(text("system", "Battle", "victory"), "胜利");
        EXPECT_EQ(text("mapdialoguedesc", "1", "2"), "敌人逼近了。");
        // Finding "x" here would mean that part of the rejected data had been merged.
        EXPECT_EQ(text("mail", "null", "a"), "<none>");
    }
}

TEST_F(LocaleManagerTest, OneMalformedRowDoesNotStopTheLoad)
{
    Engine::LogCapture capture;
    // The two-element row and the bare string are left out, which makes two logged errors, yet the
    // load succeeds and the good row after them is kept.
    ASSERT_TRUE(LocaleManager::InitLocaleFromData(R"({"system": [
        ["c", "2"], "row", ["c", "3", "fine"]]})"));
    EXPECT_EQ(capture.count(Engine::LogLevel::Error, "row left out"), 2);
    EXPECT_EQ(text("system", "c", "2"), "<none>");
    EXPECT_EQ(text("system", "c", "3"), "fine");
}

// A text in brackets is a list only when it is a JSON array; any other such
// text is an ordinary text (a warning names the row), not a lost row.
TEST_F(LocaleManagerTest, BracketedTextThatIsNoListStaysText)
{
    Engine::LogCapture capture;
    ASSERT_TRUE(LocaleManager::InitLocaleFromData(R"({"system": [
        ["c", "1", "[not json]"], ["c", "2", "[Boss] arrives [soon]"], ["c", "3", "[]]"],
        ["c", "4", "[\"a\", \"b\"]"]]})"));
    struct Case {
        const char* id;
        std::optional<std::string> text;
        std::optional<std::vector<std::string>> list;
    };
    using L = std::vector<std::string>;
    // Row 3 starts and ends with brackets, but "[]]" is not valid JSON, so it stays text. Row 4
    // parses as an array, so its text lookup gives "" and its list lookup gives a and b.
    for (const Case& c : {Case{"1", "[not json]", std::nullopt}, Case{"2", "[Boss] arrives [soon]", std::nullopt},
                          Case{"3", "[]]", std::nullopt}, Case{"4", "", L{"a", "b"}}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(LocaleManager::GetStringById("system", "c", c.id), c.text);
        EXPECT_EQ(LocaleManager::GetStringsById("system", "c", c.id), c.list);
    }
    // One warning each for rows 1 to 3; row 4 is a real list and causes none.
    EXPECT_EQ(capture.count(Engine::LogLevel::Warning, "kept as plain text"), 3);
    EXPECT_EQ(capture.count(Engine::LogLevel::Error), 0);
}

TEST_F(LocaleManagerTest, ChangeLocaleReloadsStoresAndTellsListeners)
{
    Engine::SteppedRuntime engine;
    LocaleManager::StartupSelection();
    int calls = 0;
    listen([&] { ++calls; });
    auto loader = [](const char* name) { return ABLoader::LoadAB(name); };
    auto logo = [&](const char* code) {
        // LoadedBundle is empty until the first load has finished, so it is tested before Find.
        // The logo's name carries the locale code, which shows whose images are loaded.
        const auto& bundle = loader("locale/images")->LoadedBundle;
        return bundle && bundle->Find(std::string("logo-") + code) != nullptr;
    };

    // The current code: nothing at all.
    LocaleManager::ChangeLocale("zh-cn");
    engine.steps(3);
    // The empty value shows that choosing the current code does not even store it.
    EXPECT_EQ(XMLManage::Instance().getVal("Locale"), "");
    EXPECT_EQ(loader("locale/images")->fetchCount(), 0);
    EXPECT_EQ(calls, 0);

    LocaleManager::ChangeLocale("en-us");
    EXPECT_EQ(LocaleManager::GetCurrentLocale(), "en-us");
    EXPECT_EQ(LocaleManager::GetCurrentLocaleIndex(), 0);
    EXPECT_EQ(text("cardname", "", "1001"), "Swordsman");
    // Tables, locale and stored code have already changed when ChangeLocale returns; only the
    // bundles and callbacks are still to come.
    EXPECT_EQ(XMLManage::Instance().getVal("Locale"), "en-us");
    // The callbacks come on a later frame, after the three image-bound bundles.
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return calls == 1; }));
    EXPECT_TRUE(logo("en-us"));
    EXPECT_EQ(loader("ui/mainscenes")->fetchCount(), 1);
    EXPECT_EQ(loader("templates/common")->fetchCount(), 1);
    // The voice bundle has its own wait because the callbacks do not wait for it.
    ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return loader("locale/voice")->LoadedBundle != nullptr; }));
    EXPECT_NE(loader("locale/voice")->LoadedBundle->source().find("voice.en-us"), std::string::npos);

    // Empty and unlisted codes: the locale stays, the code is stored, all reloads.
    struct Case {
        const char* name;
        std::string code;
    };
    for (const Case& c : {Case{"empty", ""}, Case{"unlisted", "fr-fr"}}) {
        SCOPED_TRACE(c.name);
        // Counts are compared with their value before the call, since the switch above and the
        // previous case have already raised them.
        const int before = calls;
        const int fetches = loader("locale/images")->fetchCount();
        LocaleManager::ChangeLocale(c.code);
        EXPECT_EQ(LocaleManager::GetCurrentLocale(), "en-us");
        // The stored code can differ from the active one: "fr-fr" is written although en-us stays
        // current. On the next startup such a code is unlisted and does not select a locale.
        EXPECT_EQ(XMLManage::Instance().getVal("Locale"), c.code);
        ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return calls == before + 1; }));
        EXPECT_EQ(loader("locale/images")->fetchCount(), fetches + 1);
        EXPECT_TRUE(logo("en-us"));
        EXPECT_EQ(text("cardname", "", "1001"), "Swordsman");
    }
}

// Two switches in quick succession: the first one's bundle reloads are
// superseded, so the callbacks run once, for the newest locale.
TEST_F(LocaleManagerTest, OnlyTheNewestOfTwoQuickSwitchesCallsBack)
{
    Engine::SteppedRuntime engine;
    LocaleManager::StartupSelection();
    std::vector<std::string> seen;
    // Records the locale seen inside the callback, so a late call for the first switch would show
    // up as an extra entry.
    listen([&] { seen.push_back(LocaleManager::GetCurrentLocale()); });
    LocaleManager::ChangeLocale("en-us");
    // One step lets the first switch get under way without finishing, so the second one really
    // overlaps it.
    engine.step(0.02);
    LocaleManager::ChangeLocale("es-es");
    ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return !seen.empty(); }));
    // The wait above ends at the first callback; these extra frames would expose a second one.
    engine.steps(30, 0.02);
    EXPECT_EQ(seen, std::vector<std::string>{"es-es"});
    const auto& bundle = ABLoader::LoadAB("locale/images")->LoadedBundle;
    ASSERT_TRUE(bundle);
    EXPECT_TRUE(bundle->Find("logo-es-es"));
    // A later single switch still calls back.
    LocaleManager::ChangeLocale("en-us");
    ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return seen.size() == 2; }));
    engine.steps(30, 0.02);
    EXPECT_EQ(seen, (std::vector<std::string>{"es-es", "en-us"}));
}

TEST_F(LocaleManagerTest, FailedSwitchUndoesItself)
{
    // A streaming-assets folder with the Chinese files only.
    ServicesTest::TempDir root;
    std::string error;
    // The dialogue file belongs to a locale load as well, so both Chinese files are needed for
    // startup to succeed. With no es-es files in this folder, the later switch has nothing to
    // load.
    for (const char* file : {"zh-cn.json", "summary_adventure_dialogue-zh-cn.json"}) {
        const std::string source = std::string(CLIENT_SOURCE_DIR) + "/data/Res/Json/locale/" + file;
        ASSERT_TRUE(BundlePack::writeBundle(root.file(std::string("res/json/locale/") + file),
                                            {{file, ServicesTest::readFile(source)}}, error));
    }
    // Redirected before StartupSelection, which already reads its files from this root.
    AssetbundleLoader::ROOT_PATH = root.path();
    LocaleManager::StartupSelection();
    ASSERT_EQ(text("system", "Battle", "victory"), "胜利");
    int calls = 0;
    listen([&] { ++calls; });

    Engine::LogCapture capture;
    LocaleManager::ChangeLocale("es-es");
    EXPECT_EQ(capture.count(Engine::LogLevel::Error, "locale switch to \"es-es\" failed"), 1);
    EXPECT_EQ(LocaleManager::GetCurrentLocale(), "zh-cn");
    EXPECT_EQ(LocaleManager::GetCurrentLocaleIndex(), 3);
    EXPECT_EQ(text("system", "Battle", "victory"), "胜利");
    // The code is not stored when the switch fails; otherwise the next startup would try the
    // failing locale again.
    EXPECT_EQ(XMLManage::Instance().getVal("Locale"), "");
    EXPECT_EQ(calls, 0);
}

TEST_F(LocaleManagerTest, ListenersMayRemoveThemselvesDuringTheCallbacks)
{
    std::vector<std::string> order;
    LocaleChangeDelegate& list = LocaleManager::onLocaleChangeDelegate;
    // Declared ahead of the callbacks because they capture the handles by reference and read them
    // when they run, after both have been assigned.
    LocaleChangeDelegate::Handle second = 0;
    LocaleChangeDelegate::Handle third = 0;
    listen([&] { order.push_back("first"); });
    second = list.add([&] {
        order.push_back("second");
        list.remove(second); // itself, while running
        list.remove(third);  // and one not yet called this round
        // Added during a round, so it first runs in the next one. Its handle is kept for TearDown
        // like the others.
        m_handles.push_back(list.add([&] { order.push_back("added"); }));
    });
    third = list.add([&] { order.push_back("third"); });
    // Both handles are already removed by the time TearDown goes through the list, so remove has
    // to accept a handle that is gone.
    m_handles.push_back(second);
    m_handles.push_back(third);

    // Runs the callbacks directly, without a bundle load. Round one calls first and second, which
    // removes itself and third and adds a new listener; round two calls first and added.
    LocaleManager::ChangeImageLocale();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    order.clear();
    LocaleManager::ChangeImageLocale();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "added"}));
}

} // namespace

/*
 * Runs ABManager and its ABLoader request objects against the built bundles in
 * CLIENT_STREAMING_ASSETS_DIR, with a stepped engine supplying the frames. A test starts loads,
 * then calls stepUntil until a callback, a flag or a released waiter shows the outcome, and often
 * steps some frames more to catch a late second call. Loads through the manager wait for the
 * manifest, so the tests of such loads usually call readManifest first. Failure cases point
 * ROOT_PATH at a temporary folder that lacks some or all bundles. The root path, download settings
 * and locale are globals, which the fixture sets before a test and puts back after it.
 */
#include "BundleWriter.h"
#include "ServicesTestSupport.h"

#include "engine/Log.h"
#include "services/assets/ABManager.h"
#include "services/assets/AssetbundleLoader.h"
#include "services/assets/TextAsset.h"
#include "services/config/DownloadConfig.h"
#include "services/locale/LocaleManager.h"
#include "services/update/VersionConfig.h"
#include "services/update/VersionMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

namespace {

using Loader = ABLoader::ABLoaderRequest;

// The Restore members take their copies during construction, before SetUp runs, so what they put
// back are the values from before the test and not those set in SetUp.
class ABManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AssetbundleLoader::ROOT_PATH = CLIENT_STREAMING_ASSETS_DIR;
        // Together these bound a failing fetch: it is tried twice, 0.05 s of game time apart, and
        // then given up. The counts of 2 in the missing bundle and missing manifest tests follow
        // from maxAttempts.
        DownloadConfig::settings.retryDelaySeconds = 0.05;
        DownloadConfig::settings.maxAttempts = 2;
        // The locale's name and its index are separate globals, so a test that switches locale
        // sets both.
        LocaleManager::CurrentLocale = "zh-cn";
        LocaleManager::CurrentLocaleIndex = 3;
    }

    ABManager& manager() { return *ABManager::getInstance(); }
    // Frames of `seconds` game time until the manifest is read.
    void readManifest(double seconds = 0.02)
    {
        // Starting the routine is not enough: it moves on as stepUntil steps the engine. A failed
        // ASSERT here returns from this helper only, and the test body goes on after the call.
        manager().startRoutine(manager().InitManifest());
        ASSERT_TRUE(ServicesTest::stepUntil(
            engine, [&] { return manager().mainManifest.has_value(); }, seconds));
    }
    // A waiter starts out waiting and counts as released once keepWaiting turns false. The tests
    // poll this in place of a coroutine that would yield on it.
    bool released(const std::shared_ptr<ABLoader::LoaderAsyncOperation>& w) { return !w->keepWaiting(); }

    // The globals these tests change, put back after the engine is gone.
    ServicesTest::Restore<DownloadSettings> m_settings{DownloadConfig::settings};
    ServicesTest::Restore<std::string> m_root{AssetbundleLoader::ROOT_PATH};
    ServicesTest::Restore<std::string> m_downloads{DownloadConfig::downLoadPath};
    ServicesTest::Restore<std::string> m_locale{LocaleManager::CurrentLocale};
    ServicesTest::Restore<int> m_localeIndex{LocaleManager::CurrentLocaleIndex};
    // Declared last, so it is destroyed first: members go in reverse order of declaration. Moved
    // above the Restore members, the engine would still be alive while the globals change back
    // under it.
    Engine::SteppedRuntime engine;
};

// The locale suffix is not part of a loader's identity. Asking for a variant gives the loader of
// the plain name, so two locales of a bundle can't be held side by side under two keys.
TEST_F(ABManagerTest, LocaleVariantsShareOneLoader)
{
    Loader* plain = ABLoader::LoadAB("locale/voice");
    Loader* variant = ABLoader::LoadAB("locale/voice.en-us");
    EXPECT_EQ(plain, variant);
    EXPECT_EQ(variant->ABName, "locale/voice");
    // The slash of the bundle name becomes an underscore in the object's name, while ABName keeps
    // the slash.
    EXPECT_EQ(plain->gameObject().name(), "locale_voice");
    EXPECT_EQ(ABLoader::LoadAB("ui/mainscenes")->gameObject().name(), "ui_mainscenes");
    // Each loader lives on a child object of the manager's own object, so walking up from the
    // loader must lead back to the same manager.
    EXPECT_EQ(&plain->gameObject().parent()->getComponent<ABManager>()->gameObject(), &manager().gameObject());
    EXPECT_EQ(manager().gameObject().name(), "ABManager");
}

TEST_F(ABManagerTest, WaitersOfOneFetchAreReleasedTogether)
{
    Loader* loader = ABLoader::LoadAB("fonts/normal");
    std::vector<std::shared_ptr<ABLoader::LoaderAsyncOperation>> waiters;
    // All twenty requests are made before a frame is stepped, so they pile up on one fetch that
    // has not ended. None may be released yet.
    for (int i = 0; i < 20; ++i)
        waiters.push_back(loader->SendRequest());
    EXPECT_TRUE(std::none_of(waiters.begin(), waiters.end(), [&](auto& w) { return released(w); }));
    // Steps only until the last waiter is free. At that same moment the other nineteen must be
    // free as well.
    ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return released(waiters.back()); }));
    EXPECT_TRUE(std::all_of(waiters.begin(), waiters.end(), [&](auto& w) { return released(w); }));
    EXPECT_EQ(loader->fetchCount(), 1);
    ASSERT_TRUE(loader->LoadedBundle);
    // The static dictionary and the loader must hold the same bundle object, not two copies of it.
    EXPECT_EQ(Loader::abDic.at("fonts/normal"), loader->LoadedBundle);
    // After the fetch: released inside SendRequest, from the cache.
    auto late = loader->SendRequest();
    EXPECT_TRUE(released(late));
    EXPECT_EQ(loader->fetchCount(), 1);
}

// Watches the running fetches from outside: a loader's request is set while its fetch runs, so
// polling it after steps gives both the order of the fetches and how many overlap.
TEST_F(ABManagerTest, DependenciesLoadFirstOneAfterAnother)
{
    readManifest();
    // The seven dependencies in the order the manifest gives them, then the requested bundle
    // itself at the end.
    const std::vector<std::string> expected = {"fonts/normal", "images/ui", "ui/start",         "images/head",
                                               "images/items", "materials", "templates/common", "ui/mainscenes"};
    std::vector<std::string> inFlight; // distinct names in the order their fetch was seen running
    std::shared_ptr<TextAsset> asset;
    bool called = false;
    manager().LoadResAsync<TextAsset>("ui/mainscenes", "info", [&](std::shared_ptr<TextAsset> a) {
        asset = std::move(a);
        called = true;
    });
    // LoadAB only hands back the loader here and starts no fetch, so the polling does not disturb
    // what it measures.
    ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] {
        int running = 0;
        for (const std::string& name : expected)
            if (ABLoader::LoadAB(name)->request) {
                ++running;
                // A fetch can last several frames, so a name is added only when it differs from
                // the last one. Frames showing fonts/normal, fonts/normal, images/ui record two
                // names. A bundle fetched again later would appear twice and fail the comparison
                // below.
                if (inFlight.empty() || inFlight.back() != name)
                    inFlight.push_back(name);
            }
        // EXPECT and not ASSERT, because this lambda returns bool and a failing ASSERT needs a
        // function that returns void.
        EXPECT_LE(running, 1) << "dependencies fetched in parallel";
        return called;
    }));
    EXPECT_EQ(inFlight, expected);
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->text(), "{\"bundle\": \"ui/mainscenes\"}\n");
}

// One call to PreloadStartAppAssetbundles runs three lists in a row: start app, main, battle.
// Bundles that were loaded for an earlier list or as a dependency must not be fetched again.
TEST_F(ABManagerTest, PreloadChainRunsOnceAndFetchesEachBundleOnce)
{
    EXPECT_EQ(manager().getPreloadABName(), "");
    readManifest();
    // The lists are checked after the manifest is read and before any preload starts.
    EXPECT_EQ(manager().ListPreloadStartAppAssetbundle.size(), 4u);
    EXPECT_EQ(manager().ListPreloadMainAssetbundle.size(), 8u);
    EXPECT_EQ(manager().ListPreloadMainAssetbundle.back(), "locale/voice");
    EXPECT_EQ(manager().ListPreloadBattleAssetbundle.size(), 11u);

    manager().PreloadStartAppAssetbundles();
    // The second call comes while the first chain is under way. It must not start another, which
    // the fetch counts of 1 below would show.
    manager().PreloadStartAppAssetbundles();
    EXPECT_EQ(manager().getPreloadABName(), "fonts/normal");
    std::set<std::string> seen;
    // The battle list is the last of the chain, so its flag is the one to wait for. The names seen
    // on the way are gathered because the current name is empty again at the end.
    ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] {
        seen.insert(manager().getPreloadABName());
        return manager().isBattleInitSuccessed();
    }));
    EXPECT_TRUE(manager().IsStartAppInited());
    EXPECT_TRUE(manager().isMainInitSuccessed());
    EXPECT_EQ(manager().getPreloadABName(), "");
    // With no preload running there is no current bundle, and the progress reads 0 and not 1. A
    // finished chain is told by the flags, not by the progress.
    EXPECT_EQ(manager().getPreloadProgress(), 0.0f);
    EXPECT_TRUE(seen.count("images/battle"));
    for (const char* name : {"fonts/normal", "battle/map", "locale/voice", "ui/battle"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ABLoader::LoadAB(name)->fetchCount(), 1);
    }
    // Nothing more once the chain has run.
    manager().PreloadBattleAssetbundles();
    // Frames in which a wrongly restarted list would begin to fetch and raise the count.
    engine.steps(5);
    EXPECT_EQ(ABLoader::LoadAB("battle/map")->fetchCount(), 1);
    // A cached entry reports no progress.
    auto waiter = ABLoader::LoadAB("fonts/normal")->SendRequest();
    EXPECT_TRUE(released(waiter));
    EXPECT_EQ(ABLoader::LoadAB("fonts/normal")->getProgress(), 0.0f);
}

// A load that finds no manifest sleeps for half a second before it looks again, so it notices a
// manifest only at the end of its current sleep.
TEST_F(ABManagerTest, LoadBeforeTheManifestWaitsInHalfSeconds)
{
    bool called = false;
    // Stays negative if the callback never runs, so the check of the time at the end can't pass by
    // accident.
    double calledAt = -1;
    manager().LoadResAsync<TextAsset>("fonts/normal", "info", [&](std::shared_ptr<TextAsset> a) {
        called = a != nullptr;
        calledAt = engine.runtime.time().time;
    });
    engine.steps(2, 0.1); // 0.2 s
    readManifest(0.0);    // frames without game time: the manifest arrives at 0.2 s
    EXPECT_NEAR(engine.runtime.time().time, 0.2, 1e-6);
    EXPECT_FALSE(called);
    // The load began at 0 s and the manifest came at 0.2 s, but the next look is at 0.5 s. Steps
    // of 0.1 s therefore reach the callback at 0.5 s or later. The 1e-6 allows for the rounding of
    // summed tenths.
    ASSERT_TRUE(ServicesTest::stepUntil(
        engine, [&] { return called; }, 0.1));
    EXPECT_GE(calledAt, 0.5 - 1e-6);
}

// One template is asked for in three ways: as an object to be created in the scene, as a template
// through LoadTemplateAsync, and as a template through LoadResAsync, which hands over none.
TEST_F(ABManagerTest, TemplatesInstantiatedOrHandedOver)
{
    readManifest();
    Engine::GameObject* object = nullptr;
    std::shared_ptr<ObjectTemplate> objectTemplate;
    // Starts out non-null so that the null found at the end must have come from the callback.
    std::shared_ptr<ObjectTemplate> instantiatedAsTemplate = std::make_shared<ObjectTemplate>("x", nlohmann::json());
    int calls = 0;
    // This form takes the asset's name alone, without a bundle.
    manager().LoadResAsync<Engine::GameObject>("CommonPanel", [&](Engine::GameObject* o) {
        object = o;
        ++calls;
    });
    // The name is in lower case on purpose of the check below: the template found still reports
    // its own spelling, CommonPanel.
    manager().LoadTemplateAsync(ABManager::TemplateCommon, "commonpanel", [&](std::shared_ptr<ObjectTemplate> t) {
        objectTemplate = std::move(t);
        ++calls;
    });
    manager().LoadResAsync<ObjectTemplate>(ABManager::TemplateCommon, "CommonPanel",
                                           [&](std::shared_ptr<ObjectTemplate> t) {
                                               instantiatedAsTemplate = std::move(t);
                                               ++calls;
                                           });
    // The three loads may end in any order, so the test waits for the count and not for one of the
    // results.
    ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return calls == 3; }));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->name(), "CommonPanel");
    EXPECT_EQ(object->childCount(), 2u);
    ASSERT_TRUE(objectTemplate);
    EXPECT_EQ(objectTemplate->name(), "CommonPanel");
    EXPECT_EQ(instantiatedAsTemplate, nullptr); // a scene object is not a template
    EXPECT_EQ(engine.runtime.findObject("CommonPanel"), object);
}

// Of four requests for a sprite only one may call back. No requester, a destroyed requester and a
// missing sprite all end in silence, unlike LoadResAsync, which calls back with null for a bundle
// given up.
TEST_F(ABManagerTest, SpritesOnlyForARequesterStillThere)
{
    readManifest();
    Engine::GameObject* keeper = engine.runtime.createObject("Keeper");
    Engine::GameObject* leaver = engine.runtime.createObject("Leaver");
    std::shared_ptr<Engine::Sprite> kept;
    int calls = 0;
    manager().LoadSpriteAsync("images/ui", "Button", keeper, [&](std::shared_ptr<Engine::Sprite> s) {
        kept = std::move(s);
        ++calls;
    });
    manager().LoadSpriteAsync("images/ui", "Button", nullptr,
                              [&](std::shared_ptr<Engine::Sprite>) { ADD_FAILURE() << "none"; });
    manager().LoadSpriteAsync("images/ui", "Button", leaver,
                              [&](std::shared_ptr<Engine::Sprite>) { ADD_FAILURE() << "gone"; });
    manager().LoadSpriteAsync("images/ui", "Missing", keeper,
                              [&](std::shared_ptr<Engine::Sprite>) { ADD_FAILURE() << "missing"; });
    // The request was accepted while this object was alive. It goes before any frame runs, so the
    // requester has to be checked again when the sprite is delivered.
    leaver->destroy();
    ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return kept != nullptr; }));
    // The other three loads may end after the first, so a few frames more give their callbacks the
    // chance to fail the test.
    engine.steps(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(kept->rect, (Engine::Rect{0, 0, 16, 8}));
    EXPECT_FLOAT_EQ(kept->pivotX, 0.5f);
    EXPECT_FLOAT_EQ(kept->pivotY, 0.5f);
}

// The key and the loader stay the same across a reload; only the file behind them changes. The
// locale is looked up at each fetch, so a bundle already loaded keeps its old language until
// UnloadAB is called.
TEST_F(ABManagerTest, ReloadFetchesTheCurrentLocale)
{
    Loader* images = ABLoader::LoadAB("locale/images");
    auto waiter = images->SendRequest();
    ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return released(waiter); }));
    EXPECT_TRUE(images->LoadedBundle->Find("logo-zh-cn"));
    LocaleManager::CurrentLocale = "en-us";
    LocaleManager::CurrentLocaleIndex = 0;
    bool done = false;
    // Despite its name this call also fetches the bundle again. Its callback runs once the new
    // bundle is in place, so LoadedBundle can be read right after.
    manager().UnloadAB("locale/images", [&] { done = true; });
    ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return done; }));
    EXPECT_TRUE(images->LoadedBundle->Find("logo-en-us"));
    EXPECT_EQ(Loader::abDic.at("locale/images"), images->LoadedBundle);
    EXPECT_EQ(images->fetchCount(), 2);
}

TEST_F(ABManagerTest, BundleReloadedWhileFetchingIsServedOnce)
{
    readManifest();
    int calls = 0;
    manager().LoadResAsync<TextAsset>("music/bgm", "info", [&](std::shared_ptr<TextAsset> a) {
        EXPECT_TRUE(a);
        ++calls;
    });
    Loader* loader = ABLoader::LoadAB("music/bgm");
    // Holds the test until the first fetch is in flight. Without this wait the reload could come
    // before the fetch and the overlap would not be tested.
    ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return loader->request != nullptr; }));
    manager().UnloadAB("music/bgm", nullptr); // while the first fetch runs
    // The callback alone is not enough to wait for, as the second fetch may still be running then
    // and LoadedBundle could change after the checks.
    ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return calls > 0 && !loader->request; }));
    engine.steps(10);
    EXPECT_EQ(calls, 1);
    // One fetch for the load and one for the reload, yet the requester is served once.
    EXPECT_EQ(loader->fetchCount(), 2);
    EXPECT_EQ(Loader::abDic.at("music/bgm"), loader->LoadedBundle);
}

TEST_F(ABManagerTest, MissingBundleIsLoggedRetriedWithinTheBoundAndForgotten)
{
    ServicesTest::TempDir root;
    // Only the manifest is copied. It can be read and still lists fonts/normal, but the bundle's
    // file is absent, so the failure is in the fetch of the bundle and not in the manifest.
    std::filesystem::copy_file(std::string(CLIENT_STREAMING_ASSETS_DIR) + "/Android", root.file("Android"));
    AssetbundleLoader::ROOT_PATH = root.path();
    readManifest();
    // Capturing begins after the manifest is read, so the counts below cover the bundle's errors.
    Engine::LogCapture capture;
    int calls = 0;
    // Non-null at first, so the null below proves that the callback ran with none.
    std::shared_ptr<TextAsset> got = std::make_shared<TextAsset>("x", "placeholder");
    manager().LoadResAsync<TextAsset>("fonts/normal", "info", [&](std::shared_ptr<TextAsset> a) {
        got = std::move(a);
        ++calls;
    });
    Loader* loader = ABLoader::LoadAB("fonts/normal");
    // Two fetches are the maxAttempts of SetUp. The request must be clear too, as the count is
    // already 2 while the second attempt runs.
    ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return loader->fetchCount() == 2 && !loader->request; }));
    ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return calls > 0; }));
    engine.steps(20);
    EXPECT_EQ(calls, 1) << "the load of a bundle given up calls back, with none";
    EXPECT_EQ(got, nullptr);
    // Each attempt logs its own error with the full path, hence 2 and not 1.
    EXPECT_EQ(capture.count(Engine::LogLevel::Error, "add dependencies error: " + root.path() + "/fonts/normal"), 2);
    EXPECT_EQ(Loader::abDic.count("fonts/normal"), 0u);
    // The file appears: the next request fetches again and succeeds.
    std::filesystem::create_directories(root.file("fonts"));
    std::filesystem::copy_file(std::string(CLIENT_STREAMING_ASSETS_DIR) + "/fonts/normal", root.file("fonts/normal"));
    // The same loader object is used again: giving up leaves no lasting mark, and a new request
    // begins with fresh attempts.
    auto waiter = loader->SendRequest();
    ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return released(waiter); }));
    EXPECT_TRUE(loader->LoadedBundle);
}

// A copy of the built-in bundles without `missing`, as the streaming folder.
void copyStreamingWithout(const ServicesTest::TempDir& root, const std::vector<std::string>& missing)
{
    std::filesystem::copy(CLIENT_STREAMING_ASSETS_DIR, root.path(), std::filesystem::copy_options::recursive);
    // remove returns false for a file that isn't there, so a misspelt name fails the test and does
    // not leave the folder complete without notice.
    for (const std::string& name : missing)
        ASSERT_TRUE(std::filesystem::remove(root.file(name))) << name;
}

// A bundle given up fails the preload list that holds it: the done flag stays
// clear, the failed flag is set, the chain stops, and a later call tries again.
TEST_F(ABManagerTest, FailedBundleFailsItsPreloadList)
{
    ServicesTest::TempDir root;
    // ui/first belongs to the start app list, the first of the chain, so its failure must keep
    // both later lists from starting.
    copyStreamingWithout(root, {"ui/first"});
    AssetbundleLoader::ROOT_PATH = root.path();
    readManifest();
    Engine::LogCapture capture;
    manager().PreloadStartAppAssetbundles();
    ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return manager().isStartAppInitFailed(); }));
    EXPECT_FALSE(manager().IsStartAppInited());
    EXPECT_EQ(capture.count(Engine::LogLevel::Error, "preload of the start app list failed: ui/first not loaded"), 1);
    // The entries after the failed one were still fetched; the main list was not started.
    EXPECT_TRUE(ABLoader::LoadAB("ui/start")->LoadedBundle);
    // Time for the main list to begin if it were started by mistake. music/effects must remain
    // unfetched.
    engine.steps(20);
    EXPECT_EQ(ABLoader::LoadAB("music/effects")->fetchCount(), 0);
    EXPECT_FALSE(manager().isMainInitSuccessed());
    EXPECT_FALSE(manager().isMainInitFailed());

    // The bundle appears: a new call runs the whole chain to its end.
    std::filesystem::copy_file(std::string(CLIENT_STREAMING_ASSETS_DIR) + "/ui/first", root.file("ui/first"));
    manager().PreloadStartAppAssetbundles();
    // The failed flag is cleared by the call itself, before any frame. A screen polling the flag
    // would otherwise take the old failure for a new one.
    EXPECT_FALSE(manager().isStartAppInitFailed());
    ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return manager().isBattleInitSuccessed(); }));
    EXPECT_TRUE(manager().IsStartAppInited());
    EXPECT_TRUE(manager().isMainInitSuccessed());
    EXPECT_FALSE(manager().isStartAppInitFailed());
    EXPECT_FALSE(manager().isMainInitFailed());
    EXPECT_FALSE(manager().isBattleInitFailed());
}

// Loads that need a bundle given up call back with none, and nothing that
// depends on it is fetched or served.
TEST_F(ABManagerTest, LoadsThatNeedAFailedBundleCallBackWithNone)
{
    ServicesTest::TempDir root;
    // ui/mainscenes depends on images/head, so the one missing file reaches both cases: once
    // directly and once through the dependency.
    copyStreamingWithout(root, {"images/head"});
    AssetbundleLoader::ROOT_PATH = root.path();
    readManifest();
    struct Case {
        const char* name;
        std::string bundle;
    };
    const Case cases[] = {
        {"the failed bundle itself", "images/head"},
        {"a bundle depending on it", "ui/mainscenes"},
    };
    // Keeps every call under its bundle. The wait below ends when both bundles have an entry, and
    // a second callback would show as a vector of size 2.
    std::map<std::string, std::vector<std::shared_ptr<TextAsset>>> results;
    for (const Case& c : cases)
        manager().LoadResAsync<TextAsset>(
            c.bundle, "info",
            [&results, bundle = c.bundle](std::shared_ptr<TextAsset> a) { results[bundle].push_back(std::move(a)); });
    ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return results.size() == 2; }));
    engine.steps(20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(results[c.bundle].size(), 1u);
        EXPECT_EQ(results[c.bundle][0], nullptr);
    }
    // The dependencies come first, so after a failed one the dependent bundle must not even be
    // asked for.
    EXPECT_EQ(ABLoader::LoadAB("ui/mainscenes")->fetchCount(), 0);
    EXPECT_FALSE(ABLoader::LoadAB("ui/mainscenes")->LoadedBundle);
}

// A bundle listed in the local version file is taken from the persistent folder; one that is not
// listed comes from the built-in folder, even when both are loaded in the same run.
TEST_F(ABManagerTest, UpdatedBundleComesFromThePersistentFolder)
{
    ServicesTest::TempDir persistent;
    DownloadConfig::downLoadPath = persistent.path();
    std::string error;
    ASSERT_TRUE(BundlePack::writeBundle(persistent.file("fonts/normal"), {{"info.json", "updated"}}, error)) << error;
    ServicesTest::writeFile(VersionMgr::LocalVersionFilePath(), "fonts/normal,00,v\nR");
    VersionMgr versions;
    // Comes before the loads, so that the listed names are known when the loader chooses between
    // the two folders.
    versions.GetClientVersion();
    readManifest();
    // Two independent loads: either may finish first, so the texts are kept by bundle.
    std::map<std::string, std::string> texts;
    // The loop variable is a string made from the literal, and the lambda holds its own copy,
    // since the callbacks run long after the loop has ended.
    for (const std::string bundle : {"fonts/normal", "images/ui"})
        manager().LoadResAsync<TextAsset>(bundle, "info", [&texts, bundle](std::shared_ptr<TextAsset> a) {
            texts[bundle] = a ? a->text() : "<none>";
        });
    ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return texts.size() == 2; }));
    EXPECT_EQ(texts["fonts/normal"], "updated");
    EXPECT_EQ(texts["images/ui"], "{\"bundle\": \"images/ui\"}\n"); // not listed: the built-in copy
    ASSERT_TRUE(ABLoader::LoadAB("fonts/normal")->LoadedBundle);
    EXPECT_EQ(ABLoader::LoadAB("fonts/normal")->LoadedBundle->source(), persistent.file("fonts/normal"));
}

// Without a manifest no bundle can be resolved. A load already waiting for it ends without a
// callback, in contrast to a bundle given up, which calls back with null.
TEST_F(ABManagerTest, MissingManifestEndsTheWaitingLoads)
{
    ServicesTest::TempDir empty;
    AssetbundleLoader::ROOT_PATH = empty.path();
    Engine::LogCapture capture;
    bool called = false;
    manager().LoadResAsync<TextAsset>("fonts/normal", "info", [&](std::shared_ptr<TextAsset>) { called = true; });
    manager().startRoutine(manager().InitManifest());
    ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return manager().manifestFailed(); }));
    // Ten steps of 0.1 s make 1 s, long enough for the waiting load to wake from its half-second
    // sleep and see the failure.
    engine.steps(10, 0.1);
    EXPECT_FALSE(called);
    // One line for each of the two attempts, then a single closing error when the manifest is
    // given up.
    EXPECT_EQ(capture.count(Engine::LogLevel::Error, "manifest request failed"), 2);
    EXPECT_EQ(capture.count(Engine::LogLevel::Error, "the bundle manifest is missing"), 1);
}

} // namespace

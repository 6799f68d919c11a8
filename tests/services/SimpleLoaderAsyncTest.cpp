#include "BundleWriter.h"
#include "ShippedBundlesTest.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "services/assets/BundleSceneLoader.h"
#include "services/assets/ObjectTemplateFactory.h"
#include "services/assets/SimpleLoader.h"
#include "services/ui/LoadingManager.h"
#include "services/ui/UiRequestLoader.h"
#include "services/util/RoutineManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

namespace {

Engine::RuntimeConfig withBundleScenes()
{
    Engine::RuntimeConfig config;
    config.sceneLoader = std::make_shared<BundleSceneLoader>();
    return config;
}

class SimpleLoaderAsyncTest : public ShippedBundlesTest {
protected:
    SimpleLoaderAsyncTest()
        : ShippedBundlesTest({"res/json/locale/en-us.json", "res/json/locale/es-es.json", "scenes/alertscene.scene"},
                             withBundleScenes())
    {}
};

TEST_F(SimpleLoaderAsyncTest, AsyncTextReadsRunOneAfterTheOther)
{
    std::vector<std::string> order;
    std::vector<std::uint64_t> frames;
    SimpleLoader::LoadTextAsync("Json/locale/en-us.json", [&](const std::string& text) {
        EXPECT_NE(text.find("Swordsman"), std::string::npos);
        order.push_back("en");
        frames.push_back(engine.runtime.time().frameCount);
    });
    SimpleLoader::LoadTextAsync("Json/locale/es-es.json", [&](const std::string& text) {
        EXPECT_NE(text.find("Espadachín"), std::string::npos);
        order.push_back("es");
        frames.push_back(engine.runtime.time().frameCount);
    });
    // The second read waits while the first holds the loader.
    EXPECT_TRUE(AssetbundleLoader::IsLoading());
    EXPECT_EQ(AssetbundleLoader::CachedAssetBundle("res/json/locale/es-es.json"), nullptr);
    ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"en", "es"}));
    // The second file was read only after the first had been delivered.
    EXPECT_LT(frames[0], frames[1]);
    EXPECT_FALSE(AssetbundleLoader::IsLoading());

    Engine::LogCapture capture;
    bool called = false;
    SimpleLoader::LoadTextAsync("Json/none.json", [&](const std::string&) { called = true; });
    ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return !AssetbundleLoader::IsLoading(); }));
    engine.steps(3);
    EXPECT_FALSE(called);
    EXPECT_EQ(capture.count(Engine::LogLevel::Error, "LoadResAsync error: Res/Json/none.json is null"), 1);
}

TEST_F(SimpleLoaderAsyncTest, StoppedLoadsFreeTheLoader)
{
    bool called = false;
    SimpleLoader::LoadTextAsync("Json/locale/en-us.json", [&](const std::string&) { called = true; });
    EXPECT_TRUE(AssetbundleLoader::IsLoading());
    RoutineManager::StopRoutineAll();
    EXPECT_FALSE(AssetbundleLoader::IsLoading());
    engine.steps(5);
    EXPECT_FALSE(called);
    // The next read is not held up by the stopped one.
    std::string text;
    SimpleLoader::LoadTextAsync("Json/locale/en-us.json", [&](const std::string& t) { text = t; });
    ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return !text.empty(); }));
}

TEST_F(SimpleLoaderAsyncTest, ScenesFromSceneBundles)
{
    std::vector<bool> flags;
    SimpleLoader::LoadSceneAsync(
        "AlertScene", [&](bool flag) { flags.push_back(flag); }, Engine::LoadSceneMode::Additive, false);
    SimpleLoader::LoadSceneAsync(
        "NoSuchScene", [&](bool flag) { flags.push_back(flag); }, Engine::LoadSceneMode::Additive, false);
    ASSERT_TRUE(ServicesTest::stepUntil(
        engine, [&] { return flags.size() == 2 && engine.runtime.scenes().sceneByName("AlertScene") != nullptr; }));
    EXPECT_EQ(flags, (std::vector<bool>{true, true})); // true also without a scene bundle
    EXPECT_NE(engine.runtime.findObject("AlertCanvas"), nullptr);
    EXPECT_EQ(engine.runtime.scenes().sceneByName("NoSuchScene"), nullptr);
    EXPECT_EQ(engine.runtime.scenes().sceneCount(), 2u);

    // Loading it again unloads the loaded one first (still one AlertScene),
    // behind the waiting overlay, which the manifest step has built.
    ASSERT_TRUE(ServicesTest::stepUntil(engine, [] { return LoadingManager::Instance().canvas() != nullptr; }));
    bool again = false;
    SimpleLoader::LoadSceneAsync(
        "AlertScene", [&](bool) { again = true; }, Engine::LoadSceneMode::Additive, true);
    EXPECT_TRUE(LoadingManager::Instance().Show());
    EXPECT_EQ(LoadingManager::Instance().waitKey(), std::optional<std::string>("AlertScene"));
    ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return again && engine.runtime.scenes().sceneCount() == 2; }));
    engine.steps(3);
    EXPECT_EQ(engine.runtime.scenes().sceneCount(), 2u);
}

// A scene whose bundle is missing never comes to close its wait: the loader
// closes it (logged), so later requests can show the overlay again. Waits of
// other requests stay as they are.
TEST_F(SimpleLoaderAsyncTest, MissingSceneBundleClosesItsWait)
{
    LoadingManager& overlay = LoadingManager::Instance();
    ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return overlay.canvas() != nullptr; }));
    struct Case {
        const char* name;
        std::optional<std::string> before; // shown before the load: the wait key ("" for none)
        bool showLoading;
        bool shownAfter;
    };
    const Case cases[] = {
        {"its own wait", std::nullopt, true, false},
        {"a keyless wait of another request", "", false, true},
        {"the wait for another scene", "MainScene", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before)
            overlay.show("", c.before->empty() ? std::nullopt : c.before);
        Engine::LogCapture capture;
        bool called = false;
        SimpleLoader::LoadSceneAsync(
            "NoSuchScene", [&](bool) { called = true; }, Engine::LoadSceneMode::Additive, c.showLoading);
        EXPECT_TRUE(overlay.Show());
        ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return called; }));
        EXPECT_EQ(overlay.Show(), c.shownAfter);
        EXPECT_EQ(capture.count(Engine::LogLevel::Error, "scene NoSuchScene not loaded"), 1);
        // Whatever stays shown is closed by its own request.
        overlay.close(c.before && !c.before->empty() ? c.before : std::nullopt);
        EXPECT_FALSE(overlay.Show());
    }
    overlay.show("later", "AlertScene");
    EXPECT_TRUE(overlay.Show()) << "a later show is not ignored";
    overlay.close("AlertScene");
}

// A scene bundle without its scene, or with a damaged one, brings no scene to
// close the overlay's wait either: the failed load closes it (the scene loader
// logs the fault), so a later show is not ignored. Another request's wait
// stays.
TEST_F(SimpleLoaderAsyncTest, SceneAbsentOrDamagedInItsBundleClosesItsWait)
{
    LoadingManager& overlay = LoadingManager::Instance();
    ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return overlay.canvas() != nullptr; }));
    ServicesTest::TempDir root;
    struct Case {
        const char* name;
        const char* scene;
        BundlePack::Entry entry; // the bundle's one entry
        const char* logged;
        std::optional<std::string> before; // a wait shown before the load
    };
    const Case cases[] = {
        {"a bundle without its scene",
         "HollowScene",
         {"HollowScene.txt", "a text, no scene"},
         "holds no scene HollowScene",
         std::nullopt},
        {"a scene cut short",
         "CutScene",
         {"CutScene.scene", R"({"objects": [{"name": "Ca)"},
         "is not a scene description",
         std::nullopt},
        {"a scene whose objects are no array",
         "BrokenScene",
         {"BrokenScene.scene", R"({"objects": 5})"},
         "objects: missing or not an array",
         std::nullopt},
        {"the wait for another scene",
         "HiddenScene",
         {"HiddenScene.txt", "a text, no scene"},
         "holds no scene HiddenScene",
         "MainScene"},
    };
    for (const Case& c : cases) {
        const std::string key = AssetbundleLoader::ToLower(BundleSceneLoader::ScenePath(c.scene));
        std::string error;
        ASSERT_TRUE(BundlePack::writeBundle(root.file(key), {c.entry}, error)) << error;
        AssetbundleLoader::RemoveAssetBundle(key);
    }
    AssetbundleLoader::ROOT_PATH = root.path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before)
            overlay.show("", c.before);
        Engine::LogCapture capture;
        bool called = false;
        SimpleLoader::LoadSceneAsync(
            c.scene, [&](bool) { called = true; }, Engine::LoadSceneMode::Additive, true);
        EXPECT_TRUE(overlay.Show());
        ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return called; }));
        engine.steps(3); // the scene would have arrived
        EXPECT_EQ(engine.runtime.scenes().sceneByName(c.scene), nullptr);
        EXPECT_EQ(capture.count(Engine::LogLevel::Error, c.logged), 1);
        EXPECT_EQ(overlay.Show(), c.before.has_value());
        if (c.before) {
            EXPECT_EQ(overlay.waitKey(), c.before);
            overlay.close(c.before);
        }
        EXPECT_FALSE(overlay.Show());
        overlay.show("later", "AlertScene");
        EXPECT_TRUE(overlay.Show());
        EXPECT_EQ(overlay.loadTipStr, "later") << "a later show is not ignored";
        EXPECT_EQ(overlay.waitKey(), std::optional<std::string>("AlertScene"));
        overlay.close("AlertScene");
        overlay.loadTipStr.clear();
    }
    for (const Case& c : cases)
        AssetbundleLoader::RemoveAssetBundle(AssetbundleLoader::ToLower(BundleSceneLoader::ScenePath(c.scene)));
}

TEST_F(SimpleLoaderAsyncTest, NamedBundleLoadsCallBackOnlyForPresentRequesters)
{
    Engine::GameObject* requester = engine.runtime.createObject("Widget");
    std::shared_ptr<TextAsset> got;
    SimpleLoader::LoadAsync<TextAsset>("images/ui", "info", requester, [&](std::shared_ptr<TextAsset> t) { got = t; });
    SimpleLoader::LoadAsync<TextAsset>("images/ui", "info", nullptr,
                                       [&](std::shared_ptr<TextAsset>) { ADD_FAILURE() << "no requester"; });
    ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return got != nullptr; }));

    Engine::LogCapture capture;
    std::shared_ptr<Engine::Sprite> sprite;
    SimpleLoader::LoadSpriteAsync("images/ui", "Button", requester,
                                  [&](std::shared_ptr<Engine::Sprite> s) { sprite = s; });
    SimpleLoader::LoadSpriteAsync("images/ui", "Nope", requester,
                                  [&](std::shared_ptr<Engine::Sprite>) { ADD_FAILURE(); });
    std::shared_ptr<Engine::Sprite> custom;
    SimpleLoader::LoadSpriteAsync("images/ui", "Button", requester,
                                  [&](std::shared_ptr<Engine::Sprite> s) { custom = s; }, 50.0f, 2,
                                  Engine::SpriteMeshType::FullRect, {1, 2, 3, 4});
    ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return sprite && custom; }));
    engine.steps(3);
    EXPECT_EQ(capture.count(Engine::LogLevel::Error, "texture Nope is null @images/ui"), 1);
    EXPECT_FLOAT_EQ(custom->pixelsPerUnit, 50.0f);
    EXPECT_EQ(custom->meshType, Engine::SpriteMeshType::FullRect);
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 100.0f);
}

TEST_F(SimpleLoaderAsyncTest, InstantiatedObjectDestroyedAfterItsDelay)
{
    SimpleLoader::InstantiateSceneObjectAtPositionAndDestoryDelayAsync(ABManager::TemplateBattle, "HitEffect",
                                                                       Engine::Vector3(3, 0, 4), 2.0f);
    Engine::Handle<Engine::GameObject> effect;
    ASSERT_TRUE(ServicesTest::stepUntil(
        engine,
        [&] {
            effect = engine.runtime.findObject("HitEffect");
            return effect.alive();
        },
        0.1));
    EXPECT_EQ(effect->transform().localPosition(), Engine::Vector3(3, 0, 4));
    EXPECT_EQ(effect->parent(), nullptr);
    engine.steps(19, 0.1); // 1.9 s
    EXPECT_TRUE(effect.alive());
    engine.steps(2, 0.1);
    EXPECT_FALSE(effect.alive());
}

TEST_F(SimpleLoaderAsyncTest, TemplateFactoryParentsOnlyUnderAPresentParent)
{
    Engine::GameObject* stays = engine.runtime.createObject("Stays");
    Engine::GameObject* goes = engine.runtime.createObject("Goes");
    stays->transform().setLocalPosition(Engine::Vector3(10, 0, 0));
    Engine::GameObject* under = nullptr;
    Engine::GameObject* orphan = nullptr;
    int calls = 0;
    ObjectTemplateFactory::create("HitEffect", stays, [&](Engine::GameObject* o) {
        under = o;
        ++calls;
    });
    ObjectTemplateFactory::create("HitEffect", goes, [&](Engine::GameObject* o) {
        orphan = o;
        ++calls;
    });
    bool missingCalled = false;
    ObjectTemplateFactory::create("NoTemplate", stays, [&](Engine::GameObject* o) {
        EXPECT_EQ(o, nullptr);
        missingCalled = true;
    });
    goes->destroy();
    ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return calls == 2 && missingCalled; }));
    ASSERT_NE(under, nullptr);
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(under->parent(), stays);
    // The world position is kept: (0, 0.5, 0) in the world, so -10 locally.
    EXPECT_EQ(under->transform().position(), Engine::Vector3(0, 0.5f, 0));
    EXPECT_EQ(orphan->parent(), nullptr);
}

TEST(SimpleLoaderSyncTemplates, SpritesAndTemplatesFromOneFileBundles)
{
    Engine::SteppedRuntime engine;
    ServicesTest::Restore<std::string> root(AssetbundleLoader::ROOT_PATH);
    AssetbundleLoader::ROOT_PATH = CLIENT_STREAMING_ASSETS_DIR;
    std::shared_ptr<Engine::Sprite> sprite = SimpleLoader::LoadSprite("Images/Icon", ".png");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->rect, (Engine::Rect{0, 0, 12, 10}));
    EXPECT_EQ(sprite->border, (std::array<float, 4>{44, 44, 44, 44}));
    EXPECT_EQ(sprite->meshType, Engine::SpriteMeshType::Tight);
    EXPECT_EQ(SimpleLoader::LoadSprite("Images/None", ".png"), nullptr);
    ASSERT_TRUE(SimpleLoader::LoadTemplate("Templates/LoadingTip", ".template"));
    Engine::GameObject* tip = SimpleLoader::InstantiateSceneObject("Templates/LoadingTip", "ignored");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->name(), "LoadingTip");
    EXPECT_EQ(SimpleLoader::InstantiateSceneObject("Templates/None", ""), nullptr);
}

TEST_F(SimpleLoaderAsyncTest, PathsLeavingTheDataFoldersAreRefused)
{
    // A bundle outside the data folders, at a lower-case path (the loaders
    // lower-case what they are given).
    struct Outside {
        std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("svc-escape-" + std::to_string(::getpid()));
        ~Outside()
        {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        }
    } outside;
    std::string error;
    ASSERT_TRUE(
        BundlePack::writeBundle((outside.folder / "secret.json").string(), {{"secret.json", "secret text"}}, error))
        << error;
    std::string up;
    for (int i = 0; i < 40; ++i)
        up += "../";
    const std::string relative = outside.folder.relative_path().string() + "/secret.json";
    const std::string evil = up + relative; // below "Res/", as the one-file loads take it
    Engine::LogCapture capture;

    EXPECT_EQ(SimpleLoader::LoadText(evil, true), std::nullopt);

    std::optional<std::string> asyncText;
    SimpleLoader::LoadTextAsync(evil, [&](const std::string& text) { asyncText = text; });

    std::optional<std::string> namedText;
    ABManager::getInstance()->LoadResAsync<TextAsset>(
        up + relative, "secret", [&](std::shared_ptr<TextAsset> t) { namedText = t ? t->text() : std::string(); });

    EXPECT_EQ(AssetbundleLoader::GetFilePath(up + relative), "");

    ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] {
        return capture.count(Engine::LogLevel::Error, "refused") >= 4 && !AssetbundleLoader::IsLoading();
    }));
    engine.steps(10);
    EXPECT_EQ(asyncText, std::nullopt);
    EXPECT_NE(namedText, std::optional<std::string>("secret text"));
    EXPECT_EQ(capture.count(Engine::LogLevel::Error, "refused"), 4);
}

} // namespace

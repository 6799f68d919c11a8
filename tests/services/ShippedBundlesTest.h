// A fixture on the bundles the build shipped: the loaders read the build's
// streaming assets (the previous root restored after the test), the bundles
// a test names are dropped from the loaders' cache first so that each test
// opens them itself, and the manifest is loaded before the test body runs.
#pragma once

#include "ServicesTestSupport.h"

#include "engine/GameObject.h"
#include "engine/testing/SteppedRuntime.h"
#include "services/assets/ABManager.h"
#include "services/assets/AssetbundleLoader.h"
#include "services/assets/SimpleLoader.h"
#include "services/ui/UiRequestLoader.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

class ShippedBundlesTest : public ::testing::Test {
protected:
    explicit ShippedBundlesTest(std::initializer_list<const char*> fresh, Engine::RuntimeConfig config = {})
        : engine(std::move(config)), m_fresh(fresh.begin(), fresh.end())
    {}

    void SetUp() override
    {
        m_savedRoot = AssetbundleLoader::ROOT_PATH;
        AssetbundleLoader::ROOT_PATH = CLIENT_STREAMING_ASSETS_DIR;
        for (const std::string& bundle : m_fresh)
            AssetbundleLoader::RemoveAssetBundle(bundle);
        SimpleLoader::InstallUiRequestLoaders();
        ABManager::getInstance()->startRoutine(ABManager::getInstance()->InitManifest());
        ASSERT_TRUE(ServicesTest::stepUntil(engine, [] { return ABManager::getInstance()->mainManifest.has_value(); }));
    }
    void TearDown() override
    {
        UiRequestLoader::setSceneLoader({});
        UiRequestLoader::setTemplateLoader({});
        AssetbundleLoader::ROOT_PATH = m_savedRoot;
    }

    // The template `name` of `bundle`, instantiated by the asynchronous loader.
    Engine::GameObject* Instantiate(const std::string& bundle, const std::string& name)
    {
        Engine::GameObject* made = nullptr;
        bool arrived = false;
        SimpleLoader::InstantiateSceneObjectAsync(bundle, name, [&](Engine::GameObject* object) {
            made = object;
            arrived = true;
        });
        EXPECT_TRUE(ServicesTest::stepUntil(engine, [&] { return arrived; })) << bundle << " " << name;
        return made;
    }

    Engine::SteppedRuntime engine;

private:
    std::vector<std::string> m_fresh;
    std::string m_savedRoot;
};

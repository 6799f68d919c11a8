#pragma once
// Shared by the localised widget tests: the shipped bundles and locale
// tables, the current locale "zh-cn" at the start, locale switches through
// LocaleManager::ChangeLocale, and every process-wide value put back after.

#include "ServicesTestSupport.h"

#include "engine/GameObject.h"
#include "services/assets/ABManager.h"
#include "services/assets/AssetbundleLoader.h"
#include "services/config/DownloadConfig.h"
#include "services/config/XMLManage.h"
#include "services/locale/LocaleManager.h"

#include <gtest/gtest.h>

#include <string>

namespace ServicesTest {

class LocaleWidgetFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        DownloadConfig::downLoadPath = m_data.path();
        XMLManage::ResetInstance();
        AssetbundleLoader::ROOT_PATH = CLIENT_STREAMING_ASSETS_DIR;
        LocaleManager::CurrentLocale = "zh-cn";
        LocaleManager::CurrentLocaleIndex = 3;
        LocaleManager::ClearLocaleVoiceNull = nullptr;
        ABManager::getInstance()->startRoutine(ABManager::getInstance()->InitManifest());
        ASSERT_TRUE(stepUntil(engine, [] { return ABManager::getInstance()->mainManifest.has_value(); }));
        ASSERT_TRUE(LocaleManager::InitLocalJson());
        m_registeredBefore = LocaleManager::onLocaleChangeDelegate.size();
    }
    void TearDown() override
    {
        LocaleManager::Tables.clear();
        XMLManage::ResetInstance();
    }

    // Switches the locale and steps until the locale-bound bundles have been
    // reloaded and the callbacks told.
    void switchTo(const std::string& locale)
    {
        bool told = false;
        const auto handle = LocaleManager::onLocaleChangeDelegate.add([&] { told = true; });
        LocaleManager::ChangeLocale(locale);
        ASSERT_TRUE(stepUntil(engine, [&] { return told; }));
        LocaleManager::onLocaleChangeDelegate.remove(handle);
    }
    [[nodiscard]] std::size_t registered() const
    {
        return LocaleManager::onLocaleChangeDelegate.size() - m_registeredBefore;
    }
    // A new object, inactive when `active` is false (its components then
    // wake when it is first activated).
    Engine::GameObject* object(const std::string& name, bool active = true)
    {
        Engine::GameObject* o = engine.runtime.createObject(name);
        o->setActive(active);
        return o;
    }

    TempDir m_data;
    Restore<std::string> m_savedPath{DownloadConfig::downLoadPath};
    Restore<std::string> m_savedRoot{AssetbundleLoader::ROOT_PATH};
    Restore<std::string> m_savedLocale{LocaleManager::CurrentLocale};
    Restore<int> m_savedIndex{LocaleManager::CurrentLocaleIndex};
    Restore<std::function<void()>> m_savedVoiceReset{LocaleManager::ClearLocaleVoiceNull};
    std::size_t m_registeredBefore = 0;
    Engine::SteppedRuntime engine;
};

} // namespace ServicesTest

/*
 * Drives AudioManager through stepped frames and checks which clips it requests, what it plays,
 * and which settings it stores. In the first fixture a fake clip loader queues the requests, and a
 * test releases them with deliver(), so it can change settings between request and arrival.
 * Results come back through a recording audio device, scripted key input, captured toast and quit
 * calls, and the XMLManage store. Those hooks, the settings store and the manager itself are
 * static state, so the fixtures reset them around a test. The second fixture leaves the fake
 * loader out and waits for real bundles to load.
 */
#include "ServicesTestSupport.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/testing/ScriptedInput.h"
#include "services/assets/ABManager.h"
#include "services/assets/AssetbundleLoader.h"
#include "services/config/DownloadConfig.h"
#include "services/config/XMLManage.h"
#include "services/locale/LocaleManager.h"
#include "services/media/AudioManager.h"
#include "services/sdk/SDKBase.h"
#include "services/sdk/SDKManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Clip loads held until the test delivers them, as bundles arrive on later frames.
struct PendingLoad {
    std::string bundle;
    std::string name;
    // deliver() checks this handle before calling done, because the component that asked may have
    // been destroyed in the meantime.
    Engine::Handle<Engine::Object> owner;
    std::function<void(std::shared_ptr<Engine::AudioClip>)> done;
};

Engine::RuntimeConfig withInput(const std::shared_ptr<Engine::ScriptedInput>& input,
                                const std::shared_ptr<Engine::RecordingAudioDevice>& device)
{
    Engine::RuntimeConfig config;
    config.input = input;
    config.audio = device;
    return config;
}

class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The path is set before the reset, so a settings instance created afterwards starts with
        // the temporary directory in place.
        DownloadConfig::downLoadPath = m_data.path();
        XMLManage::ResetInstance();
        AudioManager::LocaleVoiceNull = false;
        LocaleManager::CurrentLocale = "zh-cn";
        // This lambda and the two handlers below capture the fixture, so TearDown has to replace
        // them before the fixture dies; otherwise a later test could call into a destroyed object.
        AudioManager::SetClipLoader([this](const std::string& bundle, const std::string& name,
                                           Engine::Handle<Engine::Object> owner,
                                           std::function<void(std::shared_ptr<Engine::AudioClip>)> done) {
            m_loads.push_back({bundle, name, owner, std::move(done)});
        });
        AudioManager::SetToastHandler([this](const std::string& text) { m_toasts.push_back(text); });
        AudioManager::SetQuitHandler([this] { ++m_quits; });
    }
    void TearDown() override
    {
        // The runtime goes first, while the handlers are still installed. Left to member
        // destruction it would outlive m_loads and m_toasts, which are declared after it and so
        // destroyed earlier.
        m_engine.reset();
        AudioManager::SetClipLoader({});
        AudioManager::SetToastHandler({});
        AudioManager::SetQuitHandler({});
        AudioManager::LocaleVoiceNull = false;
        XMLManage::ResetInstance();
    }

    AudioManager& make()
    {
        Engine::GameObject* object = m_engine->runtime.createObject("Audio");
        AudioManager* manager = object->addComponent<AudioManager>();
        // One frame runs so that the manager has gone through its start-up before the test reads
        // its players or settings.
        m_engine->step(0.02);
        return *manager;
    }
    // Delivers every pending load, oldest first; `length` seconds per clip,
    // none for the names in `missing`.
    void deliver(float length = 1.0f, const std::vector<std::string>& missing = {})
    {
        // The queue is moved out before the loop because a done callback may request another clip,
        // and that push would invalidate the iteration. Such a request stays in m_loads for the
        // next deliver().
        auto loads = std::move(m_loads);
        m_loads.clear();
        for (auto& load : loads) {
            if (load.owner.get() == nullptr)
                continue;
            const bool gone = std::find(missing.begin(), missing.end(), load.name) != missing.end();
            // A null clip stands for a failed load. The silent clip takes the requested name,
            // which is how played() can report it later.
            load.done(gone ? nullptr : Engine::AudioClip::Silent(load.name, length));
        }
    }
    // Filters the device log down to Play calls in the order they happened. Music, effects and
    // voices share this log, and it grows until clearCalls(), so counts are cumulative within a
    // test.
    std::vector<std::string> played() const
    {
        std::vector<std::string> names;
        for (const auto& call : m_device->calls())
            if (call.kind == Engine::RecordingAudioDevice::Call::Kind::Play)
                names.push_back(call.clip);
        return names;
    }
    // Instance() is looked up on each call instead of being kept, so the helper still works after
    // a ResetInstance(). A key that was never written is expected to read as an empty string.
    std::string stored(const std::string& key) { return XMLManage::Instance().getVal(key); }
    void store(const std::string& key, const std::string& value) { XMLManage::Instance().Change(key, value); }

    ServicesTest::TempDir m_data;
    // The three Restore members are built before SetUp runs, so they see the statics as they were
    // before the fixture changed them.
    ServicesTest::Restore<std::string> m_savedPath{DownloadConfig::downLoadPath};
    ServicesTest::Restore<std::string> m_savedLocale{LocaleManager::CurrentLocale};
    ServicesTest::Restore<std::function<void()>> m_savedVoiceReset{LocaleManager::ClearLocaleVoiceNull};
    std::shared_ptr<Engine::ScriptedInput> m_input = std::make_shared<Engine::ScriptedInput>();
    std::shared_ptr<Engine::RecordingAudioDevice> m_device = std::make_shared<Engine::RecordingAudioDevice>();
    // Must stay below m_input and m_device: members are initialised in declaration order, and this
    // initialiser reads both.
    std::unique_ptr<Engine::SteppedRuntime> m_engine =
        std::make_unique<Engine::SteppedRuntime>(withInput(m_input, m_device));
    std::vector<PendingLoad> m_loads;
    std::vector<std::string> m_toasts;
    int m_quits = 0;
};

TEST_F(AudioManagerTest, FirstStartAppliesAndStoresTheDefaults)
{
    AudioManager& am = make();
    EXPECT_EQ(AudioManager::Am.get(), &am);
    EXPECT_TRUE(am.BgmOn());
    EXPECT_TRUE(am.EffectOn());
    for (const std::string& key :
         {AudioManager::KeyMusicVolume, AudioManager::KeyEffectVolume, AudioManager::KeyVoiceVolume}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(stored(key), "0.5");
    }
    EXPECT_FLOAT_EQ(am.MusicPlayer->volume(), 0.5f);
    EXPECT_FLOAT_EQ(am.SoundPlayer->volume(), 0.5f);
    EXPECT_FLOAT_EQ(am.VoicePlayer->volume(), 0.5f);
    EXPECT_NE(am.MusicPlayer, am.SoundPlayer);
    EXPECT_NE(am.SoundPlayer, am.VoicePlayer);
}

// The first manager keeps Am, and the newcomer takes its whole game object with it, not just the
// component. Tests that need a fresh manager therefore have to get rid of the old one first.
TEST_F(AudioManagerTest, ASecondInstanceRemovesItself)
{
    AudioManager& first = make();
    Engine::GameObject* other = m_engine->runtime.createObject("Audio2");
    other->addComponent<AudioManager>();
    m_engine->step(0.02);
    EXPECT_EQ(AudioManager::Am.get(), &first);
    EXPECT_EQ(m_engine->runtime.findObject("Audio2"), nullptr);
}

TEST_F(AudioManagerTest, StoredSettingsAtStart)
{
    struct Case {
        const char* name;
        std::map<std::string, std::string> settings;
        bool bgm;
        bool effect;
        // Volume expected on the player, which can differ from the stored text: with the voice
        // switch off the player is at 0 while "0.8" stays stored.
        float voiceVolume;
        // Checks just the keys listed here; a key left out is not compared.
        std::map<std::string, std::string> after;
    };
    // Start-up also rewrites what it read: "0,25" becomes "0.25", "7" is clamped to "1", "-1" to
    // "0", and the unreadable "loud" falls back to the default "0.5". A volume that ends up at 0
    // turns its channel off as well, which is why "-1" expects effect to be false.
    const std::vector<Case> cases = {
        {"volumes stored with a comma",
         {{"musicVolume", "0,25"}, {"effectVolume", "0.75"}},
         true,
         true,
         0.5f,
         {{"musicVolume", "0.25"}, {"effectVolume", "0.75"}, {"voiceVolume", "0.5"}}},
        {"music off by switch keeps its stored volume",
         {{"musicSwitch", "off"}, {"musicVolume", "0.3"}},
         false,
         true,
         0.5f,
         {{"musicVolume", "0.3"}}},
        {"volume 0 disables music and effects",
         {{"musicVolume", "0"}, {"effectVolume", "0"}},
         false,
         false,
         0.5f,
         {{"musicVolume", "0"}, {"effectVolume", "0"}}},
        {"effect switch off",
         {{"effectSwitch", "off"}, {"effectVolume", "0.9"}},
         true,
         false,
         0.5f,
         {{"effectVolume", "0.9"}}},
        {"voice switch off plays voices at 0",
         {{"voiceSwitch", "off"}, {"voiceVolume", "0.8"}},
         true,
         true,
         0.0f,
         {{"voiceVolume", "0.8"}}},
        {"out of range and broken volumes",
         {{"musicVolume", "7"}, {"effectVolume", "-1"}, {"voiceVolume", "loud"}},
         true,
         false,
         0.5f,
         {{"musicVolume", "1"}, {"effectVolume", "0"}, {"voiceVolume", "0.5"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is torn down and set up by hand so that a case starts with a new runtime and
        // no manager left from the previous one.
        TearDown();
        ServicesTest::TempDir data;
        DownloadConfig::downLoadPath = data.path();
        m_engine = std::make_unique<Engine::SteppedRuntime>(withInput(m_input, m_device));
        SetUp();
        // SetUp() has just pointed the path back at m_data, so it is set to this case's directory
        // again, and the settings instance is dropped once more before the case's values are
        // stored.
        DownloadConfig::downLoadPath = data.path();
        XMLManage::ResetInstance();
        for (const auto& [key, value] : c.settings)
            store(key, value);
        Engine::LogCapture quiet;
        // The manager is created after the settings are stored, since the test is about what it
        // reads at start.
        AudioManager& am = make();
        EXPECT_EQ(am.BgmOn(), c.bgm);
        EXPECT_EQ(am.EffectOn(), c.effect);
        EXPECT_FLOAT_EQ(am.VoicePlayer->volume(), c.voiceVolume);
        for (const auto& [key, value] : c.after)
            EXPECT_EQ(stored(key), value) << key;
        // The runtime is destroyed and the path moved back before `data` goes out of scope, so
        // neither is left using the case's directory.
        m_engine.reset();
        DownloadConfig::downLoadPath = m_data.path();
    }
}

TEST_F(AudioManagerTest, MusicSwitchOffIgnoresVolumeAndBgmOnStartsTheRememberedTrack)
{
    store(AudioManager::KeyMusicSwitch, "off");
    AudioManager& am = make();
    am.PlayMusic("main.wav", true);
    EXPECT_TRUE(m_loads.empty());
    // With music off the name is still remembered, though nothing is loaded; SetBgmOn(true) below
    // relies on it.
    EXPECT_EQ(am.musicFileName(), "main.wav");
    am.ChangeMusicVolume(0.9f);
    EXPECT_FALSE(am.BgmOn());
    // Empty shows two things: 0.9 was not stored, and start-up did not write the 0.5 default while
    // the switch was off.
    EXPECT_EQ(stored(AudioManager::KeyMusicVolume), "");
    am.SetBgmOn(true);
    ASSERT_EQ(m_loads.size(), 1u);
    EXPECT_EQ(m_loads[0].bundle, "music/bgm");
    EXPECT_EQ(m_loads[0].name, "main.wav");
    deliver();
    EXPECT_TRUE(am.MusicPlayer->isPlaying());
    // The loop flag was given while music was off, so it has to be remembered along with the name.
    EXPECT_TRUE(am.MusicPlayer->loop());
    am.SetBgmOn(false);
    EXPECT_FALSE(am.MusicPlayer->isPlaying());
}

TEST_F(AudioManagerTest, MusicRequests)
{
    AudioManager& am = make();
    am.PlayMusic("main.wav", true);
    deliver();
    ASSERT_TRUE(am.MusicPlayer->isPlaying());
    // The same track goes on without a new load.
    am.PlayMusic("main.wav", true);
    EXPECT_TRUE(m_loads.empty());
    EXPECT_EQ(played(), (std::vector<std::string>{"main.wav"}));
    // Another bundle names its own.
    am.PlayMusic("battle.wav", false, "music/battle");
    ASSERT_EQ(m_loads.size(), 1u);
    EXPECT_EQ(m_loads[0].bundle, "music/battle");
    // The old track stops at the request, not when the new clip arrives, so there is silence while
    // the load is pending.
    EXPECT_FALSE(am.MusicPlayer->isPlaying());
    deliver();
    EXPECT_TRUE(am.MusicPlayer->isPlaying());
    EXPECT_FALSE(am.MusicPlayer->loop());
    // The same track asked for twice before it came plays once, without a restart.
    am.PlayMusic("main.wav", true);
    // Changing the volume while the track is still loading requests it again, which makes two
    // pending loads of main.wav. Both are delivered, but the second finds the track already
    // playing and must not restart it.
    am.ChangeMusicVolume(0.7f);
    EXPECT_EQ(m_loads.size(), 2u);
    m_device->clearCalls();
    deliver();
    EXPECT_EQ(played(), (std::vector<std::string>{"main.wav"}));
    // An empty name stops the music and starts nothing.
    am.PlayMusic("", true);
    EXPECT_FALSE(am.MusicPlayer->isPlaying());
    EXPECT_TRUE(m_loads.empty());
}

// A finished load is checked against the current wish, not the one at request time. In the second
// case a.wav and b.wav are both pending and a.wav arrives first, yet b.wav alone is played.
TEST_F(AudioManagerTest, ALateMusicLoadPlaysOnlyWhileStillWanted)
{
    struct Case {
        const char* name;
        std::function<void(AudioManager&)> between;
        std::vector<std::string> plays;
    };
    const std::vector<Case> cases = {
        {"still wanted", [](AudioManager&) {}, {"a.wav"}},
        {"another track asked for meanwhile", [](AudioManager& am) { am.PlayMusic("b.wav", true); }, {"b.wav"}},
        {"music switched off meanwhile", [](AudioManager& am) { am.ChangeMusicVolume(0.0f); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_device->clearCalls();
        AudioManager& am = make();
        am.PlayMusic("a.wav", true);
        c.between(am);
        deliver();
        EXPECT_EQ(played(), c.plays);
        // Am must be released before the next make(), or the new manager would remove itself as a
        // second instance. The step lets the destruction take effect.
        AudioManager::Am->gameObject().destroy();
        m_engine->step(0.02);
        // The settings instance and the directory are both cleared, so a volume stored by one case
        // cannot reach the next.
        XMLManage::ResetInstance();
        std::filesystem::remove_all(m_data.path());
    }
}

TEST_F(AudioManagerTest, EffectRepeatSuppression)
{
    AudioManager& am = make();
    am.PlaySound("btn_clicked");
    am.PlaySound("btn_clicked"); // both asked before the first clip came: both play
    deliver();
    EXPECT_EQ(played().size(), 2u);
    // Two plays give one entry because the list is keyed by clip name.
    EXPECT_EQ(am.listSound().size(), 1u);
    m_engine->step(0.05);
    am.PlaySound("btn_clicked"); // within 0.1 s of its start
    EXPECT_TRUE(m_loads.empty());
    m_engine->steps(2, 0.05); // 0.12 s after: expired
    // The delivered clip lasts 1 s, yet its entry is already gone: effects expire by the time
    // since their start, not by clip length as voices do.
    EXPECT_TRUE(am.listSound().empty());
    am.PlaySound("btn_clicked");
    deliver();
    EXPECT_EQ(played().size(), 3u);
    EXPECT_EQ(m_device->calls().back().loop, false);
    // A missing clip plays nothing and lists nothing.
    am.PlaySound("none.wav");
    deliver(1.0f, {"none.wav"});
    EXPECT_EQ(played().size(), 3u);
    EXPECT_EQ(am.listSound().count("none.wav"), 0u);
    // Effects off: nothing is asked for.
    am.ChangeEffectVolume(0.0f);
    am.PlaySound("open_loot_box.wav");
    am.PlaySound("");
    EXPECT_TRUE(m_loads.empty());
}

TEST_F(AudioManagerTest, VoiceCapAndExpiry)
{
    AudioManager& am = make();
    for (const char* name : {"v1", "v2", "v3", "v4"})
        am.PlayVoice(name);
    ASSERT_EQ(m_loads.size(), 4u);
    // The suffix is the CurrentLocale value that SetUp chose.
    EXPECT_EQ(m_loads[0].bundle, "locale/voice.zh-cn");
    deliver(0.5f);
    EXPECT_EQ(am.listVoice().size(), 4u);
    // Voices are listed under name plus running number, so the fourth is "v4" + 4 = "v44". "v14"
    // would appear if the number were read at delivery, when the counter already stands at 4,
    // instead of being fixed per request.
    EXPECT_EQ(am.listVoice().count("v14"), 0u);
    EXPECT_EQ(am.listVoice().count("v44"), 1u);
    am.PlayVoice("v5"); // four listed: skipped
    EXPECT_TRUE(m_loads.empty());
    m_engine->steps(11, 0.05); // 0.55 s: end 0.5 s + 0.1 not yet passed
    EXPECT_EQ(am.listVoice().size(), 4u);
    // Now 13 steps of 0.05 s make 0.65 s, past the 0.6 s limit, so the entries are dropped and
    // there is room for another voice.
    m_engine->steps(2, 0.05);
    EXPECT_TRUE(am.listVoice().empty());
    am.PlayVoice("v5");
    EXPECT_EQ(m_loads.size(), 1u);
    deliver(0.5f);
    // The skipped v5 request used up no number, so the accepted one follows 4 directly.
    EXPECT_EQ(am.voiceIndex(), 5);

    // Skipped while the locale has no voices, and with effects off.
    AudioManager::LocaleVoiceNull = true;
    am.PlayVoice("v6");
    EXPECT_TRUE(m_loads.empty());
    // This hook on LocaleManager is expected to clear AudioManager's flag. It also leaves the
    // effects setting as the one thing that can block the next v6.
    LocaleManager::ClearLocaleVoiceNull();
    EXPECT_FALSE(AudioManager::LocaleVoiceNull);
    // Voices depend on the effects setting too: they are skipped here although the voice volume
    // itself was not changed.
    am.ChangeEffectVolume(0.0f);
    am.PlayVoice("v6");
    EXPECT_TRUE(m_loads.empty());
}

TEST_F(AudioManagerTest, VolumesAreClampedAndStoredWithPoints)
{
    struct Case {
        float volume;
        std::string text;
    };
    // 0.1f is not exactly 0.1, so the stored text has to be rounded to stay "0.1". NaN fails
    // ordered comparisons and can slip through a simple clamp; here it must end as "0".
    const std::vector<Case> cases = {{0.25f, "0.25"}, {1.5f, "1"},          {-0.5f, "0"},
                                     {0.1f, "0.1"},   {std::nanf(""), "0"}, {1.0f, "1"}};
    AudioManager& am = make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        am.ChangeEffectVolume(c.volume);
        EXPECT_EQ(stored(AudioManager::KeyEffectVolume), c.text);
        am.ChangeVoiceVolume(c.volume);
        EXPECT_EQ(stored(AudioManager::KeyVoiceVolume), c.text);
        // Both bounds are also false for NaN, so this pair would catch one that reached the
        // player.
        EXPECT_GE(am.VoicePlayer->volume(), 0.0f);
        EXPECT_LE(am.VoicePlayer->volume(), 1.0f);
    }
}

// Without a platform SDK the first press shows a hint and a second press within a time window
// quits. The second press here comes about 0.5 s after the hint and counts; the last one follows
// 25 steps of 0.1 s, so 2.5 s later the window is over.
TEST_F(AudioManagerTest, BackKeyExitWindowWithoutPlatformSdk)
{
    make();
    auto press = [this] { m_input->keyDown(Engine::KeyCode::Back); };
    auto release = [this] { m_input->keyUp(Engine::KeyCode::Back); };
    press();
    m_engine->step(0.1);
    EXPECT_EQ(m_toasts, (std::vector<std::string>{"再按一次退出"}));
    m_engine->steps(3, 0.1); // holding the key does not quit
    EXPECT_EQ(m_quits, 0);
    // The key has to go up first, since a held key does not count as a second press.
    release();
    m_engine->step(0.1);
    press();
    m_engine->step(0.1);
    EXPECT_EQ(m_quits, 1);
    release();
    m_engine->step(0.1);
    // After the window closed a press shows the hint again.
    m_engine->steps(25, 0.1);
    press();
    m_engine->step(0.1);
    EXPECT_EQ(m_quits, 1);
    EXPECT_EQ(m_toasts.size(), 2u);
}

class PlatformSdk final : public SDKBase {
public:
    // The id must be something other than None for the manager to take the SDK path. The counter
    // belongs to the caller and has to outlive the last Quit() call.
    explicit PlatformSdk(int* quits) : m_quits(quits) { SetPlatformId("Google"); }
    void Quit() override { ++*m_quits; }

private:
    int* m_quits;
};

TEST_F(AudioManagerTest, BackKeyWithPlatformSdkQuitsThroughItOnRelease)
{
    Engine::GameObject* sdkObject = m_engine->runtime.createObject("SDKManager");
    SDKManager* sdkManager = sdkObject->addComponent<SDKManager>();
    int sdkQuits = 0;
    // The SDK is installed before make(), so it is already there in the manager's first frame.
    sdkManager->SetSDK(std::make_unique<PlatformSdk>(&sdkQuits));
    make();
    // These two checks guard the setup: without an SDK and a platform id the key would follow the
    // hint path and the counts below would mean something else.
    ASSERT_NE(SDKManager::Instance()->sdk(), nullptr);
    ASSERT_NE(SDKManager::Instance()->sdk()->GetPlatformId(), SDKBase::Platform::None);
    m_input->keyDown(Engine::KeyCode::Back);
    m_engine->step(0.1);
    // The press alone does nothing; the quit comes in the frame after the key goes up.
    EXPECT_EQ(sdkQuits, 0);
    m_input->keyUp(Engine::KeyCode::Back);
    m_engine->step(0.1);
    EXPECT_EQ(sdkQuits, 1);
    EXPECT_TRUE(m_toasts.empty());
    EXPECT_EQ(m_quits, 0);
}

} // namespace

namespace {

// The shipped clips through the bundle loader.
class AudioManagerBundleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DownloadConfig::downLoadPath = m_data.path();
        XMLManage::ResetInstance();
        // The directory is a macro that the build has to define, and it must be set before the
        // manifest routine starts.
        AssetbundleLoader::ROOT_PATH = CLIENT_STREAMING_ASSETS_DIR;
        ABManager::getInstance()->startRoutine(ABManager::getInstance()->InitManifest());
        // Clip requests need the manifest, which arrives over several frames. A fatal failure here
        // makes gtest skip the test body.
        ASSERT_TRUE(ServicesTest::stepUntil(engine, [] { return ABManager::getInstance()->mainManifest.has_value(); }));
    }
    void TearDown() override { XMLManage::ResetInstance(); }

    ServicesTest::TempDir m_data;
    ServicesTest::Restore<std::string> m_savedPath{DownloadConfig::downLoadPath};
    ServicesTest::Restore<std::string> m_savedRoot{AssetbundleLoader::ROOT_PATH};
    ServicesTest::Restore<std::function<void()>> m_savedVoiceReset{LocaleManager::ClearLocaleVoiceNull};
    // Declared last, so it is destroyed first, while the temporary directory still exists.
    Engine::SteppedRuntime engine;
};

TEST_F(AudioManagerBundleTest, ShippedMusicAndEffectsPlay)
{
    auto* am = engine.runtime.createObject("Audio")->addComponent<AudioManager>();
    engine.step(0.02);
    am->PlayMusic("main.wav", true);
    ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return am->MusicPlayer->isPlaying(); }));
    ASSERT_NE(am->MusicPlayer->clip(), nullptr);
    // A length above 3 s shows that real audio arrived rather than an empty clip.
    EXPECT_GT(am->MusicPlayer->clipLength(), 3.0f);
    am->PlaySound("btn_clicked");
    // An effect stays listed for only a short time after it starts, so the list is polled while
    // frames run. The key is the name as passed, with or without an extension.
    ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return am->listSound().count("btn_clicked") == 1; }));
    am->PlaySound("open_loot_box.wav");
    ASSERT_TRUE(ServicesTest::stepUntil(engine, [&] { return am->listSound().count("open_loot_box.wav") == 1; }));
}

} // namespace

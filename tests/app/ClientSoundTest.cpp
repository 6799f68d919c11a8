// The windowed client's sound manager: made once per run, it receives the
// battle views' sound and voice requests and plays them on the runtime's
// audio device; the battle ends on the hash of the same battle without it.

#include "runner/ClientSound.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "runner/BattleRunner.h"
#include "services/config/DownloadConfig.h"
#include "services/config/XMLManage.h"
#include "services/media/AudioManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

// One clip request as the stub loader got it, recorded even when the owner has gone, so a list of
// these counts requests and not plays.
struct Load {
    std::string bundle;
    std::string name;
};

// Each Run builds a fresh runtime, but the recording device, the load list and the frame counter
// belong to the fixture and keep adding up until the test clears them. SetUp swaps process-wide
// state (download path, settings instance, clip loader), which TearDown has to put back for later
// tests.
class ClientSound : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manager stores its volumes: in a settings file of this test's own.
        m_dir = std::filesystem::temp_directory_path() / ("client-sound-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
        // The process id in the directory name keeps test processes running in parallel out of
        // each other's settings.
        DownloadConfig::downLoadPath = m_dir.string();
        XMLManage::ResetInstance();
        // Every clip arrives at once, a short silence.
        AudioManager::SetClipLoader([this](const std::string& bundle, const std::string& name,
                                           Engine::Handle<Engine::Object> owner,
                                           const std::function<void(std::shared_ptr<Engine::AudioClip>)>& done) {
            m_loads.push_back({bundle, name});
            // The owner can be destroyed before its clip arrives; the request then ends without a
            // callback.
            if (owner.get() != nullptr)
                done(Engine::AudioClip::Silent(name, 0.2f));
        });
    }
    void TearDown() override
    {
        // The loader captures this fixture, so it must be replaced before the fixture is
        // destroyed.
        AudioManager::SetClipLoader({});
        XMLManage::ResetInstance();
        DownloadConfig::downLoadPath = m_savedPath;
        // With an error code, a failed removal does not throw out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    // The battle through the scene on a stepped clock, with the window's
    // sound manager when `sound`.
    BattleRunner::BattleReport Run(BattleRunner::Options options, bool sound)
    {
        options.quiet = true;
        options.scene = true;
        auto clock = std::make_shared<Engine::ManualClock>();
        BattleRunner::SceneDriver driver;
        // The clock is captured by value, so the runtime and the frame callback advance and read
        // the same one.
        driver.makeRuntime = [this, clock, sound] {
            Engine::RuntimeConfig config;
            config.clock = clock;
            config.audio = m_device;
            auto runtime = std::make_unique<Engine::Runtime>(std::move(config));
            if (sound) {
                AudioManager& made = ClientScreens::AddSoundManager(*runtime);
                EXPECT_EQ(&ClientScreens::AddSoundManager(*runtime), &made) << "one manager a run";
            }
            return runtime;
        };
        // Returning true every time leaves the end of the run to the battle itself or to maxTime.
        driver.frame = [this, clock](Engine::Runtime& runtime) {
            clock->advance(1.0 / 60.0);
            runtime.frame();
            if (AudioManager::Am.get() != nullptr)
                ++m_framesWithManager;
            return true;
        };
        std::ostringstream out;
        std::ostringstream err;
        BattleRunner::BattleReport report;
        // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function with
        // a result.
        EXPECT_EQ(BattleRunner::RunBattle(options, out, err, &report, &driver), BattleRunner::kExitOk) << err.str();
        return report;
    }

    // An empty suffix matches every clip name, so playsOf("") counts all plays.
    [[nodiscard]] int playsOf(const std::string& suffix) const
    {
        int n = 0;
        for (const auto& call : m_device->calls())
            if (call.kind == Engine::RecordingAudioDevice::Call::Kind::Play && call.clip.ends_with(suffix))
                ++n;
        return n;
    }

    std::filesystem::path m_dir;
    // Initialised when the fixture is constructed, before SetUp overwrites the path.
    std::string m_savedPath = DownloadConfig::downLoadPath;
    std::shared_ptr<Engine::RecordingAudioDevice> m_device = std::make_shared<Engine::RecordingAudioDevice>();
    std::vector<Load> m_loads;
    long m_framesWithManager = 0;
};

TEST_F(ClientSound, TheBattleViewsRequestsReachTheManagerAndPlay)
{
    for (const char* mode : {"1v1", "3v3"}) {
        SCOPED_TRACE(mode);
        m_loads.clear();
        m_device->clearCalls();
        m_framesWithManager = 0;
        BattleRunner::Options options;
        options.mode = mode;
        options.seed = 11;
        options.maxTime = 40.0;
        // The silent run must come first: the loads, plays and frames are cleared once per mode,
        // and the sounding run would leave them above zero.
        const BattleRunner::BattleReport silent = Run(options, false);
        EXPECT_EQ(m_framesWithManager, 0);
        EXPECT_TRUE(m_loads.empty());
        EXPECT_EQ(playsOf(""), 0) << "no manager, no sound";

        const BattleRunner::BattleReport sound = Run(options, true);
        EXPECT_GT(m_framesWithManager, 100);
        EXPECT_EQ(AudioManager::Am.get(), nullptr) << "it goes with its runtime";
        int voices = 0;
        int effects = 0;
        for (const Load& load : m_loads) {
            if (load.bundle.starts_with(AudioManager::VoiceBundlePrefix)) {
                ++voices;
                EXPECT_TRUE(load.name.ends_with(".wav")) << load.name;
            } else if (load.bundle == AudioManager::EffectBundle) {
                ++effects;
                EXPECT_NE(load.name, "null");
            }
        }
        EXPECT_GT(voices, 0) << "units coming into view speak";
        EXPECT_GT(effects, 0) << "skills and hits sound";
        // The stub names each silent clip after its request, so the suffix survives to the device.
        EXPECT_GT(playsOf(".wav"), 0) << "what arrived played on the device";

        EXPECT_EQ(sound.hash, silent.hash);
        EXPECT_EQ(sound.frames, silent.frames);
        // Two battles that stopped at once would also agree. At 273/4096 s a frame, 100 frames are
        // about 6.7 s of the 40 s allowed.
        EXPECT_GT(silent.frames, 100) << "a battle that ran";
    }
}

} // namespace

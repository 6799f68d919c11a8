/*
 * Exercises the SDL audio device through real playback: WAV clips of silence are built in memory,
 * started as voices, and watched until they end or are stopped. The fixture opens a fresh device
 * for each test and drops it afterwards, and voice id 0 stands for a sound that did not start.
 */
#include "platform/SdlAudioDevice.h"
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace {

// Writes the low bytes of v, least significant first, as RIFF fields need: le(300, 2) gives 0x2C,
// 0x01.
std::string le(std::uint32_t v, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return out;
}

std::shared_ptr<Engine::AudioClip> silence(const std::string& name, std::uint32_t frames)
{
    // Mono 16-bit samples take two bytes a frame, so 220 frames make 440 data bytes and a RIFF
    // size of 476; the 36 counts the header bytes after the size field.
    const std::uint32_t data = frames * 2;
    const std::string fmt = le(1, 2) + le(1, 2) + le(22050, 4) + le(44100, 4) + le(2, 2) + le(16, 2);
    return Engine::AudioClip::FromEncoded(name,
                                          "RIFF" + le(36 + data, 4) + "WAVE" + "fmt " + le(16, 4) + fmt + "data" +
                                              le(data, 4) + std::string(data, '\0'));
}

// SDL's dummy audio driver unless the run names another, so that the test
// plays nothing aloud; skipped where no driver opens at all.
struct SdlAudio : ::testing::Test {
    std::optional<std::string> previousDriver;
    std::unique_ptr<Platform::SdlAudioDevice> device;

    void SetUp() override
    {
        // An empty previousDriver records that the variable was set here, which tells TearDown to
        // remove it.
        if (const char* d = std::getenv("SDL_AUDIODRIVER"))
            previousDriver = d;
        else
            setenv("SDL_AUDIODRIVER", "dummy", 1);
        device = Platform::SdlAudioDevice::open(8);
        if (!device)
            GTEST_SKIP() << "no audio device";
    }
    void TearDown() override
    {
        // The device closes before the environment changes. After a skipped SetUp the pointer is
        // null and reset does nothing.
        device.reset();
        if (!previousDriver)
            unsetenv("SDL_AUDIODRIVER");
    }
};

TEST_F(SdlAudio, VoicesPlayOverlapAndStop)
{
    const auto loop = silence("loop.wav", 22050);
    const auto shot = silence("shot.wav", 220); // 10 ms
    ASSERT_NE(loop, nullptr);
    const Engine::VoiceId music = device->play(loop, 0.5f, true);
    const Engine::VoiceId a = device->play(shot, 1.0f, false);
    ASSERT_NE(music, 0u);
    ASSERT_NE(a, 0u);
    EXPECT_NE(music, a);
    EXPECT_TRUE(device->isPlaying(music));
    device->setVolume(music, 0.25f);
    device->setMasterVolume(0.5f);

    // The one-shot ends by itself; bounded wait on the mixer's own thread.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The deadline keeps a voice that never finishes from hanging the run; the expectation below
    // then fails instead.
    while (device->isPlaying(a) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(device->isPlaying(a));
    EXPECT_TRUE(device->isPlaying(music));

    device->stop(music);
    EXPECT_FALSE(device->isPlaying(music));
    device->stop(music); // twice: nothing
    EXPECT_FALSE(device->isPlaying(12345));
    device->update(0.0);
}

TEST_F(SdlAudio, UndecodableClipPlaysNothing)
{
    const auto junk = Engine::AudioClip::FromEncoded("junk.ogg", "not a sound at all");
    // Bad bytes still yield a clip object, so the failure shows only when play returns 0.
    ASSERT_NE(junk, nullptr);
    EXPECT_EQ(device->play(junk, 1.0f, false), 0u);
    EXPECT_EQ(device->play(Engine::AudioClip::Silent("empty", 1.0f), 1.0f, false), 0u);
}

} // namespace

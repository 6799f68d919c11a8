/*
 * Checks clip lengths read from encoded bytes and the calls an AudioSource makes on its device.
 * WAV files are built in memory, so their exact size and header are known. The fixture hands a
 * recording device to the runtime and keeps a share of it, which lets a test read the calls,
 * voices and master volume afterwards. Silent clips of known length end as the stepped clock
 * passes them, so the times below sit on either side of those ends.
 */
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/testing/SteppedRuntime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Call = Engine::RecordingAudioDevice::Call;

// Writes the lowest `bytes` bytes of v, least significant first, as WAV headers need: le(16, 4)
// gives 16, 0, 0, 0. Higher bytes are dropped.
std::string le(std::uint32_t v, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return out;
}

// A PCM WAV file: `frames` frames of silence.
std::string wav(int channels, int rate, int bits, std::uint32_t frames)
{
    // A frame holds one sample per channel: 11025 frames of stereo 8-bit take 22050 bytes.
    const std::uint32_t data = frames * static_cast<std::uint32_t>(channels * bits / 8);
    // In order: format 1 for PCM, channels, sample rate, bytes per second, bytes per frame and
    // bits per sample. These add up to the 16 bytes declared for the chunk.
    std::string fmt = le(1, 2) + le(static_cast<std::uint32_t>(channels), 2) + le(static_cast<std::uint32_t>(rate), 4) +
        le(static_cast<std::uint32_t>(rate * channels * bits / 8), 4) +
        le(static_cast<std::uint32_t>(channels * bits / 8), 2) + le(static_cast<std::uint32_t>(bits), 2);
    // The RIFF size counts what follows its own field: "WAVE", the fmt header and body, the data
    // header and the samples. The samples start at byte 44, which the cut-short case relies on.
    return "RIFF" + le(4 + 8 + 16 + 8 + data, 4) + "WAVE" + "fmt " + le(16, 4) + fmt + "data" + le(data, 4) +
        std::string(data, '\0');
}

Engine::RuntimeConfig withDevice(std::shared_ptr<Engine::AudioDevice> device)
{
    Engine::RuntimeConfig config;
    config.audio = std::move(device);
    return config;
}

struct AudioFixture : ::testing::Test {
    // Has to come before the engine, whose initialiser passes it on.
    std::shared_ptr<Engine::RecordingAudioDevice> device = std::make_shared<Engine::RecordingAudioDevice>();
    Engine::SteppedRuntime engine{withDevice(device)};
    Engine::AudioSource* source = engine.runtime.createObject("Sound")->addComponent<Engine::AudioSource>();
    std::shared_ptr<Engine::AudioClip> music = Engine::AudioClip::Silent("main.wav", 3.0f);
    std::shared_ptr<Engine::AudioClip> click = Engine::AudioClip::Silent("btn_clicked", 0.25f);
    std::shared_ptr<Engine::AudioClip> push = Engine::AudioClip::Silent("battle_card_push.wav", 0.5f);
};

TEST(AudioClipTest, LengthFromTheWavHeader)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool valid;
        float length;
    };
    // The cut file keeps 8000 bytes of 2-byte frames at 8000 Hz, so half a second, although its
    // header promises a full one. Cutting at 36 bytes ends the file just before the data chunk.
    // Bytes that are no WAV still give a clip, of length 0; only a broken WAV gives null.
    const Case cases[] = {
        {"mono 16-bit, one second", wav(1, 8000, 16, 8000), true, 1.0f},
        {"stereo 8-bit, half a second", wav(2, 22050, 8, 11025), true, 0.5f},
        {"cut short keeps what is there", wav(1, 8000, 16, 8000).substr(0, 44 + 8000), true, 0.5f},
        {"not a WAV: length unknown", "OggS....", true, 0.0f},
        {"no data chunk", wav(1, 8000, 16, 0).substr(0, 36), false, 0.0f},
        {"zero channels", wav(0, 8000, 16, 100), false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture log;
        const auto clip = Engine::AudioClip::FromEncoded("voice.wav", c.bytes);
        ASSERT_EQ(clip != nullptr, c.valid);
        EXPECT_EQ(log.count(Engine::LogLevel::Error, "voice.wav"), c.valid ? 0 : 1);
        if (clip) {
            EXPECT_NEAR(clip->length(), c.length, 1e-5f);
        }
    }
}

TEST_F(AudioFixture, PlayLoopStopAndLength)
{
    source->setClip(music);
    source->setLoop(true);
    source->setVolume(0.5f);
    EXPECT_FLOAT_EQ(source->clipLength(), 3.0f);
    source->play();
    engine.steps(40, 0.1); // past the clip's length: looping goes on
    EXPECT_TRUE(source->isPlaying());
    source->stop();
    EXPECT_FALSE(source->isPlaying());

    source->setLoop(false);
    source->play();
    // 2.9 s, then 3.1 s: just before and just after the end of the 3 s clip.
    engine.steps(29, 0.1);
    EXPECT_TRUE(source->isPlaying());
    engine.steps(2, 0.1);
    EXPECT_FALSE(source->isPlaying());

    ASSERT_GE(device->calls().size(), 3u);
    const Call& first = device->calls()[0];
    EXPECT_EQ(first.kind, Call::Kind::Play);
    EXPECT_EQ(first.clip, "main.wav");
    EXPECT_FLOAT_EQ(first.volume, 0.5f);
    EXPECT_TRUE(first.loop);
    EXPECT_EQ(device->calls()[1].kind, Call::Kind::Stop);
    EXPECT_FALSE(device->calls()[2].loop);
}

TEST_F(AudioFixture, OneShotsOverlapAndFollowTheVolume)
{
    source->setVolume(0.8f);
    source->playOneShot(click);
    // The second argument scales the source's volume for this sound alone, so it starts at 0.8 *
    // 0.5 = 0.4.
    source->playOneShot(push, 0.5f);
    source->playOneShot(click);
    EXPECT_EQ(device->playingVoices().size(), 3u);
    engine.steps(4, 0.1); // the clicks end at 0.25 s
    EXPECT_EQ(device->playingVoices().size(), 1u);
    EXPECT_TRUE(source->isPlaying());
    // Cleared so that the calls below come from the volume change alone. Only the push is still
    // sounding at 0.4 s, hence one call, with 0.2 * 0.5 = 0.1.
    device->clearCalls();
    source->setVolume(0.2f);
    ASSERT_EQ(device->calls().size(), 1u);
    EXPECT_EQ(device->calls()[0].kind, Call::Kind::SetVolume);
    EXPECT_FLOAT_EQ(device->calls()[0].volume, 0.1f);
    engine.steps(2, 0.1);
    EXPECT_FALSE(source->isPlaying());
    // Values above 1 are clamped.
    source->setVolume(7.0f);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
}

TEST_F(AudioFixture, DisablingStopsAndListenerSetsTheMaster)
{
    source->setClip(music);
    source->play();
    source->playOneShot(push);
    source->setEnabled(false);
    EXPECT_TRUE(device->playingVoices().empty());
    source->play(); // not running: nothing starts
    EXPECT_TRUE(device->playingVoices().empty());

    auto* listener = engine.runtime.createObject("Camera")->addComponent<Engine::AudioListener>();
    listener->setVolume(0.3f);
    EXPECT_FLOAT_EQ(device->masterVolume(), 0.3f);
    source->setEnabled(true);
    source->setLoop(false);
    source->play();
    listener->setPaused(true);
    // Four seconds would outlast the 3 s clip if the pause did not hold it; after resuming it
    // still needs its full length.
    engine.steps(40, 0.1); // paused: the clip does not advance
    EXPECT_TRUE(source->isPlaying());
    listener->setPaused(false);
    engine.steps(31, 0.1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioFixture, PlayOnAwakeStartsOnce)
{
    auto* ambient = engine.runtime.createObject("Ambient");
    // Inactive while the component is added, so the clip and playOnAwake are set before it wakes.
    ambient->setActive(false);
    auto* s = ambient->addComponent<Engine::AudioSource>();
    s->setClip(music);
    s->playOnAwake = true;
    ambient->setActive(true);
    EXPECT_TRUE(s->isPlaying());
    ambient->setActive(false);
    ambient->setActive(true);
    // The second activation must add no Play call.
    int plays = 0;
    for (const Call& c : device->calls())
        plays += c.kind == Call::Kind::Play ? 1 : 0;
    EXPECT_EQ(plays, 1);
}

} // namespace

#pragma once
// The engine's audio device on SDL2_mixer: each voice is a mixer channel,
// each clip is decoded once from its encoded bytes (WAV, and what the
// mixer's build decodes besides) and kept while the clip lives. Main thread
// only (SDL_mixer's channel calls are not made from other threads here).

#include "engine/audio/AudioDevice.h"

#include <map>
#include <memory>
#include <vector>

struct Mix_Chunk;

namespace Platform {

class SdlAudioDevice final : public Engine::AudioDevice {
public:
    // Opens SDL's audio and the mixer with `channels` voices at most; none,
    // with one log line, when the machine has no audio device.
    [[nodiscard]] static std::unique_ptr<SdlAudioDevice> open(int channels = 32);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    Engine::VoiceId play(const std::shared_ptr<const Engine::AudioClip>& clip, float volume, bool loop) override;
    void stop(Engine::VoiceId voice) override;
    void setVolume(Engine::VoiceId voice, float volume) override;
    [[nodiscard]] bool isPlaying(Engine::VoiceId voice) const override;
    void setMasterVolume(float volume) override;
    void setPaused(bool paused) override;
    // Frees the decoded sound of clips that are gone and no longer play.
    void update(double realtime) override;

private:
    explicit SdlAudioDevice(int channels);
    [[nodiscard]] Mix_Chunk* chunkFor(const std::shared_ptr<const Engine::AudioClip>& clip);
    [[nodiscard]] int channelOf(Engine::VoiceId voice) const;
    void applyVolume(int channel) const;

    struct Channel {
        Engine::VoiceId voice = 0;
        float volume = 1.0f;
    };
    struct Decoded {
        std::weak_ptr<const Engine::AudioClip> clip;
        Mix_Chunk* chunk = nullptr;
    };
    std::vector<Channel> m_channels;
    std::map<const Engine::AudioClip*, Decoded> m_decoded; // TODO(perf): few clips live at once
    Engine::VoiceId m_next = 1;
    float m_master = 1.0f;
};

} // namespace Platform

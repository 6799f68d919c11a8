#pragma once
// The sound output the engine's audio sources play through. A voice is one
// playing clip; its id stays unique for the device's life (0 is none).
// RecordingAudioDevice is the default (tests, CI, headless runs): it plays
// nothing, records every call, and ends a voice when its clip's length has
// passed on the times update() is given. The SDL2_mixer device lives in
// src/platform. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class AudioClip;

using VoiceId = std::uint64_t;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Starts `clip` at `volume` (0 to 1, times the master volume); looping
    // voices play until stopped. 0 when the device cannot play it.
    virtual VoiceId play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0;
    [[nodiscard]] virtual bool isPlaying(VoiceId voice) const = 0;
    // The listener's volume (0 to 1) and pause, over every voice.
    virtual void setMasterVolume(float volume) = 0;
    virtual void setPaused(bool paused) = 0;
    // Once per frame with the runtime's real time in seconds.
    virtual void update(double realtime) = 0;
};

class RecordingAudioDevice final : public AudioDevice {
public:
    struct Call {
        enum class Kind { Play, Stop, SetVolume, SetMasterVolume, SetPaused };
        Kind kind;
        VoiceId voice = 0;
        std::string clip; // Play: the clip's name
        float volume = 0.0f;
        bool loop = false; // Play; SetPaused: the flag
    };

    VoiceId play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
    void stop(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    [[nodiscard]] bool isPlaying(VoiceId voice) const override;
    void setMasterVolume(float volume) override;
    void setPaused(bool paused) override;
    void update(double realtime) override;

    [[nodiscard]] const std::vector<Call>& calls() const noexcept { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    // Voices playing now, in the order they started.
    [[nodiscard]] std::vector<VoiceId> playingVoices() const;
    [[nodiscard]] float masterVolume() const noexcept { return m_master; }

private:
    struct Voice {
        VoiceId id;
        double played = 0.0; // seconds of playback so far
        float length = 0.0f;
        bool loop = false;
        bool stopped = false;
    };
    [[nodiscard]] bool playing(const Voice& v) const noexcept { return !v.stopped && (v.loop || v.played < v.length); }

    std::vector<Call> m_calls;
    std::vector<Voice> m_voices;
    VoiceId m_next = 1;
    double m_lastUpdate = -1.0;
    float m_master = 1.0f;
    bool m_paused = false;
};

} // namespace Engine

#pragma once
// Components that play sound through the runtime's audio device.
// AudioSource plays one clip at a time with play() and any number of
// overlapping one-shots with playOneShot(); its volume applies to all of
// them; disabling or destroying it stops them. AudioListener carries the
// master volume and pause of the device. Main thread only.

#include "engine/Component.h"
#include "engine/audio/AudioDevice.h"

#include <memory>
#include <vector>

namespace Engine {

class AudioClip;

class AudioSource : public Component {
public:
    [[nodiscard]] const std::shared_ptr<const AudioClip>& clip() const noexcept { return m_clip; }
    // The clip play() starts; a clip playing now goes on until play() or stop().
    void setClip(std::shared_ptr<const AudioClip> clip) { m_clip = std::move(clip); }
    [[nodiscard]] float volume() const noexcept { return m_volume; }
    // Clamped to 0..1; applied at once to what plays.
    void setVolume(float volume);
    [[nodiscard]] bool loop() const noexcept { return m_loop; }
    // Takes effect at the next play().
    void setLoop(bool loop) noexcept { m_loop = loop; }
    // Starts the clip when the component first runs (default false).
    bool playOnAwake = false;

    // Restarts the clip from its beginning; nothing without a clip or while not running.
    void play();
    // Plays `clip` once at volume × `volumeScale`, overlapping whatever plays.
    void playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    // Stops the clip and every one-shot.
    void stop();
    // The clip or a one-shot is playing.
    [[nodiscard]] bool isPlaying() const;
    // Length in seconds of the clip; 0 without one.
    [[nodiscard]] float clipLength() const noexcept;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    struct OneShot {
        VoiceId voice;
        float scale;
    };
    [[nodiscard]] AudioDevice& device() const;
    void forgetEnded();

    std::shared_ptr<const AudioClip> m_clip;
    VoiceId m_voice = 0;
    std::vector<OneShot> m_oneShots;
    float m_volume = 1.0f;
    bool m_loop = false;
    bool m_playedOnAwake = false;
};

class AudioListener : public Component {
public:
    [[nodiscard]] float volume() const noexcept { return m_volume; }
    // Clamped to 0..1; the device's master volume while this listener runs.
    void setVolume(float volume);
    [[nodiscard]] bool paused() const noexcept { return m_paused; }
    void setPaused(bool paused);

protected:
    void onEnable() override;

private:
    float m_volume = 1.0f;
    bool m_paused = false;
};

} // namespace Engine

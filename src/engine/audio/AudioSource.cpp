/*
 * Turns component calls into device calls, keeping only voice ids: m_voice for the clip and one
 * entry in m_oneShots for each overlapping sound. Voices end inside the device without notice
 * here, so a held id may be stale until play(), stop() or forgetEnded() replaces or drops it. The
 * listener stores its volume and pause even while it is not running, and onEnable() then hands
 * both to the device.
 */
#include "engine/audio/AudioSource.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace Engine {

namespace {

// NaN fails the first comparison and becomes 0.
float clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

} // namespace

AudioDevice& AudioSource::device() const { return gameObject().runtime().audio(); }

void AudioSource::setVolume(float volume)
{
    m_volume = clamp01(volume);
    if (m_voice && device().isPlaying(m_voice))
        device().setVolume(m_voice, m_volume);
    forgetEnded();
    // The stored scale lets a new source volume be applied afresh: volume 0.5 with scale 0.8 gives
    // 0.4.
    for (const OneShot& s : m_oneShots)
        device().setVolume(s.voice, m_volume * s.scale);
}

void AudioSource::play()
{
    if (!m_clip || !isActiveAndEnabled())
        return;
    // Without this stop the old voice would play on with its id lost, beyond the reach of stop().
    if (m_voice)
        device().stop(m_voice);
    m_voice = device().play(m_clip, m_volume, m_loop);
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale)
{
    if (!clip || !isActiveAndEnabled())
        return;
    forgetEnded();
    const float scale = clamp01(volumeScale);
    // An id of 0 means the device started nothing, so there is nothing to track.
    if (const VoiceId voice = device().play(clip, m_volume * scale, false))
        m_oneShots.push_back({voice, scale});
}

void AudioSource::stop()
{
    if (m_voice) {
        device().stop(m_voice);
        m_voice = 0;
    }
    for (const OneShot& s : m_oneShots)
        device().stop(s.voice);
    m_oneShots.clear();
}

bool AudioSource::isPlaying() const
{
    if (m_voice && device().isPlaying(m_voice))
        return true;
    return std::any_of(m_oneShots.begin(), m_oneShots.end(),
                       [this](const OneShot& s) { return device().isPlaying(s.voice); });
}

float AudioSource::clipLength() const noexcept { return m_clip ? m_clip->length() : 0.0f; }

void AudioSource::forgetEnded()
{
    AudioDevice& d = device();
    std::erase_if(m_oneShots, [&d](const OneShot& s) { return !d.isPlaying(s.voice); });
}

void AudioSource::onEnable()
{
    if (playOnAwake && !m_playedOnAwake) {
        // Not reset anywhere, so disabling and enabling again does not start the clip a second
        // time.
        m_playedOnAwake = true;
        play();
    }
}

void AudioSource::onDisable()
{
    // Sounds of a source that stopped running would otherwise play on unowned.
    stop();
}

void AudioListener::setVolume(float volume)
{
    m_volume = clamp01(volume);
    if (isActiveAndEnabled())
        gameObject().runtime().audio().setMasterVolume(m_volume);
}

void AudioListener::setPaused(bool paused)
{
    m_paused = paused;
    if (isActiveAndEnabled())
        gameObject().runtime().audio().setPaused(paused);
}

void AudioListener::onEnable()
{
    AudioDevice& d = gameObject().runtime().audio();
    d.setMasterVolume(m_volume);
    d.setPaused(m_paused);
}

} // namespace Engine

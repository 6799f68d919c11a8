/*
 * Simulates playback by bookkeeping alone. play() adds a voice record, update() adds elapsed time
 * to it, and playing() judges from that record whether the voice still sounds. The log in m_calls
 * is separate from the voices and grows until clearCalls().
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace Engine {

VoiceId RecordingAudioDevice::play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop)
{
    if (!clip)
        return 0;
    const VoiceId id = m_next++;
    m_calls.push_back({Call::Kind::Play, id, clip->name(), volume, loop});
    m_voices.push_back({id, 0.0, clip->length(), loop, false});
    return id;
}

void RecordingAudioDevice::stop(VoiceId voice)
{
    m_calls.push_back({Call::Kind::Stop, voice, {}, 0.0f, false});
    // Only marks the voice, which counts as silent from now on; the next update() erases it.
    for (Voice& v : m_voices)
        if (v.id == voice)
            v.stopped = true;
}

void RecordingAudioDevice::setVolume(VoiceId voice, float volume)
{
    m_calls.push_back({Call::Kind::SetVolume, voice, {}, volume, false});
}

bool RecordingAudioDevice::isPlaying(VoiceId voice) const
{
    const auto it = std::find_if(m_voices.begin(), m_voices.end(), [voice](const Voice& v) { return v.id == voice; });
    return it != m_voices.end() && playing(*it);
}

void RecordingAudioDevice::setMasterVolume(float volume)
{
    m_master = volume;
    m_calls.push_back({Call::Kind::SetMasterVolume, 0, {}, volume, false});
}

void RecordingAudioDevice::setPaused(bool paused)
{
    m_paused = paused;
    m_calls.push_back({Call::Kind::SetPaused, 0, {}, 0.0f, paused});
}

void RecordingAudioDevice::update(double realtime)
{
    // The first call adds nothing, as m_lastUpdate starts below zero. Storing the time while
    // paused too keeps a pause out of the count: resumed after an update at 15.0, an update at
    // 15.1 adds 0.1.
    const double delta = m_lastUpdate < 0.0 ? 0.0 : realtime - m_lastUpdate;
    m_lastUpdate = realtime;
    if (!m_paused && delta > 0.0)
        for (Voice& v : m_voices)
            v.played += delta;
    std::erase_if(m_voices, [this](const Voice& v) { return !playing(v); });
}

std::vector<VoiceId> RecordingAudioDevice::playingVoices() const
{
    std::vector<VoiceId> out;
    for (const Voice& v : m_voices)
        if (playing(v))
            out.push_back(v.id);
    return out;
}

} // namespace Engine

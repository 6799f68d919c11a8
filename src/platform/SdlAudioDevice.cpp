/*
 * Plays audio clips through SDL_mixer, decoding each clip on its first play and keeping the chunk
 * for later ones. A voice id is tied to a mixer channel by its slot in m_channels, whose index is
 * the channel number; the other calls look the id up there and do nothing for one that is gone.
 * update() frees chunks whose clip has expired once no channel plays them.
 */
#include "platform/SdlAudioDevice.h"

#include "engine/Log.h"
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace Platform {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(int channels)
{
    if (channels <= 0)
        channels = 1;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Engine::Log::warning(std::string("Audio: no audio device (SDL audio: ") + SDL_GetError() + "); sound is off");
        return nullptr;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Engine::Log::warning(std::string("Audio: the mixer cannot open the audio device (") + Mix_GetError() +
                             "); sound is off");
        // Balances the SDL_InitSubSystem above, as no device object will exist to do it in its
        // destructor.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(channels));
}

// Sized by the count the mixer reports, so every slot matches a real channel.
SdlAudioDevice::SdlAudioDevice(int channels) : m_channels(static_cast<std::size_t>(Mix_AllocateChannels(channels))) {}

SdlAudioDevice::~SdlAudioDevice()
{
    // Playback stops before the chunks are freed, and the chunks go before the mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [key, decoded] : m_decoded)
        Mix_FreeChunk(decoded.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioDevice::chunkFor(const std::shared_ptr<const Engine::AudioClip>& clip)
{
    const auto it = m_decoded.find(clip.get());
    if (it != m_decoded.end()) {
        // The key is a bare address, which a new clip can reuse; the stored weak reference tells
        // whether the chunk belongs to this very clip.
        if (it->second.clip.lock() == clip)
            return it->second.chunk;
        // Another clip at the address of one that is gone.
        Mix_FreeChunk(it->second.chunk);
        m_decoded.erase(it);
    }
    const std::string_view bytes = clip->encoded();
    if (bytes.empty())
        return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes the mixer close rw itself, also when decoding fails.
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        Engine::Log::error("Audio clip \"" + clip->name() + "\": cannot be decoded: " + Mix_GetError());
        return nullptr;
    }
    m_decoded[clip.get()] = {clip, chunk};
    return chunk;
}

Engine::VoiceId SdlAudioDevice::play(const std::shared_ptr<const Engine::AudioClip>& clip, float volume, bool loop)
{
    if (!clip)
        return 0;
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk)
        return 0;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || static_cast<std::size_t>(channel) >= m_channels.size())
        return 0; // every channel busy: the sound is dropped, as a full mixer does
    // Overwriting the slot retires the id of the finished voice that held this channel, so later
    // calls with it find nothing.
    m_channels[static_cast<std::size_t>(channel)] = {m_next, volume};
    applyVolume(channel);
    return m_next++;
}

int SdlAudioDevice::channelOf(Engine::VoiceId voice) const
{
    if (voice == 0)
        return -1;
    for (std::size_t i = 0; i < m_channels.size(); ++i)
        if (m_channels[i].voice == voice)
            return static_cast<int>(i);
    return -1;
}

void SdlAudioDevice::applyVolume(int channel) const
{
    const float v = m_channels[static_cast<std::size_t>(channel)].volume * m_master;
    // Only the product is clamped: volume 2 with master 0.5 gives the full 128, and 0.5 with 0.5
    // gives 32.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlAudioDevice::stop(Engine::VoiceId voice)
{
    const int channel = channelOf(voice);
    if (channel < 0)
        return;
    Mix_HaltChannel(channel);
    m_channels[static_cast<std::size_t>(channel)].voice = 0;
}

void SdlAudioDevice::setVolume(Engine::VoiceId voice, float volume)
{
    const int channel = channelOf(voice);
    if (channel < 0)
        return;
    m_channels[static_cast<std::size_t>(channel)].volume = volume;
    applyVolume(channel);
}

bool SdlAudioDevice::isPlaying(Engine::VoiceId voice) const
{
    const int channel = channelOf(voice);
    // A voice that ended by itself keeps its slot until the channel is reused, so the mixer is
    // asked too.
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlAudioDevice::setMasterVolume(float volume)
{
    m_master = volume;
    for (std::size_t i = 0; i < m_channels.size(); ++i)
        applyVolume(static_cast<int>(i));
}

void SdlAudioDevice::setPaused(bool paused)
{
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

void SdlAudioDevice::update(double)
{
    for (auto it = m_decoded.begin(); it != m_decoded.end();) {
        bool inUse = !it->second.clip.expired();
        // An expired clip may still be sounding. Mix_Playing is tested first because Mix_GetChunk
        // can return the chunk of a sound that has ended.
        for (std::size_t c = 0; !inUse && c < m_channels.size(); ++c)
            inUse = Mix_Playing(static_cast<int>(c)) && Mix_GetChunk(static_cast<int>(c)) == it->second.chunk;
        if (inUse) {
            ++it;
            continue;
        }
        Mix_FreeChunk(it->second.chunk);
        it = m_decoded.erase(it);
    }
}

} // namespace Platform

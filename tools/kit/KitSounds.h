#pragma once
// Short synthesized sounds, written as 16-bit PCM mono WAV files at 22,050 Hz.
//
//   into locale/voice.en-us locale/voice.es-es
//   sound knight_quake thud 380 140 40
//
// A "sound" line gives the name, the shape, the length in ms (20 to 2000)
// and the pitch in Hz at the start and, optionally, at the end (20 to 8000;
// the end defaults to the start). The shapes:
//   chirp   a sine that sweeps up over a swelling envelope (a wind-up)
//   thud    a low sine falling fast under a short noise knock (a hit)
//   ding    a bell of three bright partials that rings out (a heal)
//   whoosh  noise through a sweeping low-pass, rising and falling (a flight)
//   zap     a buzzing saw that sweeps, under crackling noise (a bolt)
//   buzz    a square tone, two short pulses (a refusal)
//   voice   a vowel-like saw with vibrato that glides (a shout)
// Every sound is normalised to the same peak and fades in and out over a few
// samples, so none clicks. An optional first line "into" names the bundle
// folders the sounds go to, in place of the source file's own folder (the
// voices are the same in every locale's bundle). The same text makes the
// same bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace Kit {

struct Sound {
    std::string name;
    std::vector<std::int16_t> samples;
};

struct SoundSet {
    std::vector<std::string> folders; // empty: the source file's folder
    std::vector<Sound> sounds;
};

constexpr int kSoundRate = 22050;

// The sounds of `text` (read from `file`); throws KitError at the first fault
// (an unknown shape, a wrong count of values, a repeated name, a length or
// pitch out of range, a folder that leaves the bundles).
[[nodiscard]] SoundSet SoundsFromText(const std::string& text, const std::string& file);

// The WAV bytes of a sound.
[[nodiscard]] std::string EncodeWav(const Sound& sound);

} // namespace Kit

/*
 * Wraps encoded audio bytes in a clip without decoding the samples. For RIFF WAVE data it walks
 * the chunks to learn channels, rate and length; other data is kept as it is, with those fields
 * left at their initial values. Oversized input or a broken WAV header is logged and gives null.
 */
#include "engine/audio/AudioClip.h"

#include "engine/Log.h"

#include <cstdint>
#include <cstring>
#include <optional>

namespace Engine {

namespace {

// Reads four bytes, lowest first, without a bounds check, so callers make sure they exist. Going
// through unsigned char keeps bytes of 0x80 and above from being sign-extended.
std::uint32_t le32(std::string_view b, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
        static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
        static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
        static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t le16(std::string_view b, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

struct WavFormat {
    int channels = 0;
    int frequency = 0;
    int bitsPerSample = 0;
    std::uint32_t dataBytes = 0;
};

// The format and data size of a RIFF WAVE file; `field` names what is broken.
std::optional<WavFormat> readWav(std::string_view b, std::string& field)
{
    WavFormat f;
    bool haveFormat = false;
    // The chunks follow the 12 bytes of "RIFF", size and "WAVE".
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string_view id = b.substr(at, 4);
        const std::uint32_t size = le32(b, at + 4);
        const std::size_t body = at + 8;
        if (id == "fmt ") {
            // The fields read below end 16 bytes into the body, so both the declared size and the
            // actual bytes must reach that far.
            if (size < 16 || body + 16 > b.size()) {
                field = "fmt chunk size";
                return std::nullopt;
            }
            f.channels = le16(b, body + 2);
            // A rate too large for int turns negative here and is refused once the data chunk is
            // found.
            f.frequency = static_cast<int>(le32(b, body + 4));
            f.bitsPerSample = le16(b, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            // The byte count means nothing without the format, so the order of the two chunks is
            // enforced.
            if (!haveFormat) {
                field = "data chunk before fmt chunk";
                return std::nullopt;
            }
            // A stream cut short keeps the part that is there.
            f.dataBytes = static_cast<std::uint32_t>(std::min<std::size_t>(size, b.size() - body));
            if (f.channels <= 0 || f.frequency <= 0 || f.bitsPerSample <= 0 || f.bitsPerSample % 8 != 0) {
                field = "fmt channels, rate or bits";
                return std::nullopt;
            }
            return f;
        }
        // Compared by subtraction, as body cannot exceed the size here. Nothing can follow a chunk
        // that runs past the end.
        if (size > b.size() - body)
            break;
        // Chunks are padded to an even size: a body of 5 bytes at 20 puts the next chunk at 26.
        at = body + size + (size & 1u);
    }
    field = haveFormat ? "data chunk" : "fmt chunk";
    return std::nullopt;
}

} // namespace

std::shared_ptr<AudioClip> AudioClip::FromEncoded(std::string name, std::string bytes)
{
    if (bytes.size() > kMaxBytes) {
        Log::error("Audio clip \"" + name + "\": larger than " + std::to_string(kMaxBytes) + " bytes");
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    const std::string_view b = bytes;
    if (b.size() >= 12 && b.substr(0, 4) == "RIFF" && b.substr(8, 4) == "WAVE") {
        std::string field;
        const std::optional<WavFormat> f = readWav(b, field);
        if (!f) {
            Log::error("Audio clip \"" + name + "\": broken WAV header: " + field);
            return nullptr;
        }
        clip->m_channels = f->channels;
        clip->m_frequency = f->frequency;
        const double frameBytes = static_cast<double>(f->channels) * (f->bitsPerSample / 8);
        // Bytes per frame, then frames per second: 176400 bytes of 16-bit stereo at 44100 Hz are
        // 176400 / 4 / 44100 = 1 second. readWav has already ruled out zero divisors.
        clip->m_length = static_cast<float>(f->dataBytes / frameBytes / f->frequency);
    }
    clip->m_name = std::move(name);
    // Moved last, because the view b refers to this string.
    clip->m_bytes = std::move(bytes);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, float seconds)
{
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->m_name = std::move(name);
    // Negative and NaN lengths both fail the comparison and become 0.
    clip->m_length = seconds > 0.0f ? seconds : 0.0f;
    clip->m_frequency = 44100;
    clip->m_channels = 1;
    return clip;
}

} // namespace Engine

#pragma once
// A sound as loaded from an asset: its name, length and format, and the
// encoded bytes that a device decodes. The length is read from the header
// of a PCM WAV file; other encodings keep a length of 0 (unknown), which the
// recording device treats as a clip that ends at once. Immutable; any thread.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class AudioClip {
public:
    static constexpr std::size_t kMaxBytes = 64u << 20;

    // A clip of `bytes`; a WAV file whose header is broken, or bytes beyond
    // kMaxBytes, give none with one log line naming `name` and the field.
    [[nodiscard]] static std::shared_ptr<AudioClip> FromEncoded(std::string name, std::string bytes);
    // A clip without sound data of `seconds` length (tests, placeholders).
    [[nodiscard]] static std::shared_ptr<AudioClip> Silent(std::string name, float seconds);

    [[nodiscard]] const std::string& name() const noexcept { return m_name; }
    [[nodiscard]] float length() const noexcept { return m_length; } // seconds
    [[nodiscard]] int frequency() const noexcept { return m_frequency; }
    [[nodiscard]] int channels() const noexcept { return m_channels; }
    [[nodiscard]] std::string_view encoded() const noexcept { return m_bytes; }

private:
    AudioClip() = default;

    std::string m_name;
    std::string m_bytes;
    float m_length = 0.0f;
    int m_frequency = 0;
    int m_channels = 0;
};

} // namespace Engine

#pragma once
// The lobby connection's stream framing: each frame is a 4-byte little-endian
// signed length that counts its own 4 bytes, then one encoded NetPacket.
// LobbyFrameAssembler turns arbitrary reads of the stream into whole frames:
// bytes in, envelopes out, the rest kept for the next read. Owned by one
// connection and used by its receive thread only; not thread-safe.

#include "NetPacket.pb.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Packet {

class LobbyFrameAssembler {
public:
    static constexpr std::size_t kHeaderBytes = 4;
    // Largest frame accepted, header included. A larger length can only be a
    // broken or hostile stream, and must not turn into an allocation.
    static constexpr std::int64_t kMaxFrameBytes = 1 << 20;

    enum class Result {
        Frame,    // one whole envelope was taken
        NeedMore, // no whole frame is buffered yet
        Broken,   // a length below 4, negative or above the cap: the connection is lost
    };

    // Adds bytes read from the stream. Ignored once the stream is broken.
    void append(std::span<const std::uint8_t> bytes);
    void append(std::string_view bytes);

    // Takes the oldest whole frame's envelope bytes (length - 4 of them) into
    // `envelope`, reusing its storage. Call until it stops giving Frame. Once
    // Broken, it stays broken (with one log line) until reset().
    [[nodiscard]] Result next(std::string& envelope);

    [[nodiscard]] bool broken() const noexcept { return m_bBroken; }
    // Bytes kept that belong to no whole frame yet.
    [[nodiscard]] std::size_t buffered() const noexcept { return m_buffer.size() - m_nRead; }
    // Forgets everything, for a new connection.
    void reset() noexcept;

private:
    std::string m_buffer;    // bytes appended; those before m_nRead are used up
    std::size_t m_nRead = 0; // start of the unused bytes in m_buffer
    bool m_bBroken = false;
};

// One frame of the lobby stream for `envelope`: its length plus 4, then the
// encoding. Nullopt, with a log line, when the frame would exceed the cap
// that every receiver applies.
[[nodiscard]] std::optional<std::string> encodeLobbyFrame(const NetPacket& envelope);

} // namespace Packet

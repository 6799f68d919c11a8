/*
 * Cuts a byte stream into length-prefixed frames and builds such frames for sending. append() adds
 * a read to one buffer, next() takes frames from its front by moving an offset, and the used part
 * is erased at the following append(). A length out of range sets a flag that stops both until
 * reset(). encodeLobbyFrame() writes the same header under the same size cap, so its output passes
 * the length check in next().
 */
#include "packet/LobbyFrameAssembler.h"

#include "packet/detail/Log.h"

namespace Packet {

namespace {

std::int32_t readLength(const char* p)
{
    // Goes through unsigned char first: where char is signed, byte 0x80 would widen to 0xFFFFFF80
    // and spoil the higher bytes.
    const auto byte = [p](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(p[i])); };
    return static_cast<std::int32_t>(byte(0) | (byte(1) << 8) | (byte(2) << 16) | (byte(3) << 24));
}

} // namespace

void LobbyFrameAssembler::append(std::span<const std::uint8_t> bytes)
{
    append(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void LobbyFrameAssembler::append(std::string_view bytes)
{
    if (m_bBroken || bytes.empty())
        return;
    // Used-up bytes are dropped before the buffer grows, so it never holds
    // more than one partial frame plus one read.
    if (m_nRead > 0) {
        m_buffer.erase(0, m_nRead);
        m_nRead = 0;
    }
    m_buffer.append(bytes);
}

LobbyFrameAssembler::Result LobbyFrameAssembler::next(std::string& envelope)
{
    if (m_bBroken)
        return Result::Broken;
    const std::size_t available = buffered();
    if (available < kHeaderBytes)
        return Result::NeedMore;

    const std::int32_t length = readLength(m_buffer.data() + m_nRead);
    // Checked while still signed: the bytes FF FF FF FF read as -1, which as a size_t would be
    // huge and leave next() asking for more for ever.
    if (length < static_cast<std::int32_t>(kHeaderBytes) || length > kMaxFrameBytes) {
        m_bBroken = true;
        detail::logLine("NetPacket: lobby frame length " + std::to_string(length) + " outside 4 to " +
                        std::to_string(kMaxFrameBytes) + "; the stream is broken");
        return Result::Broken;
    }
    const auto frameBytes = static_cast<std::size_t>(length);
    if (available < frameBytes)
        return Result::NeedMore;

    // A length of exactly 4 gives an empty envelope and still counts as a frame.
    envelope.assign(m_buffer, m_nRead + kHeaderBytes, frameBytes - kHeaderBytes);
    m_nRead += frameBytes;
    if (m_nRead == m_buffer.size()) {
        m_buffer.clear();
        m_nRead = 0;
    }
    return Result::Frame;
}

void LobbyFrameAssembler::reset() noexcept
{
    m_buffer.clear();
    m_nRead = 0;
    m_bBroken = false;
}

std::optional<std::string> encodeLobbyFrame(const NetPacket& envelope)
{
    const std::size_t envelopeBytes = envelope.ByteSizeLong();
    if (envelopeBytes >
        static_cast<std::size_t>(LobbyFrameAssembler::kMaxFrameBytes) - LobbyFrameAssembler::kHeaderBytes) {
        detail::logLine("NetPacket: lobby frame of " + std::to_string(envelopeBytes) +
                        " envelope bytes exceeds the frame cap; not sent");
        return std::nullopt;
    }
    const auto length = static_cast<std::uint32_t>(envelopeBytes + LobbyFrameAssembler::kHeaderBytes);
    std::string frame(length, '\0');
    for (std::size_t i = 0; i < LobbyFrameAssembler::kHeaderBytes; ++i)
        frame[i] = static_cast<char>((length >> (8 * i)) & 0xFFu);
    // Relies on the sizes that ByteSizeLong() cached above, so the envelope must not change in
    // between.
    envelope.SerializeWithCachedSizesToArray(reinterpret_cast<std::uint8_t*>(frame.data()) +
                                             LobbyFrameAssembler::kHeaderBytes);
    return frame;
}

} // namespace Packet

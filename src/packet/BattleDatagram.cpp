/*
 * Builds and reads client datagrams: writeBattleDatagram does the framing in a caller's buffer,
 * encodeBattleDatagram wraps it for a string, and parseClientDatagram undoes it, leaving the
 * envelope bytes to parseEnvelope.
 */
#include "packet/BattleDatagram.h"

#include "packet/PacketCodec.h"
#include "packet/detail/Log.h"

#include <algorithm>

namespace Packet {

std::optional<std::size_t> writeBattleDatagram(std::int32_t gameId, const NetPacket& envelope,
                                               std::span<std::uint8_t> out)
{
    const std::size_t envelopeBytes = envelope.ByteSizeLong();
    const std::size_t total = kBattleDatagramHeaderBytes + envelopeBytes;
    // Both limits apply: a 1024-byte span takes an envelope of up to 1022 bytes, a 100-byte span
    // one of up to 98.
    if (total > std::min(kBattleDatagramMaxBytes, out.size()))
        return std::nullopt;
    const std::uint16_t id = datagramGameId(gameId);
    out[0] = static_cast<std::uint8_t>(id & 0xFFu);
    out[1] = static_cast<std::uint8_t>(id >> 8);
    // Sizes were cached by ByteSizeLong just above.
    envelope.SerializeWithCachedSizesToArray(out.data() + kBattleDatagramHeaderBytes);
    return total;
}

std::optional<std::string> encodeBattleDatagram(std::int32_t gameId, const NetPacket& envelope)
{
    // Starts at the full limit so that the span's size adds no tighter bound, then shrinks to the
    // written length.
    std::string datagram(kBattleDatagramMaxBytes, '\0');
    const auto length = writeBattleDatagram(
        gameId, envelope, std::span(reinterpret_cast<std::uint8_t*>(datagram.data()), datagram.size()));
    if (!length)
        return std::nullopt;
    datagram.resize(*length);
    return datagram;
}

bool parseClientDatagram(std::span<const std::uint8_t> datagram, std::uint16_t& gameIdLow, NetPacket& envelope)
{
    // Set before the checks, so each failure path leaves 0.
    gameIdLow = 0;
    if (datagram.size() < kBattleDatagramHeaderBytes || datagram.size() > kBattleDatagramMaxBytes) {
        envelope.Clear();
        detail::logLine("NetPacket: rejected client datagram of " + std::to_string(datagram.size()) +
                        " bytes: outside 2 to 1024");
        return false;
    }
    if (!parseEnvelope(datagram.subspan(kBattleDatagramHeaderBytes), envelope))
        return false;
    // Bytes 0x70, 0x11 give 0x1170, which is 4464.
    gameIdLow = static_cast<std::uint16_t>(datagram[0] | (datagram[1] << 8));
    return true;
}

} // namespace Packet

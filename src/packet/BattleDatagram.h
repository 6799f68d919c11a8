#pragma once
// The battle connection's datagram framing. Client to server: the low 16 bits
// of the game id, low byte first, then one encoded NetPacket; at most 1024
// bytes in all. Server to client: one encoded NetPacket filling the whole
// datagram, no prefix (read it with parseEnvelope). Free functions, no state.

#include "NetPacket.pb.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Packet {

inline constexpr std::size_t kBattleDatagramHeaderBytes = 2;
// The whole client datagram, prefix included; the server reads no more.
inline constexpr std::size_t kBattleDatagramMaxBytes = 1024;

// The datagram header's value for a game id: its low 16 bits (70000 -> 4464).
[[nodiscard]] constexpr std::uint16_t datagramGameId(std::int32_t gameId) noexcept
{
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(gameId) & 0xFFFFu);
}

// Writes the client datagram for `envelope` to the front of `out` and returns
// its length; nullopt, writing nothing, when it would exceed 1024 bytes or
// `out` (the caller drops such a datagram).
[[nodiscard]] std::optional<std::size_t> writeBattleDatagram(std::int32_t gameId, const NetPacket& envelope,
                                                             std::span<std::uint8_t> out);

// The same into a new string.
[[nodiscard]] std::optional<std::string> encodeBattleDatagram(std::int32_t gameId, const NetPacket& envelope);

// The server's reading of a client datagram (the loopback test relay): the
// header's game id and the envelope. False, with `envelope` cleared and a log
// line, when it is shorter than the header, longer than 1024 bytes or the
// envelope is not a valid encoding.
[[nodiscard]] bool parseClientDatagram(std::span<const std::uint8_t> datagram, std::uint16_t& gameIdLow,
                                       NetPacket& envelope);

} // namespace Packet

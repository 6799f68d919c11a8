#pragma once
// Checks of values that arrive from other clients or the servers, made where
// the value is used. Pure functions but roundUnits (which logs); callable from
// any thread.

#include "NetPacket.pb.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace Packet {

// GameMatchedPacket.port: a UDP port in 1..65535. Anything else is nullopt,
// never truncated into a valid port (65536 + 7060 is not 7060).
[[nodiscard]] constexpr std::optional<std::uint16_t> checkPort(std::int64_t port) noexcept
{
    if (port < 1 || port > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(port);
}

// One byte of GameInitPacket.buildings: the 1-based number of one of the
// map's `positionCount` tower positions. Gives its 0-based index, or nullopt
// for 0 or a number beyond the map's positions.
[[nodiscard]] constexpr std::optional<std::size_t> buildingPositionIndex(std::uint8_t number,
                                                                         std::size_t positionCount) noexcept
{
    if (number == 0 || number > positionCount)
        return std::nullopt;
    return static_cast<std::size_t>(number - 1);
}

// A joystick component of an operation (x or y, the direction times 100)
// clamped to [-100, 100]: a peer's 2^31 would overflow the normalisation on
// every client alike.
inline constexpr std::int32_t kJoystickLimit = 100;
[[nodiscard]] constexpr std::int32_t clampJoystick(std::int32_t component) noexcept
{
    return component < -kJoystickLimit ? -kJoystickLimit : component > kJoystickLimit ? kJoystickLimit : component;
}

// PlayerPacket.bossScale as the hero's scale: 0 means 1, and so do NaN and
// the infinities, which no scene can show.
[[nodiscard]] float heroScale(float bossScale) noexcept;

// One unit of a tower-defence round.
struct RoundUnit {
    std::int32_t unitId = 0;
    std::int32_t level = 0;

    friend bool operator==(const RoundUnit&, const RoundUnit&) = default;
};

// Reads TDRoundPacket.cards: a JSON array whose elements are arrays of at
// least two integers (unit id, level, further numbers ignored), each within
// int32. Nullopt for any other text, the empty text included;
// `errorOffset` (when given) receives the byte offset of the first fault.
[[nodiscard]] std::optional<std::vector<RoundUnit>> parseRoundCards(std::string_view text,
                                                                    std::size_t* errorOffset = nullptr);

// The units of `round`: parseRoundCards of its cards; a text it rejects gives
// no units for that round and one line in the packet log.
[[nodiscard]] std::vector<RoundUnit> roundUnits(const TDRoundPacket& round);

} // namespace Packet

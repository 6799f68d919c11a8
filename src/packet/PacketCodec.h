#pragma once
// Encoding and decoding of single messages: the one parse helper every
// incoming message goes through, the envelope builder, value equality and the
// JSON text form (for logs and the script side). Free functions, no state but
// the log sink; callable from any thread.

#include "NetPacket.pb.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Packet {

// ---- Parsing outside bytes --------------------------------------------------

// Parses `bytes` as the message that `op` carries into `out`. On success `out`
// holds exactly the fields of `bytes` minus those whose numbers the schema
// does not know (dropped at every depth, so encoding it again loses them). On
// failure `out` is left cleared, never half-filled, and one line naming the
// message type, `op` and the length goes to the packet log.
// Empty bytes are a valid encoding of every message: all fields default.
[[nodiscard]] bool parseMessage(OpCode op, std::string_view bytes, google::protobuf::Message& out);
[[nodiscard]] bool parseMessage(OpCode op, std::span<const std::uint8_t> bytes, google::protobuf::Message& out);

// The same for a one-off message; nullopt on failure.
template <class T>
[[nodiscard]] std::optional<T> parseAs(OpCode op, std::string_view bytes)
{
    std::optional<T> message(std::in_place);
    if (!parseMessage(op, bytes, *message))
        return std::nullopt;
    return message;
}

// Parses an envelope: a lobby frame's payload or a whole datagram from the
// battle server (those carry no prefix). Same contract as parseMessage; an
// opCode outside OpCode is kept as its integer.
[[nodiscard]] bool parseEnvelope(std::string_view bytes, NetPacket& out);
[[nodiscard]] bool parseEnvelope(std::span<const std::uint8_t> bytes, NetPacket& out);

// Parses the message that `envelope` carries, as parseMessage(opCode, opData).
[[nodiscard]] bool parseOpData(const NetPacket& envelope, google::protobuf::Message& out);

// ---- Building -----------------------------------------------------------------

// Encodes `message` into out.opData and sets out.opCode. Reuses the storage of
// `out`, so a kept envelope does not allocate once it has grown.
void buildEnvelope(OpCode op, const google::protobuf::MessageLite& message, NetPacket& out);
[[nodiscard]] NetPacket makeEnvelope(OpCode op, const google::protobuf::MessageLite& message);

// ---- Comparing and showing -----------------------------------------------------

// Value equality over all fields (repeated fields in order, nested messages
// deep). Both must be of the same type.
[[nodiscard]] bool equals(const google::protobuf::Message& a, const google::protobuf::Message& b);

// The protocol-buffers JSON mapping of `message` (field names in lowerCamel
// form, enums by name, bytes in base64, default fields left out). Empty text,
// with a log line, if the runtime cannot print it.
[[nodiscard]] std::string toJson(const google::protobuf::Message& message);

// Reads the JSON mapping (either field-name form) into `out`; unknown names
// are skipped as on the wire. On failure `out` is left cleared and one line
// naming the type and the runtime's reason goes to the packet log.
[[nodiscard]] bool parseJson(std::string_view json, google::protobuf::Message& out);

} // namespace Packet

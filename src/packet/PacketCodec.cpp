#include "packet/PacketCodec.h"

#include "packet/detail/Log.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/unknown_field_set.h>
#include <google/protobuf/util/json_util.h>
#include <google/protobuf/util/message_differencer.h>

#include <limits>

namespace Packet {

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

std::string_view asChars(std::span<const std::uint8_t> bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::string opText(std::optional<OpCode> op)
{
    if (!op)
        return "the envelope";
    const std::string& name = OpCode_Name(*op);
    return "op " + (name.empty() ? std::string("?") : name) + " (" + std::to_string(static_cast<int>(*op)) + ")";
}

// The runtime keeps unknown fields for re-encoding; the message set must not
// (a newer peer's fields would otherwise travel on through this client).

// Drops them at every depth through reflection: right for every type, but
// slower than the parse itself on the frame packets.
void dropUnknownFieldsSlowly(Message& message)
{
    const Reflection* reflection = message.GetReflection();
    if (!reflection->GetUnknownFields(message).empty())
        reflection->MutableUnknownFields(&message)->Clear();

    const Descriptor* descriptor = message.GetDescriptor();
    for (int i = 0; i < descriptor->field_count(); ++i) {
        const FieldDescriptor* field = descriptor->field(i);
        if (field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE)
            continue;
        if (field->is_repeated()) {
            const int count = reflection->FieldSize(message, field);
            for (int j = 0; j < count; ++j)
                dropUnknownFieldsSlowly(*reflection->MutableRepeatedMessage(&message, field, j));
        } else if (reflection->HasField(message, field)) {
            dropUnknownFieldsSlowly(*reflection->MutableMessage(&message, field));
        }
    }
}

// The envelope and the frame packet arrive 15 times a second and almost never
// hold unknown fields, so their trees are checked through the typed accessors
// first (one look at each message's unknown set). These follow the message fields of the
// schema; the decode tests catch one that is missed.
template <class T>
bool ownUnknownFields(const T& message)
{
    static const Reflection* const s_reflection = T::GetReflection();
    return !s_reflection->GetUnknownFields(message).empty();
}

bool anyUnknownFields(const PlayerPacket& player)
{
    if (ownUnknownFields(player))
        return true;
    for (const CardPacket& card : player.cards())
        if (ownUnknownFields(card))
            return true;
    return false;
}

bool anyUnknownFields(const GamePacket& packet)
{
    if (ownUnknownFields(packet))
        return true;
    for (const SingleFramePacket& frame : packet.frames()) {
        if (ownUnknownFields(frame))
            return true;
        for (const GameOpToClient& op : frame.ops())
            if (ownUnknownFields(op))
                return true;
        for (const PlayerPacket& player : frame.players())
            if (anyUnknownFields(player))
                return true;
    }
    return false;
}

void dropUnknownFields(Message& message)
{
    // Every datagram's envelope, which holds no message fields.
    if (const auto* envelope = dynamic_cast<const NetPacket*>(&message)) {
        if (ownUnknownFields(*envelope))
            dropUnknownFieldsSlowly(message);
        return;
    }
    if (const auto* packet = dynamic_cast<const GamePacket*>(&message); packet && !anyUnknownFields(*packet))
        return;
    dropUnknownFieldsSlowly(message);
}

bool parseInto(std::optional<OpCode> op, std::string_view bytes, Message& out)
{
    // The runtime takes an int length; a larger buffer cannot be a message of ours.
    const bool fits = bytes.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max());
    if (fits && out.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
        dropUnknownFields(out);
        return true;
    }
    // A failed parse leaves whatever was read before the fault.
    out.Clear();
    detail::logLine("NetPacket: rejected " + out.GetTypeName() + " under " + opText(op) + ": " +
                    std::to_string(bytes.size()) + " bytes are not a valid encoding");
    return false;
}

} // namespace

bool parseMessage(OpCode op, std::string_view bytes, Message& out) { return parseInto(op, bytes, out); }

bool parseMessage(OpCode op, std::span<const std::uint8_t> bytes, Message& out)
{
    return parseInto(op, asChars(bytes), out);
}

bool parseEnvelope(std::string_view bytes, NetPacket& out) { return parseInto(std::nullopt, bytes, out); }

bool parseEnvelope(std::span<const std::uint8_t> bytes, NetPacket& out)
{
    return parseInto(std::nullopt, asChars(bytes), out);
}

bool parseOpData(const NetPacket& envelope, Message& out)
{
    return parseInto(envelope.opcode(), envelope.opdata(), out);
}

void buildEnvelope(OpCode op, const google::protobuf::MessageLite& message, NetPacket& out)
{
    out.set_opcode(op);
    message.SerializeToString(out.mutable_opdata());
}

NetPacket makeEnvelope(OpCode op, const google::protobuf::MessageLite& message)
{
    NetPacket envelope;
    buildEnvelope(op, message, envelope);
    return envelope;
}

bool equals(const Message& a, const Message& b) { return google::protobuf::util::MessageDifferencer::Equals(a, b); }

std::string toJson(const Message& message)
{
    std::string json;
    const auto status = google::protobuf::util::MessageToJsonString(message, &json);
    if (!status.ok()) {
        detail::logLine("NetPacket: cannot print " + message.GetTypeName() + " as JSON: " + status.ToString());
        json.clear();
    }
    return json;
}

bool parseJson(std::string_view json, Message& out)
{
    google::protobuf::util::JsonParseOptions options;
    options.ignore_unknown_fields = true;
    out.Clear();
    const auto status = google::protobuf::util::JsonStringToMessage(
        google::protobuf::StringPiece(json.data(), json.size()), &out, options);
    if (status.ok())
        return true;
    out.Clear();
    detail::logLine("NetPacket: rejected JSON " + out.GetTypeName() + " (" + std::to_string(json.size()) +
                    " characters): " + status.ToString());
    return false;
}

} // namespace Packet

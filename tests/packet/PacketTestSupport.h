#pragma once
// Shared by the packet tests: a capture of the packet log, the list of every
// message type, and a reflective filler that sets every field.

#include "NetPacket.pb.h"
#include "packet/PacketLog.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/unknown_field_set.h>
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace PacketTest {

// Captures every packet log line while it lives.
class PacketLogCapture {
public:
    PacketLogCapture()
    {
        m_previous = Packet::setLogSink([this](std::string_view line) {
            std::lock_guard lock(m_mutex);
            m_lines.emplace_back(line);
        });
    }
    ~PacketLogCapture() { Packet::setLogSink(std::move(m_previous)); }
    PacketLogCapture(const PacketLogCapture&) = delete;
    PacketLogCapture& operator=(const PacketLogCapture&) = delete;

    [[nodiscard]] std::vector<std::string> lines() const
    {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }
    [[nodiscard]] int count(std::string_view needle = {}) const
    {
        std::lock_guard lock(m_mutex);
        int n = 0;
        for (const auto& line : m_lines)
            n += line.find(needle) != std::string::npos ? 1 : 0;
        return n;
    }
    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_lines.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
    Packet::LogSink m_previous;
};

inline void collectTypes(const google::protobuf::Descriptor* type,
                         std::vector<const google::protobuf::Descriptor*>& out)
{
    out.push_back(type);
    for (int i = 0; i < type->nested_type_count(); ++i)
        collectTypes(type->nested_type(i), out);
}

// All 33 message types of the schema, nested ones included, in file order.
inline std::vector<const google::protobuf::Descriptor*> allMessageTypes()
{
    const google::protobuf::FileDescriptor* file = Packet::NetPacket::descriptor()->file();
    std::vector<const google::protobuf::Descriptor*> types;
    for (int i = 0; i < file->message_type_count(); ++i)
        collectTypes(file->message_type(i), types);
    return types;
}

inline std::unique_ptr<google::protobuf::Message> newMessage(const google::protobuf::Descriptor* type)
{
    return std::unique_ptr<google::protobuf::Message>(
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(type)->New());
}

// Sets every field of `message` (and of every nested message, two entries per
// repeated field) to a value no other field gets; `counter` runs on over the
// whole tree. Bytes fields get bytes that are not UTF-8, 64-bit fields values
// beyond 32 bits, enum fields a named non-zero value.
inline void fillEveryField(google::protobuf::Message& message, int& counter)
{
    using google::protobuf::FieldDescriptor;
    const google::protobuf::Reflection* r = message.GetReflection();
    const google::protobuf::Descriptor* d = message.GetDescriptor();
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor* f = d->field(i);
        const int entries = f->is_repeated() ? 2 : 1;
        for (int e = 0; e < entries; ++e) {
            const int n = ++counter;
            const bool rep = f->is_repeated();
            switch (f->cpp_type()) {
            case FieldDescriptor::CPPTYPE_INT32:
                rep ? r->AddInt32(&message, f, -n * 1000 - 7) : r->SetInt32(&message, f, n * 1000 + 7);
                break;
            case FieldDescriptor::CPPTYPE_INT64: {
                const std::int64_t v = (std::int64_t{n} << 40) + n;
                rep ? r->AddInt64(&message, f, v) : r->SetInt64(&message, f, -v);
                break;
            }
            case FieldDescriptor::CPPTYPE_FLOAT:
                rep ? r->AddFloat(&message, f, n + 0.25f) : r->SetFloat(&message, f, n + 0.25f);
                break;
            case FieldDescriptor::CPPTYPE_STRING: {
                std::string v = f->type() == FieldDescriptor::TYPE_BYTES ? std::string("\xff\x00\x80", 3) : "";
                v += f->name() + "#" + std::to_string(n);
                rep ? r->AddString(&message, f, v) : r->SetString(&message, f, v);
                break;
            }
            case FieldDescriptor::CPPTYPE_ENUM: {
                const auto* type = f->enum_type();
                const int value = type->value(1 + n % (type->value_count() - 1))->number();
                rep ? r->AddEnumValue(&message, f, value) : r->SetEnumValue(&message, f, value);
                break;
            }
            case FieldDescriptor::CPPTYPE_MESSAGE:
                fillEveryField(rep ? *r->AddMessage(&message, f) : *r->MutableMessage(&message, f), counter);
                break;
            default:
                ADD_FAILURE() << "field type the schema does not use: " << f->full_name();
            }
        }
    }
}

// True when `message` or any message inside it keeps unknown fields.
inline bool hasUnknownFields(const google::protobuf::Message& message)
{
    using google::protobuf::FieldDescriptor;
    const google::protobuf::Reflection* r = message.GetReflection();
    if (!r->GetUnknownFields(message).empty())
        return true;
    const google::protobuf::Descriptor* d = message.GetDescriptor();
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor* f = d->field(i);
        if (f->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE)
            continue;
        if (f->is_repeated()) {
            for (int j = 0; j < r->FieldSize(message, f); ++j)
                if (hasUnknownFields(r->GetRepeatedMessage(message, f, j)))
                    return true;
        } else if (r->HasField(message, f) && hasUnknownFields(r->GetMessage(message, f))) {
            return true;
        }
    }
    return false;
}

} // namespace PacketTest

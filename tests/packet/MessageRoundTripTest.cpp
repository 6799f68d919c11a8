// Every field of every message survives encoding and decoding, and the JSON
// text form, with a value no other field has.

#include "PacketTestSupport.h"

#include "packet/PacketCodec.h"

#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

namespace {

using PacketTest::allMessageTypes;
using PacketTest::fillEveryField;
using PacketTest::newMessage;

// Counts the fields set in `message` and all messages inside it, and the
// fields that exist in the types visited.
void countFields(const google::protobuf::Message& message, int& set, int& declared)
{
    const auto* r = message.GetReflection();
    const auto* d = message.GetDescriptor();
    std::vector<const google::protobuf::FieldDescriptor*> fields;
    // ListFields returns a proto3 scalar only when it differs from its default, and a repeated
    // field only when it has an entry. A field the filler missed is therefore absent here, while
    // field_count() still counts it.
    r->ListFields(message, &fields);
    set += static_cast<int>(fields.size());
    declared += d->field_count();
    for (const auto* f : fields) {
        if (f->cpp_type() != google::protobuf::FieldDescriptor::CPPTYPE_MESSAGE)
            continue;
        if (f->is_repeated()) {
            for (int j = 0; j < r->FieldSize(message, f); ++j)
                countFields(r->GetRepeatedMessage(message, f, j), set, declared);
        } else {
            // The descent follows set fields, so both totals grow over the same instances. A
            // filled BackendServerStatusPacket has 2 fields of its own plus 3 in each of its two
            // games entries, which makes 8 in both totals.
            countFields(r->GetMessage(message, f), set, declared);
        }
    }
}

TEST(MessageRoundTrip, EveryFieldOfEveryMessageSurvivesEncoding)
{
    const auto types = allMessageTypes();
    // An empty type list would let the loop below pass without testing anything.
    ASSERT_EQ(types.size(), 33u);
    for (const auto* type : types) {
        SCOPED_TRACE(type->full_name());
        auto original = newMessage(type);
        int counter = 0;
        fillEveryField(*original, counter);
        int set = 0;
        int declared = 0;
        countFields(*original, set, declared);
        ASSERT_EQ(set, declared) << "the filler left a field at its default";

        const std::string bytes = original->SerializeAsString();
        auto decoded = newMessage(type);
        // The target message fixes the type to decode; GAME is passed for all 33 types, whichever
        // operation carries them.
        ASSERT_TRUE(Packet::parseMessage(Packet::GAME, bytes, *decoded));
        std::string report;
        google::protobuf::util::MessageDifferencer differ;
        // The report string must be attached before Compare, which writes the differing fields
        // into it.
        differ.ReportDifferencesToString(&report);
        EXPECT_TRUE(differ.Compare(*original, *decoded)) << report;
        EXPECT_TRUE(Packet::equals(*original, *decoded));
        EXPECT_EQ(decoded->SerializeAsString(), bytes);
    }
}

TEST(MessageRoundTrip, EveryFieldOfEveryMessageSurvivesJson)
{
    for (const auto* type : allMessageTypes()) {
        SCOPED_TRACE(type->full_name());
        auto original = newMessage(type);
        int counter = 0;
        fillEveryField(*original, counter);
        // The filler's bytes values are not UTF-8, so they must travel as base64; its floats are n
        // + 0.25, which a float of this size holds exactly, so the text can give back the same
        // value.
        const std::string json = Packet::toJson(*original);
        ASSERT_FALSE(json.empty());
        auto decoded = newMessage(type);
        ASSERT_TRUE(Packet::parseJson(json, *decoded)) << json;
        EXPECT_TRUE(Packet::equals(*original, *decoded)) << json;
    }
}

TEST(MessageRoundTrip, AllDefaultMessagesEncodeToNothing)
{
    for (const auto* type : allMessageTypes()) {
        SCOPED_TRACE(type->full_name());
        auto message = newMessage(type);
        // A proto3 field at its default takes no bytes, and toJson leaves it out instead of
        // printing a zero.
        EXPECT_EQ(message->SerializeAsString(), "");
        EXPECT_EQ(Packet::toJson(*message), "{}");
    }
}

TEST(MessageRoundTrip, EqualityTellsOneFieldApart)
{
    for (const auto* type : allMessageTypes()) {
        SCOPED_TRACE(type->full_name());
        auto a = newMessage(type);
        int counter = 0;
        fillEveryField(*a, counter);
        auto b = newMessage(type);
        b->CopyFrom(*a);
        // Equality before the change shows that the one cleared field causes the later difference.
        ASSERT_TRUE(Packet::equals(*a, *b));
        // Clearing the last field of the copy must make them differ and leave
        // the original whole (the copy is deep).
        const auto* last = type->field(type->field_count() - 1);
        b->GetReflection()->ClearField(b.get(), last);
        EXPECT_FALSE(Packet::equals(*a, *b));
        int set = 0;
        int declared = 0;
        countFields(*a, set, declared);
        EXPECT_EQ(set, declared);
    }
}

} // namespace

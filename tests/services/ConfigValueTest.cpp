/*
 * Pins how ConfigValue renders its kinds of value as text, reads whole numbers back out of that
 * text, and converts from and to JSON without loss.
 */
#include "services/config/ConfigValue.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

TEST(ConfigValueTest, TextForms)
{
    struct Case {
        const char* name;
        ConfigValue value;
        const char* text;
    };
    // A double without a fraction prints like an integer, true is capitalised, null is empty text,
    // and an array becomes compact JSON with its inner text quoted.
    const Case cases[] = {
        {"text", ConfigValue("abc"), "abc"},
        {"whole", ConfigValue(std::int64_t{1700000000}), "1700000000"},
        {"whole double", ConfigValue(1700000000.0), "1700000000"},
        {"fraction", ConfigValue(1.5), "1.5"},
        {"negative", ConfigValue(-3), "-3"},
        {"true", ConfigValue(true), "True"},
        {"null", ConfigValue(), ""},
        {"array", ConfigValue(ConfigValue::Array{1, "a"}), "[1,\"a\"]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.toText(), c.text);
    }
}

TEST(ConfigValueTest, IntegersComeFromTheTextForm)
{
    // The text must be a whole number from end to end. 1700000000.0 passes because its text has no
    // decimal point; 1.5 and "12a" fail at the point and the letter.
    EXPECT_EQ(ConfigValue("1700000000").toInteger(), 1700000000);
    EXPECT_EQ(ConfigValue(1700000000.0).toInteger(), 1700000000);
    EXPECT_EQ(ConfigValue("-42").toInteger(), -42);
    EXPECT_EQ(ConfigValue("+7").toInteger(), 7);
    EXPECT_EQ(ConfigValue("12a").toInteger(), std::nullopt);
    EXPECT_EQ(ConfigValue("").toInteger(), std::nullopt);
    EXPECT_EQ(ConfigValue(1.5).toInteger(), std::nullopt);
    // Twenty digits exceed the 64-bit range, and the result is no value instead of a clamped one.
    EXPECT_EQ(ConfigValue("99999999999999999999").toInteger(), std::nullopt);
}

TEST(ConfigValueTest, FromJsonMapsOneToOne)
{
    const ConfigValue v =
        ConfigValue::fromJson(nlohmann::json::parse(R"({"a": [1, 2.5, "x", null, true], "b": {"c": 3}})"));
    ASSERT_TRUE(v.isObject());
    ASSERT_NE(v.find("a"), nullptr);
    ASSERT_TRUE(v.find("a")->isArray());
    // The null counts as an element and is not dropped.
    EXPECT_EQ(v.find("a")->array()->size(), 5u);
    EXPECT_EQ(v.find("b")->find("c")->toText(), "3");
    EXPECT_EQ(v.find("missing"), nullptr);
    EXPECT_EQ(ConfigValue::fromJson(v.toJson()), v);
}

} // namespace

/*
 * Checks that JSON text nested too deeply is refused with a message, in both the plain and the
 * ordered parse, while text within the bound parses.
 */
#include "engine/JsonText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Engine::JsonText;

// nested(3) gives "[[[1]]]".
std::string nested(std::size_t depth, const std::string& inner = "1")
{
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(JsonTextTest, NestingIsBoundedBeforeTheParse)
{
    struct Case {
        const char* name;
        std::string text;
        bool accepted;
        std::string error;
    };
    // With 128 levels allowed, the 129th bracket sits at byte 128, counting from zero. In the
    // string case the escaped quote does not end the string, so the brace after it is still text.
    const std::vector<Case> cases = {
        {"at the bound", nested(JsonText::kMaxDepth), true, ""},
        {"one level deeper", nested(JsonText::kMaxDepth + 1), false, "nested deeper than 128 levels at byte 128"},
        {"objects count as levels", std::string(200, '{').insert(0, "[") + "}", false, "nested deeper than 128"},
        {"100,000 deep", nested(100000), false, "nested deeper than 128"},
        {"brackets inside strings do not count", "[\"" + std::string(1000, '[') + "\\\"{\"]", true, ""},
        {"malformed", "[1, 2", false, "parse error"},
        {"empty", "", false, "parse error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const std::optional<nlohmann::json> value = JsonText::Parse(c.text, error);
        EXPECT_EQ(value.has_value(), c.accepted);
        if (!c.accepted) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
    std::string error;
    const auto ordered = JsonText::ParseOrdered(R"({"z": 1, "a": 2})", error);
    ASSERT_TRUE(ordered);
    // Keys keep the order they were written in; the library's default object type would sort "a"
    // first.
    EXPECT_EQ(ordered->dump(), R"({"z":1,"a":2})");
    EXPECT_FALSE(JsonText::ParseOrdered(nested(100000), error));
}

} // namespace

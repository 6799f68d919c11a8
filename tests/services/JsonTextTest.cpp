/*
 * Checks the shared JSON parsing helpers and the readers that take JSON text. The first test tries
 * Parse on both sides of the depth bound and then ParseOrdered for key order and the same bound.
 * The second passes deep text through five readers and expects a refusal with one log line from
 * each.
 */
#include "services/JsonText.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/Log.h"
#include "services/AssetBundle.h"
#include "services/BundleManifest.h"
#include "services/ConfigDataUtils.h"
#include "services/LocaleManager.h"
#include "services/ObjectTemplate.h"

namespace {

// Wraps inner in depth arrays, so nested(2) gives "[[1]]"; the text is well formed at any depth,
// which leaves depth as the only reason to refuse it.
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
    // With 129 brackets the one too many is at byte 128, counted from zero. The object case is
    // malformed as well, yet has to report its depth, so the depth is judged before the syntax. In
    // the string case the escaped quotation mark leaves the string open, and the brace after it is
    // still text.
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
    // A plain nlohmann::json sorts its keys and would put "a" first; the ordered value keeps them
    // as written.
    EXPECT_EQ(ordered->dump(), R"({"z":1,"a":2})");
    EXPECT_FALSE(JsonText::ParseOrdered(nested(100000), error));
}

// Every reader of outside JSON in this layer refuses text nested too deep
// with a line saying so, and keeps running.
TEST(JsonTextTest, ReadersOfOutsideTextRefuseDeepNesting)
{
    const std::string deep = nested(100000);
    struct Case {
        const char* name;
        std::function<bool()> read; // true when the text was taken
    };
    const std::vector<Case> cases = {
        {"locale file", [&] { return LocaleManager::InitLocaleFromData(R"({"system": [["c", "1", )" + deep + "]]}"); }},
        {"dialogue file", [&] { return LocaleManager::InitMapDialogueLocaleFromData("[[\"c\", \"1\", " + deep + "]]"); }},
        {"bundle manifest", [&] { return BundleManifest::Parse(R"({"bundles": )" + deep + "}", "m").has_value(); }},
        {"store products", [&] { return ConfigDataUtils().UpdatePayList(deep); }},
        {"object template",
         [&] {
             AssetBundle::Asset asset{"t", "t.template", AssetKind::ObjectTemplate, R"({"children": )" + deep + "}"};
             return ObjectTemplate::FromAsset(asset) != nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each reader keeps the count of one from including lines logged by the
        // reader before it.
        Engine::LogCapture capture;
        EXPECT_FALSE(c.read());
        EXPECT_EQ(capture.count(Engine::LogLevel::Error, "nested deeper than 128"), 1);
    }
}

} // namespace

/*
 * Feeds text nested 100,000 levels deep to five readers of JSON and checks that each refuses it.
 * The deep part sits inside a document of the shape that reader expects, and a log capture then
 * tells a refusal for depth from a refusal for another reason.
 */
#include "engine/Log.h"
#include "services/assets/AssetBundle.h"
#include "services/assets/BundleManifest.h"
#include "services/assets/ObjectTemplate.h"
#include "services/config/ConfigDataUtils.h"
#include "services/locale/LocaleManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

std::string nested(std::size_t depth, const std::string& inner = "1")
{
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

// Every reader of outside JSON in this layer refuses text nested too deep
// with a line saying so, and keeps running.
TEST(JsonTextTest, ReadersOfOutsideTextRefuseDeepNesting)
{
    // The lambdas below hold this string by reference, so it has to outlive the case list.
    const std::string deep = nested(100000);
    struct Case {
        const char* name;
        std::function<bool()> read; // true when the text was taken
    };
    const std::vector<Case> cases = {
        {"locale file", [&] { return LocaleManager::InitLocaleFromData(R"({"system": [["c", "1", )" + deep + "]]}"); }},
        {"dialogue file",
         [&] { return LocaleManager::InitMapDialogueLocaleFromData("[[\"c\", \"1\", " + deep + "]]"); }},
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
        Engine::LogCapture capture;
        EXPECT_FALSE(c.read());
        // A false result alone could come from a wrong shape; the single log line ties it to the
        // depth.
        EXPECT_EQ(capture.count(Engine::LogLevel::Error, "nested deeper than 128"), 1);
    }
}

} // namespace

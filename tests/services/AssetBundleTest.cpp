#include "services/AssetBundle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "BundleWriter.h"
#include "PackPlan.h"
#include "ServicesTestSupport.h"
#include "engine/Log.h"
#include "services/BundleManifest.h"

namespace {

const std::string kStreaming = CLIENT_STREAMING_ASSETS_DIR;

std::optional<BundleManifest> builtManifest()
{
    std::string error;
    auto bundle = AssetBundle::LoadFromFile(kStreaming + "/Android", error);
    EXPECT_TRUE(bundle) << error;
    return bundle ? BundleManifest::FromBundle(*bundle) : std::nullopt;
}

TEST(AssetBundleTest, AssetsByNameInAnyCaseAndByKind)
{
    ServicesTest::TempDir dir;
    std::string error;
    ASSERT_TRUE(BundlePack::writeBundle(dir.file("b"), {{"ui/StartCanvas.template", "{}"},
                                                        {"Button.png", "png"},
                                                        {"Button.json", "{\"a\":1}"},
                                                        {"notes.TXT", "hello"},
                                                        {"raw.ogg", "ogg"}},
                                        error))
        << error;
    auto bundle = AssetBundle::LoadFromFile("file://" + dir.file("b"), error);
    ASSERT_TRUE(bundle) << error;
    ASSERT_EQ(bundle->assets().size(), 5u);
    EXPECT_EQ(bundle->Find("startcanvas")->kind, AssetKind::ObjectTemplate);
    EXPECT_EQ(bundle->Find("StartCanvas")->bytes, "{}");
    EXPECT_EQ(bundle->Find("button")->kind, AssetKind::Texture); // first of that name
    EXPECT_EQ(bundle->Find("BUTTON", AssetKind::Text)->bytes, "{\"a\":1}");
    EXPECT_EQ(bundle->Find("notes")->kind, AssetKind::Text);
    EXPECT_EQ(bundle->Find("raw")->kind, AssetKind::Binary);
    EXPECT_EQ(bundle->Find("missing"), nullptr);
    EXPECT_EQ(bundle->Find("button", AssetKind::Scene), nullptr);
    EXPECT_EQ(AssetBundle::AssetNameOf("Res/Json/basic_cards.json"), "basic_cards");
    EXPECT_EQ(AssetBundle::AssetNameOf("scenes/AlertScene.scene"), "AlertScene");
}

TEST(AssetBundleTest, MissingOrDamagedFilesGiveNone)
{
    ServicesTest::TempDir dir;
    std::string error;
    std::string text(4000, 'a');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>('a' + (i * 7919) % 26);
    ASSERT_TRUE(BundlePack::writeBundle(dir.file("good"), {{"t.txt", text}}, error));
    const std::string bytes = ServicesTest::readFile(dir.file("good"));

    std::string flipped = bytes;
    flipped[bytes.size() / 2] = static_cast<char>(flipped[bytes.size() / 2] ^ 0x40);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"truncated", bytes.substr(0, bytes.size() / 2)},
        {"flipped byte in the data", flipped},
        {"not an archive", "plain text"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServicesTest::writeFile(dir.file("bad"), c.bytes);
        error.clear();
        EXPECT_FALSE(AssetBundle::LoadFromFile(dir.file("bad"), error));
        EXPECT_NE(error.find("bad"), std::string::npos) << error;
        error.clear();
        EXPECT_FALSE(AssetBundle::LoadFromMemory(c.bytes, "memory-copy", error));
        EXPECT_NE(error.find("memory-copy"), std::string::npos) << error;
    }
    EXPECT_FALSE(AssetBundle::LoadFromFile(dir.file("absent"), error));
}

TEST(AssetBundleTest, BuiltManifestListsDependenciesFirst)
{
    auto manifest = builtManifest();
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->GetAllDependencies("ui/mainscenes"),
              (std::vector<std::string>{"fonts/normal", "images/ui", "ui/start", "images/head", "images/items",
                                        "materials", "templates/common"}));
    EXPECT_TRUE(manifest->GetAllDependencies("fonts/normal").empty());
    EXPECT_TRUE(manifest->GetAllDependencies("no/such").empty());
    // Every bundle comes after everything it depends on.
    for (const std::string& bundle : manifest->GetAllAssetBundles()) {
        SCOPED_TRACE(bundle);
        const std::vector<std::string> order = manifest->GetAllDependencies(bundle);
        for (std::size_t i = 0; i < order.size(); ++i)
            for (const std::string& dep : manifest->GetDirectDependencies(order[i]))
                EXPECT_LT(std::find(order.begin(), order.end(), dep) - order.begin(), static_cast<long>(i));
    }
}

TEST(AssetBundleTest, ManifestTextErrorsAndCycles)
{
    Engine::LogCapture capture;
    EXPECT_FALSE(BundleManifest::Parse("[]", "m"));
    EXPECT_FALSE(BundleManifest::Parse(R"({"bundles":[{"name":"a"},{"name":"a"}]})", "m"));
    EXPECT_FALSE(BundleManifest::Parse(R"({"bundles":[{"name":"a","dependencies":"b"}]})", "m"));
    EXPECT_EQ(capture.count(Engine::LogLevel::Error, "manifest m"), 3);
    // A cycle cannot come from the pack step; a hand-made one still ends.
    auto cyclic = BundleManifest::Parse(
        R"({"bundles":[{"name":"a","dependencies":["b"]},{"name":"b","dependencies":["c","a"]},{"name":"c"}]})", "m");
    ASSERT_TRUE(cyclic);
    EXPECT_EQ(cyclic->GetAllDependencies("a"), (std::vector<std::string>{"c", "b"}));
}

TEST(AssetBundleTest, PackStepRefusesBadPlansAndIsReproducible)
{
    ServicesTest::TempDir data;
    ServicesTest::writeFile(data.file("b/x/one.txt"), "1");
    ServicesTest::writeFile(data.file("Res/Json/Table.json"), "[]");
    struct Case {
        const char* name;
        std::string plan;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"unknown dependency",
         R"({"manifestBundle":"Android","bundles":[{"name":"x","folder":"b/x","dependencies":["y"]}]})",
         "depends on unknown bundle y"},
        {"cycle",
         R"({"manifestBundle":"Android","bundles":[{"name":"x","folder":"b/x","dependencies":["y"]},)"
         R"({"name":"y","folder":"b/x","dependencies":["x"]}]})",
         "dependency cycle"},
        {"escaping name", R"({"manifestBundle":"Android","bundles":[{"name":"../x","folder":"b/x"}]})", "unsafe"},
        {"missing folder", R"({"manifestBundle":"Android","bundles":[{"name":"x","folder":"b/none"}]})", "missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServicesTest::writeFile(data.file("pack.json"), c.plan);
        ServicesTest::TempDir out;
        BundlePack::PackResult result;
        std::string error;
        EXPECT_FALSE(BundlePack::pack(data.path(), out.path(), result, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }

    ServicesTest::writeFile(data.file("pack.json"),
                            R"({"manifestBundle":"Android","bundles":[{"name":"x","folder":"b/x"}],"oneFile":["Res"]})");
    ServicesTest::TempDir first;
    ServicesTest::TempDir second;
    BundlePack::PackResult r1;
    BundlePack::PackResult r2;
    std::string error;
    ASSERT_TRUE(BundlePack::pack(data.path(), first.path(), r1, error)) << error;
    ASSERT_TRUE(BundlePack::pack(data.path(), second.path(), r2, error)) << error;
    EXPECT_EQ(r1.bundles, 3);
    EXPECT_EQ(r1.manifestMd5, r2.manifestMd5);
    EXPECT_EQ(ServicesTest::readFile(first.file("x")), ServicesTest::readFile(second.file("x")));
    // One-file bundles: the lower-case path, holding the file under its own name.
    auto table = AssetBundle::LoadFromFile(first.file("res/json/table.json"), error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(table->Find("Table")->entryName, "Table.json");
}

TEST(AssetBundleTest, PackStepRefusesLinksAndFoldersOutsideData)
{
    ServicesTest::TempDir outside;
    ServicesTest::writeFile(outside.file("asset.txt"), "outside asset");
    ServicesTest::writeFile(outside.file("folder/inner.txt"), "outside folder");
    const std::string outsideName = std::filesystem::path(outside.path()).filename().string();
    struct Case {
        const char* name;
        std::string plan;
        std::function<void(const ServicesTest::TempDir&)> lay; // links and files in data
        std::string error;
        bool outInsideData = false;
    };
    const std::string planOf = R"({"manifestBundle":"Android","bundles":[{"name":"x","folder":"b/x"}]})";
    const std::vector<Case> cases = {
        {"a linked file in a bundle folder", planOf,
         [&](const auto& data) { std::filesystem::create_symlink(outside.file("asset.txt"), data.file("b/x/link.txt")); },
         "symbolic link"},
        {"a linked folder in a bundle folder", planOf,
         [&](const auto& data) { std::filesystem::create_symlink(outside.file("folder"), data.file("b/x/sub")); },
         "symbolic link"},
        {"a bundle folder that is a link", R"({"manifestBundle":"Android","bundles":[{"name":"x","folder":"b/y"}]})",
         [&](const auto& data) { std::filesystem::create_symlink(outside.file("folder"), data.file("b/y")); },
         "symbolic link"},
        {"a bundle folder above data",
         R"({"manifestBundle":"Android","bundles":[{"name":"x","folder":"../)" + outsideName + R"("}]})",
         [](const auto&) {}, "is not a plain path below"},
        {"a bundle folder given whole",
         R"({"manifestBundle":"Android","bundles":[{"name":"x","folder":")" + outside.path() + R"("}]})",
         [](const auto&) {}, "is not a plain path below"},
        {"a linked file in a one-file folder",
         R"({"manifestBundle":"Android","bundles":[],"oneFile":["Res"]})",
         [&](const auto& data) { std::filesystem::create_symlink(outside.file("asset.txt"), data.file("Res/a.json")); },
         "symbolic link"},
        {"an output folder inside data", planOf, [](const auto&) {}, "overlaps", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServicesTest::TempDir data;
        ServicesTest::writeFile(data.file("b/x/one.txt"), "1");
        ServicesTest::writeFile(data.file("Res/t.json"), "[]");
        ServicesTest::writeFile(data.file("pack.json"), c.plan);
        c.lay(data);
        ServicesTest::TempDir out;
        BundlePack::PackResult result;
        std::string error;
        EXPECT_FALSE(BundlePack::pack(data.path(), c.outInsideData ? data.file("b") : out.path(), result, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(ServicesTest::readFile(outside.file("asset.txt")), "outside asset");
        EXPECT_EQ(ServicesTest::readFile(outside.file("folder/inner.txt")), "outside folder");
        EXPECT_EQ(ServicesTest::readFile(data.file("b/x/one.txt")), "1");
    }
}

} // namespace

/*
 * Covers the bundle archives from both ends: BundlePack writes them, AssetBundle opens them and
 * BundleManifest orders them by dependency. Most tests build a small archive in a temporary
 * folder, open it again and check the assets or the error text. A middle group checks the limits
 * on memory: the unpacked size one archive may have, and the total that opens on several threads
 * may hold together. That total and its recorded peak are process-wide, so such a test sets the
 * bound through BoundInFlight and resets the peak before it measures. The last tests give the pack
 * step plans it must refuse and trees it must merge.
 */
#include "BundleWriter.h"
#include "PackPlan.h"
#include "ServicesTestSupport.h"

#include "engine/Log.h"
#include "services/assets/AssetBundle.h"
#include "services/assets/AssetbundleLoader.h"
#include "services/assets/BundleManifest.h"
#include "services/assets/BundleSceneLoader.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

namespace {

const std::string kStreaming = CLIENT_STREAMING_ASSETS_DIR;

// Returns an empty optional when the bundle can't be opened. It uses EXPECT because a failing
// ASSERT can't return from a function that gives back a value, so callers check the result
// themselves.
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
    ASSERT_TRUE(BundlePack::writeBundle(dir.file("b"),
                                        {{"ui/StartCanvas.template", "{}"},
                                         {"Button.png", "png"},
                                         {"Button.json", "{\"a\":1}"},
                                         {"notes.TXT", "hello"},
                                         {"raw.ogg", "ogg"}},
                                        error))
        << error;
    auto bundle = AssetBundle::LoadFromFile("file://" + dir.file("b"), error);
    ASSERT_TRUE(bundle) << error;
    ASSERT_EQ(bundle->assets().size(), 5u);
    // Lookup ignores case and the folder inside the bundle: ui/StartCanvas.template is found as
    // startcanvas.
    EXPECT_EQ(bundle->Find("startcanvas")->kind, AssetKind::ObjectTemplate);
    EXPECT_EQ(bundle->Find("StartCanvas")->bytes, "{}");
    EXPECT_EQ(bundle->Find("button")->kind, AssetKind::Texture); // first of that name
    // Button names both a png and a json. Without a kind the first entry wins; with
    // AssetKind::Text the search passes over the texture and finds the json.
    EXPECT_EQ(bundle->Find("BUTTON", AssetKind::Text)->bytes, "{\"a\":1}");
    EXPECT_EQ(bundle->Find("notes")->kind, AssetKind::Text);
    // The .ogg entry gets the kind Binary, so it is still found and its bytes can be read.
    EXPECT_EQ(bundle->Find("raw")->kind, AssetKind::Binary);
    EXPECT_EQ(bundle->Find("missing"), nullptr);
    EXPECT_EQ(bundle->Find("button", AssetKind::Scene), nullptr);
    // A name may carry the file's extension, which then tells the file.
    EXPECT_EQ(bundle->Find("Button.json")->bytes, "{\"a\":1}");
    EXPECT_EQ(bundle->Find("button.PNG", AssetKind::Texture)->bytes, "png");
    EXPECT_EQ(bundle->Find("StartCanvas.template")->kind, AssetKind::ObjectTemplate);
    EXPECT_EQ(bundle->Find("Button.png", AssetKind::Text), nullptr);
    // An extension in the name has to match: raw exists, but as raw.ogg, and there is no falling
    // back to the bare name.
    EXPECT_EQ(bundle->Find("raw.png"), nullptr);
    // Folders and the extension are cut off and the case is kept.
    EXPECT_EQ(AssetBundle::AssetNameOf("Res/Json/basic_cards.json"), "basic_cards");
    EXPECT_EQ(AssetBundle::AssetNameOf("scenes/AlertScene.scene"), "AlertScene");
}

TEST(AssetBundleTest, MissingOrDamagedFilesGiveNone)
{
    ServicesTest::TempDir dir;
    std::string error;
    std::string text(4000, 'a');
    // 7919 % 26 is 15, so the letters run a, p, e, t and so on, which gives the entry more varied
    // data than the 4000 equal letters it starts with.
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>('a' + (i * 7919) % 26);
    ASSERT_TRUE(BundlePack::writeBundle(dir.file("good"), {{"t.txt", text}}, error));
    const std::string bytes = ServicesTest::readFile(dir.file("good"));

    std::string flipped = bytes;
    // The XOR with 0x40 changes a single bit and keeps the archive's length, so only a check of
    // the content can notice it.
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
        // Cleared before each open, so a message left from the open before can't satisfy the
        // search for the name.
        error.clear();
        EXPECT_FALSE(AssetBundle::LoadFromFile(dir.file("bad"), error));
        EXPECT_NE(error.find("bad"), std::string::npos) << error;
        error.clear();
        // The same bytes must be refused from memory as well. There is no path then, so the error
        // carries the label given by the caller.
        EXPECT_FALSE(AssetBundle::LoadFromMemory(c.bytes, "memory-copy", error));
        EXPECT_NE(error.find("memory-copy"), std::string::npos) << error;
    }
    EXPECT_FALSE(AssetBundle::LoadFromFile(dir.file("absent"), error));
}

// Peak resident memory of this process so far, in MiB.
long peakResidentMiB()
{
    // On Linux ru_maxrss is in KiB, so dividing by 1024 gives MiB. The value is a high-water mark:
    // it never falls, even after memory is freed.
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// `zip` with every size field of its one entry (local header and central
// directory) claiming `claimed` unpacked bytes.
std::string withClaimedSize(std::string zip, std::uint32_t claimed)
{
    // Writes four bytes, lowest first, as zip headers store numbers. 200 MiB is 0x0C800000 and is
    // written as 00 00 80 0C.
    auto put = [&](std::size_t at) {
        for (int i = 0; i < 4; ++i)
            zip[at + i] = static_cast<char>((claimed >> (8 * i)) & 0xff);
    };
    const std::size_t local = zip.find("PK\x03\x04");
    const std::size_t central = zip.find("PK\x01\x02");
    // In the zip format the unpacked size stands 22 bytes into a local header and 24 bytes into a
    // central directory record. Both are changed so that they agree with each other, while the
    // packed size and the data stay as they were.
    put(local + 22);
    put(central + 24);
    return zip;
}

// The size in a header is only a claim. Memory must follow the bytes that really come out, or an
// archive of under 300 bytes could make an open reserve hundreds of MiB.
TEST(AssetBundleTest, AClaimedSizeReservesNothing)
{
    ServicesTest::TempDir dir;
    std::string error;
    ASSERT_TRUE(BundlePack::writeBundle(dir.file("small"), {{"t.txt", std::string(100, 'a')}}, error)) << error;
    const std::string small = ServicesTest::readFile(dir.file("small"));
    ASSERT_LT(small.size(), 300u);
    // Because the peak never falls, only growth after this point counts, and the order of the
    // tests matters: the next one builds 300 MiB of zeros, after which smaller growth would no
    // longer show here.
    const long before = peakResidentMiB();
    struct Case {
        const char* name;
        std::uint32_t claimed;
        std::string error;
    };
    // The two claims fail at different places. 1000 MiB is above the cap and is refused from the
    // header alone. 200 MiB is below it, so unpacking starts and finds that the entry holds 100
    // bytes and not what was claimed.
    const std::vector<Case> cases = {
        {"claims 1000 MiB", 1000u << 20, "more than the allowed unpacked size"},
        {"claims 200 MiB", 200u << 20, "damaged entry t.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        error.clear();
        EXPECT_FALSE(AssetBundle::LoadFromMemory(withClaimedSize(small, c.claimed), "claim", error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        ServicesTest::writeFile(dir.file("claim"), withClaimedSize(small, c.claimed));
        EXPECT_FALSE(AssetBundle::LoadFromFile(dir.file("claim"), error));
    }
    // Nothing near the claims was ever held.
    EXPECT_LT(peakResidentMiB() - before, 64);
}

// Here the size is real and not a false claim: the entry does inflate to 300 MiB, which is above
// the cap.
TEST(AssetBundleTest, ASmallArchiveInflatingPastTheCapIsRefused)
{
    ServicesTest::TempDir dir;
    std::string error;
    // 300 MiB of zeros pack into about 300 KiB.
    ASSERT_TRUE(
        BundlePack::writeBundle(dir.file("bomb"), {{"z.bin", std::string(std::size_t{300} << 20, '\0')}}, error))
        << error;
    const std::string bomb = ServicesTest::readFile(dir.file("bomb"));
    // Makes sure the archive itself is small, so the refusal is due to the unpacked size and not
    // to the size of the file.
    ASSERT_LT(bomb.size(), std::size_t{1} << 20);
    EXPECT_FALSE(AssetBundle::LoadFromMemory(bomb, "bomb", error));
    EXPECT_NE(error.find("more than the allowed unpacked size"), std::string::npos) << error;
}

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

// Puts the bound on the bytes in flight back when the test ends.
struct BoundInFlight {
    // SetMaxBytesInFlight returns the bound it replaces, which is kept for the destructor. Nested
    // objects unwind in the right order for that reason.
    explicit BoundInFlight(std::uint64_t bytes) : saved(AssetBundle::SetMaxBytesInFlight(bytes)) {}
    ~BoundInFlight() { AssetBundle::SetMaxBytesInFlight(saved); }
    // A copy would put the bound back a second time, possibly while another test's bound is in
    // force.
    BoundInFlight(const BoundInFlight&) = delete;
    BoundInFlight& operator=(const BoundInFlight&) = delete;
    std::uint64_t saved;
};

// `bytes` bytes that do not compress, from `alphabet` (all 256 byte values
// when empty).
std::string noise(std::size_t bytes, std::uint64_t seed, std::string_view alphabet = {})
{
    std::string out(bytes, '\0');
    // The seed must not be 0: shifts and XORs of 0 give 0, and every byte would come out the same.
    std::uint64_t x = seed;
    for (char& c : out) {
        // One round of a xorshift generator. It is fixed by the seed, so each run packs the same
        // bytes.
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        // The cast keeps the low eight bits. With an alphabet the remainder picks the letter, so a
        // 64-letter alphabet gives about 6 bits a byte and the text can still be packed to three
        // quarters.
        c = alphabet.empty() ? static_cast<char>(x) : alphabet[x % alphabet.size()];
    }
    return out;
}

// Eight threads open a bundle of two 3 MiB entries at once, from memory and
// from its file. However the threads run, the opens together never hold more
// than the bound (each reserves its share before holding any of it), and each
// open whose share fits the bound alone completes: opens wait their turn and
// none waits on another.
TEST(AssetBundleTest, OpensOnEightThreadsNeverPassTheBound)
{
    ServicesTest::TempDir dir;
    std::string error;
    ASSERT_TRUE(BundlePack::writeBundle(
        dir.file("b"),
        {{"one.bin", noise(3 * kMiB, 88172645463325252u)}, {"two.bin", noise(3 * kMiB, 1181783497276652981u)}}, error))
        << error;
    const std::string bytes = ServicesTest::readFile(dir.file("b"));
    struct Case {
        const char* name;
        std::uint64_t bound;
    };
    // One open unpacks 2 x 3 = 6 MiB. A bound of 8 MiB holds one but not two (12), 13 holds two
    // but not three (18), and 64 holds all eight (48).
    const Case cases[] = {
        {"room for one open", 8 * kMiB},
        {"room for two", 13 * kMiB},
        {"room for all", 64 * kMiB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoundInFlight bound(c.bound);
        // The peak is kept for the whole process. Without the reset a case would see the highest
        // value of an earlier one.
        AssetBundle::ResetPeakBytesInFlight();
        std::atomic<int> opened{0};
        std::vector<std::thread> threads;
        // Odd threads open the file and even ones the bytes in memory, four of each. The flag is
        // worked out when the lambda is made, because i changes before the thread may read it.
        for (int i = 0; i < 8; ++i)
            threads.emplace_back([&, fromFile = i % 2 == 1] {
                // Each thread has its own error string, since writing to the shared one from
                // several threads would be a data race.
                std::string e;
                auto bundle =
                    fromFile ? AssetBundle::LoadFromFile(dir.file("b"), e) : AssetBundle::LoadFromMemory(bytes, "b", e);
                // The results are only counted here and checked on the main thread. The second
                // entry's length shows that the bundle was unpacked to its end.
                if (bundle && bundle->assets().size() == 2 && bundle->assets()[1].bytes.size() == 3 * kMiB)
                    ++opened;
            });
        // All threads are joined before the peak is read and before BoundInFlight puts the old
        // bound back.
        for (std::thread& t : threads)
            t.join();
        EXPECT_EQ(opened.load(), 8);
        EXPECT_LE(AssetBundle::PeakBytesInFlight(), c.bound);
        // A lower limit as well, or a counter that never moved from 0 would pass the check above.
        EXPECT_GE(AssetBundle::PeakBytesInFlight(), 6 * kMiB);
    }

    // An open whose share alone passes the bound is refused, not started.
    BoundInFlight bound(5 * kMiB);
    // Reset again so that the peak of 0 at the end covers just the two refused opens: a share of
    // at least 6 MiB can't fit 5 MiB, so nothing may be reserved, not even for a moment.
    AssetBundle::ResetPeakBytesInFlight();
    EXPECT_FALSE(AssetBundle::LoadFromMemory(bytes, "b", error));
    EXPECT_NE(error.find("do not fit the bytes bundle opens may hold"), std::string::npos) << error;
    EXPECT_FALSE(AssetBundle::LoadFromFile(dir.file("b"), error));
    EXPECT_NE(error.find("do not fit the bytes bundle opens may hold"), std::string::npos) << error;
    EXPECT_EQ(AssetBundle::PeakBytesInFlight(), 0u);
}

// The same for the loaders' fetches, which read the file into memory and then
// unpack it: eight scene bundles fetched at once on the pool threads, the
// file and the entries of each counted as one share.
TEST(AssetBundleTest, FetchesOnThePoolThreadsNeverPassTheBound)
{
    Engine::SteppedRuntime engine;
    ServicesTest::TempDir root;
    // Declared after root, so it is destroyed first and the path is put back before the temporary
    // folder goes.
    ServicesTest::Restore<std::string> rootPath(AssetbundleLoader::ROOT_PATH);
    AssetbundleLoader::ROOT_PATH = root.path();
    // A scene description padded with 3 MiB of text that packs to about 2.3 MiB.
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<std::string> names;
    for (int i = 0; i < 8; ++i) {
        names.push_back("HeavyScene" + std::to_string(i));
        // The noise stands inside a JSON string. The alphabet has no quote, backslash or control
        // character, so the text needs no escaping and the description parses.
        const std::string description = R"({"objects": [], "pad": ")" + noise(3 * kMiB, 7919u + i, alphabet) + "\"}";
        // The loader looks bundles up in lower case, so the lower-case scene path serves both as
        // the file's place under the root and as the key of the cache.
        const std::string key = AssetbundleLoader::ToLower(BundleSceneLoader::ScenePath(names.back()));
        std::string error;
        ASSERT_TRUE(BundlePack::writeBundle(root.file(key), {{names.back() + ".scene", description}}, error)) << error;
        // Drops any bundle cached under this key, as a cached one would be served without the
        // fetch that is to be measured.
        AssetbundleLoader::RemoveAssetBundle(key);
    }
    // A fetch holds the packed file and the unpacked entry, about 2.3 + 3 = 5.3 MiB. Two would
    // need 10.6 MiB, so under 7 MiB the other seven have to wait.
    BoundInFlight bound(7 * kMiB); // one fetch at a time
    AssetBundle::ResetPeakBytesInFlight();
    BundleSceneLoader loader;
    int described = 0;
    for (const std::string& name : names)
        loader.load(name, [&](std::optional<nlohmann::json> description) {
            if (description && description->contains("pad"))
                ++described;
        });
    // All eight loads were asked for above without a step between them. Every one must arrive,
    // which also shows that a fetch waiting for room is not dropped.
    EXPECT_TRUE(ServicesTest::stepUntil(engine, [&] { return described == 8; }));
    EXPECT_LE(AssetBundle::PeakBytesInFlight(), 7 * kMiB);
    // More than the 3 MiB of the entry alone, so the packed file must have been counted in the
    // same share.
    EXPECT_GE(AssetBundle::PeakBytesInFlight(), 5 * kMiB);
    // The cache outlives this test, so the heavy bundles are taken out of it again.
    for (const std::string& name : names)
        AssetbundleLoader::RemoveAssetBundle(AssetbundleLoader::ToLower(BundleSceneLoader::ScenePath(name)));
}

TEST(AssetBundleTest, BuiltManifestListsDependenciesFirst)
{
    auto manifest = builtManifest();
    ASSERT_TRUE(manifest);
    // The list holds indirect dependencies too and leaves out the bundle that was asked for.
    EXPECT_EQ(manifest->GetAllDependencies("ui/mainscenes"),
              (std::vector<std::string>{"fonts/normal", "images/ui", "ui/start", "images/head", "images/items",
                                        "materials", "templates/common"}));
    EXPECT_TRUE(manifest->GetAllDependencies("fonts/normal").empty());
    // An unknown name gives an empty list, the same as a bundle with no dependencies.
    EXPECT_TRUE(manifest->GetAllDependencies("no/such").empty());
    // Every bundle comes after everything it depends on.
    for (const std::string& bundle : manifest->GetAllAssetBundles()) {
        SCOPED_TRACE(bundle);
        // A dependency must stand at a smaller index than the bundle that needs it. If it were
        // missing altogether, find would give the end of the list, which is never smaller than i,
        // so that fails as well.
        const std::vector<std::string> order = manifest->GetAllDependencies(bundle);
        for (std::size_t i = 0; i < order.size(); ++i)
            for (const std::string& dep : manifest->GetDirectDependencies(order[i]))
                EXPECT_LT(std::find(order.begin(), order.end(), dep) - order.begin(), static_cast<long>(i));
    }
}

TEST(AssetBundleTest, ManifestTextErrorsAndCycles)
{
    Engine::LogCapture capture;
    // Three kinds of bad manifest: a top level that is not an object, a name listed twice, and
    // dependencies that are a string and not an array. Each is refused with one logged error that
    // names the manifest.
    EXPECT_FALSE(BundleManifest::Parse("[]", "m"));
    EXPECT_FALSE(BundleManifest::Parse(R"({"bundles":[{"name":"a"},{"name":"a"}]})", "m"));
    EXPECT_FALSE(BundleManifest::Parse(R"({"bundles":[{"name":"a","dependencies":"b"}]})", "m"));
    EXPECT_EQ(capture.count(Engine::LogLevel::Error, "manifest m"), 3);
    // A cycle cannot come from the pack step; a hand-made one still ends.
    auto cyclic = BundleManifest::Parse(
        R"({"bundles":[{"name":"a","dependencies":["b"]},{"name":"b","dependencies":["c","a"]},{"name":"c"}]})", "m");
    ASSERT_TRUE(cyclic);
    // From a the walk goes to b and from there to c, which has no dependencies and is listed
    // first. The way from b back to a is not followed again, so b comes next and a itself is left
    // out.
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
    // In the cycle case x needs y and y needs x. Both folders exist, so the dependencies are the
    // only thing wrong with that plan.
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
        // A fresh output folder for each plan, so nothing an earlier case might have written plays
        // a part.
        ServicesTest::TempDir out;
        BundlePack::PackResult result;
        std::string error;
        EXPECT_FALSE(BundlePack::pack(data.path(), out.path(), result, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }

    ServicesTest::writeFile(
        data.file("pack.json"),
        R"({"manifestBundle":"Android","bundles":[{"name":"x","folder":"b/x"}],"oneFile":["Res"]})");
    ServicesTest::TempDir first;
    ServicesTest::TempDir second;
    BundlePack::PackResult r1;
    BundlePack::PackResult r2;
    std::string error;
    ASSERT_TRUE(BundlePack::pack(data.path(), first.path(), r1, error)) << error;
    ASSERT_TRUE(BundlePack::pack(data.path(), second.path(), r2, error)) << error;
    // Three bundles: x, the one-file bundle for Table.json, and the manifest, which is counted
    // too.
    EXPECT_EQ(r1.bundles, 3);
    // The two runs write to different folders at different moments, so neither the time nor the
    // path may get into the output. Equal bytes keep the md5 of an unchanged bundle the same.
    EXPECT_EQ(r1.manifestMd5, r2.manifestMd5);
    EXPECT_EQ(ServicesTest::readFile(first.file("x")), ServicesTest::readFile(second.file("x")));
    // One-file bundles: the lower-case path, holding the file under its own name.
    auto table = AssetBundle::LoadFromFile(first.file("res/json/table.json"), error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(table->Find("Table")->entryName, "Table.json");
}

// A generated tree laid over data/: its files join the bundle of their
// folder, in place of data/'s file of the same path; named and one-file
// bundles alike.
TEST(AssetBundleTest, PackStepLaysTheGeneratedTreeOverData)
{
    ServicesTest::TempDir data;
    ServicesTest::TempDir generated;
    ServicesTest::writeFile(data.file("b/x/one.txt"), "data one");
    ServicesTest::writeFile(data.file("b/x/two.txt"), "data two");
    ServicesTest::writeFile(data.file("Res/t.json"), "[1]");
    // This path exists in both trees and decides which one wins. The others exist in one tree
    // only.
    ServicesTest::writeFile(generated.file("b/x/two.txt"), "made two");
    ServicesTest::writeFile(generated.file("b/x/sub/three.txt"), "made three");
    ServicesTest::writeFile(generated.file("Res/u.json"), "[2]");
    // No bundle of the plan names this folder, so the file must be left out and must not gain a
    // bundle of its own.
    ServicesTest::writeFile(generated.file("b/unpacked/four.txt"), "not in the plan");
    ServicesTest::writeFile(
        data.file("pack.json"),
        R"({"manifestBundle":"Android","bundles":[{"name":"x","folder":"b/x"}],"oneFile":["Res"]})");
    ServicesTest::TempDir out;
    BundlePack::PackResult result;
    std::string error;
    ASSERT_TRUE(BundlePack::pack(data.path(), out.path(), result, error, generated.path())) << error;
    // Four bundles: x, res/t.json from data, res/u.json from the generated tree, and the manifest.
    EXPECT_EQ(result.bundles, 4);
    auto x = AssetBundle::LoadFromFile(out.file("x"), error);
    ASSERT_TRUE(x) << error;
    // Three and not four: two.txt is replaced, not added a second time under the same name.
    ASSERT_EQ(x->assets().size(), 3U);
    EXPECT_EQ(x->Find("one")->bytes, "data one");
    EXPECT_EQ(x->Find("two")->bytes, "made two");
    // The entry keeps its path below the bundle's folder, while Find works with the bare name.
    EXPECT_EQ(x->Find("three")->entryName, "sub/three.txt");
    auto u = AssetBundle::LoadFromFile(out.file("res/u.json"), error);
    ASSERT_TRUE(u) << error;
    EXPECT_EQ(u->Find("u")->bytes, "[2]");
    EXPECT_FALSE(std::filesystem::exists(out.file("b")));

    // Without the tree, data/ alone.
    ServicesTest::TempDir plain;
    BundlePack::PackResult alone;
    ASSERT_TRUE(BundlePack::pack(data.path(), plain.path(), alone, error)) << error;
    // One fewer than before, as u.json exists in the generated tree only.
    EXPECT_EQ(alone.bundles, 3);
    EXPECT_EQ(AssetBundle::LoadFromFile(plain.file("x"), error)->Find("two")->bytes, "data two");

    // A link in the tree, and an output folder inside it, are refused.
    ServicesTest::TempDir outside;
    ServicesTest::writeFile(outside.file("asset.txt"), "outside asset");
    std::filesystem::create_symlink(outside.file("asset.txt"), generated.file("b/x/link.txt"));
    EXPECT_FALSE(BundlePack::pack(data.path(), out.path(), result, error, generated.path()));
    EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
    // The link has to go before the next pack, or that one would be refused for the link and the
    // overlap would not be tested.
    std::filesystem::remove(generated.file("b/x/link.txt"));
    EXPECT_FALSE(BundlePack::pack(data.path(), generated.file("b"), result, error, generated.path()));
    EXPECT_NE(error.find("overlaps"), std::string::npos) << error;
    // The refused pack had its output folder laid over its own input, so this shows that the input
    // was not overwritten.
    EXPECT_EQ(ServicesTest::readFile(generated.file("b/x/two.txt")), "made two");
}

// Whatever the plan or the folders say, the pack step may read only plain files below data. Each
// case tries another way out: a link to a file, a link to a folder, a path with .., an absolute
// path.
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
        // False for all cases but the last, which writes its output into the folder being packed.
        bool outInsideData = false;
    };
    const std::string planOf = R"({"manifestBundle":"Android","bundles":[{"name":"x","folder":"b/x"}]})";
    const std::vector<Case> cases = {
        {"a linked file in a bundle folder", planOf,
         [&](const auto& data) {
             std::filesystem::create_symlink(outside.file("asset.txt"), data.file("b/x/link.txt"));
         },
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
        {"a linked file in a one-file folder", R"({"manifestBundle":"Android","bundles":[],"oneFile":["Res"]})",
         [&](const auto& data) { std::filesystem::create_symlink(outside.file("asset.txt"), data.file("Res/a.json")); },
         "symbolic link"},
        {"an output folder inside data", planOf, [](const auto&) {}, "overlaps", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Data is made anew for each case, so a link laid by one case can't cause the refusal of
        // the next.
        ServicesTest::TempDir data;
        ServicesTest::writeFile(data.file("b/x/one.txt"), "1");
        ServicesTest::writeFile(data.file("Res/t.json"), "[]");
        ServicesTest::writeFile(data.file("pack.json"), c.plan);
        // Runs after the ordinary files are written, since b/x and Res have to exist before a link
        // can be placed in them.
        c.lay(data);
        ServicesTest::TempDir out;
        BundlePack::PackResult result;
        std::string error;
        EXPECT_FALSE(BundlePack::pack(data.path(), c.outInsideData ? data.file("b") : out.path(), result, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // The outside files are compared after every refusal: a pack step that wrote or cleared
        // through a link would change them.
        EXPECT_EQ(ServicesTest::readFile(outside.file("asset.txt")), "outside asset");
        EXPECT_EQ(ServicesTest::readFile(outside.file("folder/inner.txt")), "outside folder");
        EXPECT_EQ(ServicesTest::readFile(data.file("b/x/one.txt")), "1");
    }
}

} // namespace

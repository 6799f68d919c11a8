// The hot update's digest check of a local file set (500 files, 50 MB in all,
// written to a scratch folder at start) beside plain reads of the same files;
// and one asset loaded through the bundle manager with its seven dependency
// bundles (fetched off the main thread, one after another, across frames)
// beside opening the same eight bundle files directly.

#include "engine/testing/SteppedRuntime.h"
#include "services/assets/ABLoader.h"
#include "services/assets/ABManager.h"
#include "services/assets/AssetBundle.h"
#include "services/assets/AssetbundleLoader.h"
#include "services/assets/SimpleLoader.h"
#include "services/assets/TextAsset.h"
#include "services/update/VersionHelper.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kFiles = 500;
constexpr std::size_t kFileBytes = 100 * 1024; // 500 x 100 KiB = 50 MB

// The file set, written once; removed at exit.
struct FileSet {
    std::string folder;
    std::vector<std::string> paths;
    std::vector<std::string> digests; // as a version list would give them

    FileSet()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "assetbench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        std::string bytes(kFileBytes, '\0');
        std::uint32_t x = 2463534242u; // xorshift: incompressible, reproducible content
        for (int i = 0; i < kFiles; ++i) {
            for (char& c : bytes) {
                x ^= x << 13;
                x ^= x >> 17;
                x ^= x << 5;
                c = static_cast<char>(x);
            }
            paths.push_back(folder + "/f" + std::to_string(i) + ".bin");
            std::ofstream(paths.back(), std::ios::binary) << bytes;
            digests.push_back(VersionHelper::GetMd5OfBytes(bytes));
        }
    }
    ~FileSet()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

FileSet& fileSet()
{
    static FileSet set;
    return set;
}

void BM_DigestCheck500Files(benchmark::State& state)
{
    FileSet& set = fileSet();
    for (auto _ : state) {
        int upToDate = 0;
        for (int i = 0; i < kFiles; ++i)
            upToDate += VersionHelper::GetMd5Val(set.paths[i]) == set.digests[i] ? 1 : 0;
        benchmark::DoNotOptimize(upToDate);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFiles *
                            static_cast<std::int64_t>(kFileBytes));
}
BENCHMARK(BM_DigestCheck500Files)->Unit(benchmark::kMillisecond);

// Baseline: the same files read into memory, no digest.
void BM_ReadOnly500Files(benchmark::State& state)
{
    FileSet& set = fileSet();
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        std::size_t total = 0;
        for (const std::string& path : set.paths) {
            std::FILE* f = std::fopen(path.c_str(), "rb");
            for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0;)
                total += n;
            std::fclose(f);
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFiles *
                            static_cast<std::int64_t>(kFileBytes));
}
BENCHMARK(BM_ReadOnly500Files)->Unit(benchmark::kMillisecond);

const std::vector<std::string> kChain = {"fonts/normal", "images/ui", "ui/start",         "images/head",
                                         "images/items", "materials", "templates/common", "ui/mainscenes"};

void BM_LoadBundleWithDependencies(benchmark::State& state)
{
    AssetbundleLoader::ROOT_PATH = CLIENT_STREAMING_ASSETS_DIR;
    Engine::SteppedRuntime engine;
    SimpleLoader::InstallUiRequestLoaders(); // the waiting overlay comes from its bundle
    ABManager* manager = ABManager::getInstance();
    manager->startRoutine(manager->InitManifest());
    while (!manager->mainManifest)
        engine.step(0.0);
    std::int64_t frames = 0;
    for (auto _ : state) {
        // Every bundle of the chain fetched again.
        for (const std::string& name : kChain)
            ABLoader::LoadAB(name)->RemoveAssetbundle();
        bool loaded = false;
        manager->LoadResAsync<TextAsset>("ui/mainscenes", "info",
                                         [&](std::shared_ptr<TextAsset> asset) { loaded = asset != nullptr; });
        while (!loaded) {
            engine.step(0.0);
            ++frames;
        }
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadBundleWithDependencies)->Unit(benchmark::kMicrosecond);

// Baseline: the eight bundle files opened and unpacked one after another on
// this thread, without the engine.
void BM_OpenEightBundlesDirectly(benchmark::State& state)
{
    const std::string root = CLIENT_STREAMING_ASSETS_DIR;
    for (auto _ : state) {
        std::size_t assets = 0;
        for (const std::string& name : kChain) {
            std::string error;
            auto bundle = AssetBundle::LoadFromFile(root + "/" + name, error);
            assets += bundle ? bundle->assets().size() : 0;
        }
        benchmark::DoNotOptimize(assets);
    }
}
BENCHMARK(BM_OpenEightBundlesDirectly)->Unit(benchmark::kMicrosecond);

} // namespace

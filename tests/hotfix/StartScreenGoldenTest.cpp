// The start screen the shipped assembly draws, as the windowed client shows
// it: ctest's display run (label "display", under xvfb-run) has the client
// write its last frame and names it in CLIENT_START_SCREEN; this compares
// it with tests/hotfix/golden/start.png within a small tolerance (rasterisers
// round glyph edges differently). Without the variable it skips. With
// CLIENT_UPDATE_GOLDEN set it takes the frame as the new golden image.

#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

std::shared_ptr<Engine::Texture> readPng(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    return bytes.empty() ? nullptr : Engine::Texture::FromEncoded(path.filename().string(), bytes);
}

TEST(StartScreenGolden, TheWindowShowsTheAssemblysStartScreen)
{
    const char* shot = std::getenv("CLIENT_START_SCREEN");
    if (shot == nullptr)
        GTEST_SKIP() << "CLIENT_START_SCREEN is not set (the display run sets it)";
    const fs::path golden = fs::path(CLIENT_SOURCE_DIR) / "tests/hotfix/golden/start.png";
    if (std::getenv("CLIENT_UPDATE_GOLDEN")) {
        fs::copy_file(shot, golden, fs::copy_options::overwrite_existing);
        GTEST_SKIP() << "golden image written to " << golden;
    }
    const auto actual = readPng(shot);
    const auto expected = readPng(golden);
    ASSERT_NE(actual, nullptr) << shot;
    ASSERT_NE(expected, nullptr) << golden << " is missing: make it with CLIENT_UPDATE_GOLDEN=1";
    ASSERT_EQ(actual->width(), expected->width());
    ASSERT_EQ(actual->height(), expected->height());
    int off = 0;
    for (std::size_t i = 0; i < actual->pixels().size(); ++i) {
        const Engine::Color32 a = actual->pixels()[i];
        const Engine::Color32 b = expected->pixels()[i];
        off += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 40;
    }
    EXPECT_LE(off, static_cast<int>(actual->pixels().size()) / 50) << off << " pixels differ; this frame: " << shot;
    // A few pixels by meaning, so that a wrong golden image cannot pass alone:
    // the band across the middle, the dark background above it (rows bottom up).
    const int w = actual->width();
    const int h = actual->height();
    const Engine::Color32 band = actual->pixels()[static_cast<std::size_t>((h * 45 / 100) * w + w / 10)];
    const Engine::Color32 back = actual->pixels()[static_cast<std::size_t>((h * 90 / 100) * w + w / 10)];
    EXPECT_GT(band.b, back.b + 20);
    EXPECT_LT(back.r, 40);
}

} // namespace

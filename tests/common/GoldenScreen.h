// A frame that ctest's display run had a client write (its path in an
// environment variable), compared with a golden PNG in the source tree
// within a tolerance: channels more than 40 apart make a pixel differ, and
// at most 1/`tolerance` of the pixels may differ (rasterisers round edges
// differently). Without the variable the test skips; with
// CLIENT_UPDATE_GOLDEN set the frame becomes the new golden image.
#pragma once

#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace GoldenScreen {

inline std::shared_ptr<Engine::Texture> ReadPng(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    return bytes.empty() ? nullptr : Engine::Texture::FromEncoded(path.filename().string(), bytes);
}

struct Comparison {
    std::string skip;                       // why the test skips, or empty
    std::shared_ptr<Engine::Texture> frame; // the frame, once compared; null after a failure
};

inline Comparison Compare(const char* variable, const std::filesystem::path& golden, int tolerance)
{
    Comparison result;
    const char* shot = std::getenv(variable);
    if (shot == nullptr) {
        result.skip = std::string(variable) + " is not set (the display run sets it)";
        return result;
    }
    if (std::getenv("CLIENT_UPDATE_GOLDEN")) {
        std::filesystem::copy_file(shot, golden, std::filesystem::copy_options::overwrite_existing);
        result.skip = "golden image written to " + golden.string();
        return result;
    }
    auto actual = ReadPng(shot);
    const auto expected = ReadPng(golden);
    if (actual == nullptr || expected == nullptr) {
        ADD_FAILURE() << (actual == nullptr ? std::string(shot) + " is unreadable"
                                            : golden.string() + " is missing: make it with CLIENT_UPDATE_GOLDEN=1");
        return result;
    }
    if (actual->width() != expected->width() || actual->height() != expected->height()) {
        ADD_FAILURE() << "the frame is " << actual->width() << "x" << actual->height() << ", the golden image "
                      << expected->width() << "x" << expected->height();
        return result;
    }
    int off = 0;
    for (std::size_t i = 0; i < actual->pixels().size(); ++i) {
        const Engine::Color32 a = actual->pixels()[i];
        const Engine::Color32 b = expected->pixels()[i];
        off += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 40;
    }
    EXPECT_LE(off, static_cast<int>(actual->pixels().size()) / tolerance)
        << off << " pixels differ; this frame: " << shot;
    result.frame = std::move(actual);
    return result;
}

} // namespace GoldenScreen

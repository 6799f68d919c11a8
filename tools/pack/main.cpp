// bundlepack <data folder> <streaming-assets folder> <digest header> <stamp file> [<generated folder>]
// Packs the content set, with the generated tree laid over it when one is
// given, into bundles at build time and writes the digests the build ships
// with (the manifest bundle, the hot-fix assembly when present).
#include "PackPlan.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

void writeIfChanged(const std::string& path, const std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream old;
    old << in.rdbuf();
    if (in && old.str() == text)
        return;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr,
                     "usage: %s <data folder> <streaming-assets folder> <digest header> <stamp file> "
                     "[<generated folder>]\n",
                     argv[0]);
        return 2;
    }
    BundlePack::PackResult result;
    std::string error;
    if (!BundlePack::pack(argv[1], argv[2], result, error, argc == 6 ? argv[5] : "")) {
        std::fprintf(stderr, "bundlepack: %s\n", error.c_str());
        return 1;
    }
    const std::string hotfix = BundlePack::md5OfFile(std::string(argv[2]) + "/hotfix/HotFix_Common.dll");
    writeIfChanged(argv[3],
                   "#pragma once\n// Written by the pack step of the build.\n#define CLIENT_MANIFEST_MD5 \"" +
                       result.manifestMd5 + "\"\n#define CLIENT_HOTFIX_MD5 \"" + hotfix + "\"\n");
    std::ofstream(argv[4], std::ios::trunc) << result.bundles << " bundles\n";
    std::printf("bundlepack: %d bundles in %s\n", result.bundles, argv[2]);
    return 0;
}

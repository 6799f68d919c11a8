#pragma once
// The pack step: reads data/pack.json and writes every bundle of the content
// set into the streaming-assets folder.
//
// pack.json:
//   "manifestBundle": the manifest bundle's name ("Android");
//   "bundles": [{"name", "folder" (below data/), "dependencies": [names]}]:
//       named bundles, each holding every file below its folder;
//   "oneFile": [folders below data/]: every file becomes a bundle of its own,
//       named by its whole path in lower case ("Res/Json/a.json" ->
//       "res/json/a.json"), holding the file under its own name.
// The manifest bundle gets the JSON asset "BundleManifest" listing the named
// bundles and their direct dependencies. A generated tree (the placeholder
// kit's output) may be laid over data/: a file below a packed folder's path
// in it joins that bundle, in place of data/'s file of the same path. The Lua sources of data/hotfix, when
// there, become the hot-fix assembly "hotfix/HotFix_Common.dll"
// (AssemblyWriter.h).

#include <string>

namespace BundlePack {

struct PackResult {
    int bundles = 0;
    std::string manifestMd5; // digest of the manifest bundle file
};

// Packs `dataDir` into `outDir` (emptied first). False with `error` naming the
// file and the fault on any problem: unknown dependency, cycle, unsafe name,
// missing folder, unreadable file, a symbolic link anywhere below a packed
// folder (or the folder itself one), a folder setting that leads outside
// `dataDir`, an `outDir` that overlaps `dataDir`. Nothing is read or written
// through a link, so the pack step never leaves data/ nor writes over it.
// `generatedDir` (may be empty: none) is the generated tree; links in it are
// refused as in data/, and it may not overlap `outDir`.
[[nodiscard]] bool pack(const std::string& dataDir, const std::string& outDir, PackResult& result, std::string& error,
                        const std::string& generatedDir = {});

// MD5 of a file as 32 lower-case hex digits; empty when it cannot be read.
[[nodiscard]] std::string md5OfFile(const std::string& path);

} // namespace BundlePack

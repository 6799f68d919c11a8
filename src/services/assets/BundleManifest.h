#pragma once
// The manifest of the named bundles: every bundle and the bundles it depends
// on, as the pack step writes it into the manifest bundle ("Android") as the
// JSON text asset "BundleManifest":
//   {"bundles": [{"name": "ui/start", "dependencies": ["fonts/normal", ...]}, ...]}
// Immutable once parsed; any thread may read it.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class AssetBundle;

class BundleManifest {
public:
    // The asset inside the manifest bundle that holds the manifest.
    static inline const std::string kAssetName = "BundleManifest";

    // None (logged, naming `source`) when the text is not a manifest.
    [[nodiscard]] static std::optional<BundleManifest> Parse(std::string_view json, const std::string& source);
    // The manifest held by a manifest bundle; none (logged) when it holds none.
    [[nodiscard]] static std::optional<BundleManifest> FromBundle(const AssetBundle& bundle);

    // Every bundle, in manifest order.
    [[nodiscard]] const std::vector<std::string>& GetAllAssetBundles() const noexcept { return m_bundles; }
    // Direct and indirect dependencies of `bundle`, each once, every bundle
    // after the bundles it depends on (so fetching in this order fetches
    // dependencies first); the bundle itself is not included. Empty for an
    // unknown bundle.
    [[nodiscard]] std::vector<std::string> GetAllDependencies(std::string_view bundle) const;
    [[nodiscard]] const std::vector<std::string>& GetDirectDependencies(std::string_view bundle) const;

private:
    std::vector<std::string> m_bundles;
    std::map<std::string, std::vector<std::string>, std::less<>> m_dependencies;
};

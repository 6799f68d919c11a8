/*
 * Turns manifest JSON into a list of names in manifest order and a map from name to direct
 * dependencies, then answers dependency questions from the map. FromBundle finds the text in a
 * loaded bundle and hands it to Parse, which gives a whole manifest or none: the first malformed
 * entry ends it.
 */
#include "services/assets/BundleManifest.h"

#include "services/assets/AssetBundle.h"
#include "services/util/EngineTools.h"

#include "engine/JsonText.h"

#include <nlohmann/json.hpp>

#include <set>

std::optional<BundleManifest> BundleManifest::Parse(std::string_view json, const std::string& source)
{
    std::string parseError;
    std::optional<nlohmann::json> doc = Engine::JsonText::Parse(json, parseError);
    // The order of the tests matters: contains and operator[] are reached only once a document
    // exists and is an object.
    if (!doc || !doc->is_object() || !doc->contains("bundles") || !(*doc)["bundles"].is_array()) {
        EngineTools::LogError("manifest " + source + ": not a manifest object with a \"bundles\" array" +
                              (doc ? std::string() : " (" + parseError + ")"));
        return std::nullopt;
    }
    BundleManifest manifest;
    for (const nlohmann::json& entry : (*doc)["bundles"]) {
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
            EngineTools::LogError("manifest " + source + ": bundle entry without a \"name\" text");
            return std::nullopt;
        }
        const std::string name = entry["name"].get<std::string>();
        std::vector<std::string> deps;
        if (entry.contains("dependencies")) {
            const nlohmann::json& list = entry["dependencies"];
            if (!list.is_array()) {
                EngineTools::LogError("manifest " + source + ": \"dependencies\" of " + name + " is not an array");
                return std::nullopt;
            }
            for (const nlohmann::json& dep : list) {
                if (!dep.is_string()) {
                    EngineTools::LogError("manifest " + source + ": a dependency of " + name + " is not a text");
                    return std::nullopt;
                }
                deps.push_back(dep.get<std::string>());
            }
        }
        // emplace leaves an existing key alone and returns false, which reveals a repeated name.
        // The name joins m_bundles only afterwards, so list and map hold the same names.
        if (!manifest.m_dependencies.emplace(name, std::move(deps)).second) {
            EngineTools::LogError("manifest " + source + ": bundle " + name + " listed twice");
            return std::nullopt;
        }
        manifest.m_bundles.push_back(name);
    }
    return manifest;
}

std::optional<BundleManifest> BundleManifest::FromBundle(const AssetBundle& bundle)
{
    const AssetBundle::Asset* asset = bundle.Find(kAssetName, AssetKind::Text);
    if (asset == nullptr) {
        EngineTools::LogError("manifest bundle " + bundle.source() + " holds no " + kAssetName);
        return std::nullopt;
    }
    return Parse(asset->bytes, bundle.source());
}

const std::vector<std::string>& BundleManifest::GetDirectDependencies(std::string_view bundle) const
{
    // Static because a reference to it is returned and must outlive the call.
    static const std::vector<std::string> kNone;
    auto it = m_dependencies.find(bundle);
    return it == m_dependencies.end() ? kNone : it->second;
}

std::vector<std::string> BundleManifest::GetAllDependencies(std::string_view bundle) const
{
    // Depth-first, dependencies before dependants; a cycle (which the pack
    // step refuses) is cut where it closes instead of recursing for ever.
    std::vector<std::string> order;
    // `active` holds the path being walked, `done` the finished bundles. If a needs b and c, and
    // both need d, the order becomes d, b, c, a: the second visit to d finds it done. If a and b
    // need each other, b's visit to a finds it active and returns.
    std::set<std::string, std::less<>> done;
    std::set<std::string, std::less<>> active;
    auto visit = [&](auto&& self, std::string_view name) -> void {
        if (done.count(name) != 0 || active.count(name) != 0)
            return;
        active.emplace(name);
        for (const std::string& dep : GetDirectDependencies(name))
            self(self, dep);
        active.erase(active.find(name));
        done.emplace(name);
        order.emplace_back(name);
    };
    visit(visit, bundle);
    // The outermost visit appends its name last, so the list is never empty here, even for an
    // unknown bundle.
    order.pop_back(); // the bundle itself
    return order;
}

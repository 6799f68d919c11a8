/*
 * Supplies a map's templates and grid bytes from bundles or from memory, and builds the navigation
 * grid on top of either. StartNavigation makes the grid object, feeds its Terrain and starts the
 * build; the caller then steps the Terrain until it is done and calls FinishNavigation. Missing
 * items are logged by the source and, for navigation, also returned as a fault text.
 */
#include "scene/flow/BattleLevelSource.h"

#include "battle/model/nav/PathRequestManager.h"
#include "battle/model/nav/Pathfinding.h"
#include "battle/model/nav/Terrain.h"
#include "battle/modes/maps/MapObject.h"
#include "engine/GameObject.h"
#include "services/assets/AssetBundle.h"
#include "services/assets/AssetbundleLoader.h"
#include "services/assets/ObjectTemplate.h"
#include "services/assets/SimpleLoader.h"
#include "services/assets/TextAsset.h"
#include "services/util/EngineTools.h"

namespace HotFix_Common {

namespace {

class BundleLevelSource final : public BattleLevelSource {
public:
    Engine::GameObject* Instantiate(const std::string& bundleName, const std::string& name,
                                    Engine::Transform* parent) override
    {
        const std::shared_ptr<const AssetBundle> bundle = AssetbundleLoader::LoadAssetBundle(bundleName);
        if (!bundle) {
            EngineTools::LogError("battle level: bundle \"" + bundleName + "\" not found");
            return nullptr;
        }
        // The lookup asks for name and kind together. A missing asset, one that cannot be turned
        // into a template and a failed instantiation all end in the same message below.
        const AssetBundle::Asset* asset = bundle->Find(name, AssetKind::ObjectTemplate);
        const std::shared_ptr<ObjectTemplate> made = asset ? ObjectTemplate::FromAsset(*asset) : nullptr;
        Engine::GameObject* object = made ? made->Instantiate(parent) : nullptr;
        if (!object)
            EngineTools::LogError("battle level: template \"" + name + "\" of bundle \"" + bundleName +
                                  "\" not found or damaged");
        return object;
    }
    std::optional<std::vector<std::uint8_t>> GridData(const std::string& path) override
    {
        const std::shared_ptr<TextAsset> file = SimpleLoader::Load<TextAsset>(path, "Res/", false);
        if (!file) {
            EngineTools::LogError("battle level: grid data \"Res/" + path + "\" not found");
            return std::nullopt;
        }
        const std::string& text = file->bytes();
        // Each char is converted to an unsigned byte, so a stored -1 arrives as 255.
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }
};

} // namespace

std::shared_ptr<BattleLevelSource> BattleLevelSource::Bundles() { return std::make_shared<BundleLevelSource>(); }

// Stops at the first fault and returns what was made up to then: grid can be set although fault is
// not empty, and it is not destroyed here. Look at fault before using the rest.
NavigationLoad StartNavigation(BattleLevelSource& source, const MapObject& map, Engine::Transform* parent,
                               std::function<void(float)> progress)
{
    NavigationLoad load;
    load.grid = source.Instantiate(map.AbName(), map.AStarPath(), parent);
    if (!load.grid) {
        load.fault = "the navigation template \"" + map.AStarPath() + "\" did not load";
        return load;
    }
    load.grid->setName("AStar");
    load.terrain = load.grid->getComponent<Terrain>();
    if (!load.terrain) {
        load.fault = "the navigation object \"" + map.AStarPath() + "\" has no Terrain";
        return load;
    }
    std::optional<std::vector<std::uint8_t>> bytes = source.GridData(map.DataPath());
    if (!bytes) {
        load.fault = "map " + std::to_string(map.Id()) + " has no grid data \"" + map.DataPath() + "\"";
        return load;
    }
    load.terrain->mapName = map.DataPath();
    load.terrain->data = std::move(*bytes);
    // Init has to succeed before MaxSize is read. The data must then match exactly: with a MaxSize
    // of 100, both 99 and 101 bytes are a fault.
    if (!load.terrain->Init() || load.terrain->data.size() != static_cast<std::size_t>(load.terrain->MaxSize())) {
        load.fault = "the grid data \"" + map.DataPath() + "\" does not fit the map's grid";
        return load;
    }
    load.terrain->StartBuild(std::move(progress));
    return load;
}

// Call it once the grid's build has ended. A path manager already on the object is reused, and its
// path finder is replaced.
void FinishNavigation(Engine::GameObject& grid, Terrain& terrain)
{
    auto* facade = grid.getComponent<PathRequestManager>();
    if (!facade)
        facade = grid.addComponent<PathRequestManager>();
    facade->SetPathfinding(std::make_unique<Pathfinding>(terrain));
}

Engine::GameObject* MemoryLevelSource::Instantiate(const std::string& bundle, const std::string& name,
                                                   Engine::Transform* parent)
{
    const auto it = templates.find(name);
    // A maker that returns null counts as a missing template.
    Engine::GameObject* made = it == templates.end() ? nullptr : it->second(parent);
    if (!made)
        EngineTools::LogError("battle level: template \"" + name + "\" of bundle \"" + bundle + "\" not found");
    return made;
}

std::optional<std::vector<std::uint8_t>> MemoryLevelSource::GridData(const std::string& path)
{
    const auto it = grids.find(path);
    if (it == grids.end()) {
        EngineTools::LogError("battle level: grid data \"Res/" + path + "\" not found");
        return std::nullopt;
    }
    // Returns a copy, so the caller may move from it and the same set can serve another load.
    return it->second;
}

} // namespace HotFix_Common

#include "runner/BattleContent.h"
#include "battle/model/card/CardManager.h"
#include "battle/model/nav/PathRequestManager.h"
#include "battle/model/nav/Pathfinding.h"
#include "battle/model/nav/Terrain.h"
#include "battle/model/unit/UnitManager.h"
#include "battle/modes/maps/MarkerOptions.h"
#include "battle/modes/maps/ModeMarkers.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "lockstep/Fix64.h"
#include "services/ABManager.h"
#include "services/AssetBundle.h"
#include "services/AssetbundleLoader.h"
#include "services/ObjectTemplate.h"
#include "services/SimpleLoader.h"

#include <cmath>
#include <string>

namespace BattleRunner {

namespace {

using LockStep::Fix64;
using LockStep::FixVector3;

// Each coordinate times 4096, truncated toward zero.
FixVector3 MarkerPosition(const Engine::GameObject& object)
{
    const Engine::Vector3& p = object.transform().localPosition();
    const auto raw = [](float v) { return Fix64::FromRaw(static_cast<std::int64_t>(std::trunc(v * 4096.0F))); };
    return {raw(p.x), raw(p.y), raw(p.z)};
}

Engine::GameObject* Instantiate(const AssetBundle& bundle, const std::string& bundleName, const std::string& name,
                                Engine::Transform* parent, std::string& error)
{
    const AssetBundle::Asset* asset = bundle.Find(name, AssetKind::ObjectTemplate);
    if (!asset) {
        error = "map template \"" + name + "\" is not in the bundle \"" + bundleName + "\"";
        return nullptr;
    }
    const std::shared_ptr<ObjectTemplate> made = ObjectTemplate::FromAsset(*asset);
    Engine::GameObject* object = made ? made->Instantiate(parent) : nullptr;
    if (!object)
        error = "map template \"" + name + "\" of the bundle \"" + bundleName + "\" is damaged";
    return object;
}

} // namespace

std::optional<std::string> LoadTables()
{
    if (std::optional<std::string> error = HotFix_Common::CardManager::Instance().Init())
        return "card table \"Json/basic_cards.json\": " + *error;
    if (std::optional<std::string> error = HotFix_Common::UnitManager::Instance().Init())
        return "unit table \"Json/basic_cards_unit.json\": " + *error;
    return std::nullopt;
}

std::optional<std::string> ReadMarkerList(const Engine::GameObject& list, std::vector<FixVector3>& out)
{
    out.clear();
    for (std::size_t i = 0; i < list.childCount(); ++i) {
        const std::string expected = std::to_string(i + 1);
        const Engine::Transform* child = list.transform().findChild(expected);
        if (!child)
            return "marker list \"" + list.name() + "\": no child \"" + expected + "\" among its " +
                std::to_string(list.childCount()) + " children";
        out.push_back(MarkerPosition(child->gameObject()));
    }
    return std::nullopt;
}

std::optional<std::string> LoadMap(Engine::Runtime& runtime, std::int32_t skin, LoadedMap& out)
{
    const std::string s = std::to_string(skin);
    const MapNames names{ABManager::BattleMap, "MapLevel" + s, "Positions" + s, "AStarMap" + s,
                         "Level/Map" + s + "/map" + s + ".bytes"};
    std::optional<std::string> error = LoadMap(runtime, names, out);
    out.skin = skin;
    return error;
}

std::optional<std::string> LoadMap(Engine::Runtime& runtime, const MapNames& names, LoadedMap& out)
{
    out = LoadedMap{};
    const std::string& s = names.level;
    const std::shared_ptr<const AssetBundle> bundle = AssetbundleLoader::LoadAssetBundle(names.bundle);
    if (!bundle)
        return "map bundle \"" + names.bundle + "\" not found under " + AssetbundleLoader::ROOT_PATH;
    // The marker components the mode maps read.
    runtime.componentRegistry().add<HotFix_Common::TreasureOptions>("TreasureOptions");
    runtime.componentRegistry().add<HotFix_Common::CrystalBehaviourScript>("CrystalBehaviourScript");

    std::string error;
    out.level = Instantiate(*bundle, names.bundle, names.level, nullptr, error);
    if (!out.level)
        return error;
    out.positions = Instantiate(*bundle, names.bundle, names.positions, &out.level->transform(), error);
    if (!out.positions)
        return error;
    out.positions->setName("Positions");
    const Engine::Transform& markers = out.positions->transform();
    if (const Engine::Transform* bases = markers.findChild("BaseList"))
        if (auto fault = ReadMarkerList(bases->gameObject(), out.markers.bases))
            return "map " + s + ": " + *fault;
    if (const Engine::Transform* towers = markers.findChild("TowerList"))
        if (auto fault = ReadMarkerList(towers->gameObject(), out.markers.towers))
            return "map " + s + ": " + *fault;
    if (const Engine::Transform* energy = markers.findChild("cfg-Energy"))
        out.markers.energy = MarkerPosition(energy->gameObject());

    runtime.componentRegistry().add<HotFix_Common::Terrain>("Terrain");
    out.grid = Instantiate(*bundle, names.bundle, names.grid, nullptr, error);
    if (!out.grid)
        return error;
    out.terrain = out.grid->getComponent<HotFix_Common::Terrain>();
    if (!out.terrain)
        return "map template \"" + names.grid + "\" has no Terrain component";
    const std::string& dataPath = names.data;
    const std::optional<std::string> bytes = SimpleLoader::LoadText(dataPath, false);
    if (!bytes)
        return "map grid file \"" + dataPath + "\" not found";
    out.terrain->mapName = names.grid;
    out.terrain->data.assign(bytes->begin(), bytes->end());
    if (!out.terrain->Init())
        return "map template \"" + names.grid + "\": the grid settings are rejected";
    if (static_cast<std::size_t>(out.terrain->MaxSize()) != out.terrain->data.size())
        return "map grid file \"" + dataPath + "\": " + std::to_string(out.terrain->data.size()) + " bytes for a " +
            std::to_string(out.terrain->gridSizeX) + " x " + std::to_string(out.terrain->gridSizeY) + " grid";
    out.terrain->StartBuild(nullptr);
    while (out.terrain->StepCreateGrid()) {
    }
    out.paths = out.grid->addComponent<HotFix_Common::PathRequestManager>();
    out.paths->SetPathfinding(std::make_unique<HotFix_Common::Pathfinding>(*out.terrain));
    out.size = {out.terrain->gridWidth, out.terrain->gridHeight};
    const FixVector3 centre = MarkerPosition(*out.grid);
    out.centre = {centre.x, centre.z};
    return std::nullopt;
}

} // namespace BattleRunner

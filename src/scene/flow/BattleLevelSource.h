#pragma once
// Where the battle flow gets a map's templates and grid data: the map's own
// bundle ("battle/map" and its one-file grid data under "Res/"), read as the
// headless battles read it, or a set that a test made in memory.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace HotFix_Common {

class BattleLevelSource {
public:
    virtual ~BattleLevelSource() = default;
    // A new instance of template `name` of `bundle` under `parent` (none: at
    // the top of the scene); none when it does not exist (logged).
    virtual Engine::GameObject* Instantiate(const std::string& bundle, const std::string& name,
                                            Engine::Transform* parent) = 0;
    // The bytes of grid data file `path` (below "Res/"); none when missing (logged).
    virtual std::optional<std::vector<std::uint8_t>> GridData(const std::string& path) = 0;

    // The shipped bundles.
    [[nodiscard]] static std::shared_ptr<BattleLevelSource> Bundles();
};

class MapObject;
class Terrain;

// A map's navigation grid as the battle flow and the card preview load it:
// its template (named "AStar") under `parent`, its Terrain fed the map's grid
// data and its build started with `progress`; `fault` says what is missing.
struct NavigationLoad {
    Engine::GameObject* grid = nullptr;
    Terrain* terrain = nullptr;
    std::string fault;
};
[[nodiscard]] NavigationLoad StartNavigation(BattleLevelSource& source, const MapObject& map, Engine::Transform* parent,
                                             std::function<void(float)> progress);
// Gives a built grid its path facade.
void FinishNavigation(Engine::GameObject& grid, Terrain& terrain);

// Templates made by functions, for tests: a name without a maker is missing.
class MemoryLevelSource final : public BattleLevelSource {
public:
    using Maker = std::function<Engine::GameObject*(Engine::Transform* parent)>;
    Engine::GameObject* Instantiate(const std::string& bundle, const std::string& name,
                                    Engine::Transform* parent) override;
    std::optional<std::vector<std::uint8_t>> GridData(const std::string& path) override;

    std::map<std::string, Maker> templates;                 // by template name
    std::map<std::string, std::vector<std::uint8_t>> grids; // by data path
};

} // namespace HotFix_Common

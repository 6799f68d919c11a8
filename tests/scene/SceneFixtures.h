#pragma once
// Shared pieces of the battle scene's tests: measuring boxes, a map whose
// templates a memory level source makes, and screens that record what the
// scene opened.

#include "ModelScenario.h"

#include "battle/model/nav/Terrain.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "scene/flow/BattleLevelSource.h"
#include "scene/flow/BattleScreens.h"
#include "scene/world/MiniMapCameraSize.h"

#include <memory>
#include <string>
#include <vector>

namespace SceneTest {

// An object named `name` under `parent` at `centre`, with a mesh renderer
// whose box has half-extents `extents`.
inline Engine::GameObject* Box(Engine::Runtime& runtime, const std::string& name, Engine::Transform* parent,
                               Engine::Vector3 centre, Engine::Vector3 extents)
{
    Engine::GameObject* o = runtime.createObject(name, parent);
    o->transform().setPosition(centre);
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->vertices = {{-extents.x, -extents.y, -extents.z}, {extents.x, extents.y, extents.z}};
    o->addComponent<Engine::MeshRenderer>()->setMesh(mesh);
    return o;
}

// The scenario map with template names of its own: its level, positions and
// grid come from MemoryLevel.
class FlowMap : public ModelScenario::ScenarioMap {
public:
    FlowMap()
    {
        m_strAbName = "battle/map";
        m_strMapPath = "TestLevel";
        m_strPositionPath = "TestPositions";
        m_strAStarPath = "TestGrid";
        m_strDataPath = "test/grid.bytes";
    }
};

// The level (with "CameraView" 40 x 40 around the origin and the follow
// rectangle), the positions and a grid of `columns` x 4 cells of 1 unit.
inline std::shared_ptr<HotFix_Common::MemoryLevelSource> MemoryLevel(Engine::Runtime& runtime, int columns)
{
    auto source = std::make_shared<HotFix_Common::MemoryLevelSource>();
    Engine::Runtime* rt = &runtime;
    source->templates["TestLevel"] = [rt](Engine::Transform* parent) {
        Engine::GameObject* level = rt->createObject("TestLevel", parent);
        Engine::GameObject* view = Box(*rt, "CameraView", &level->transform(), {}, {20, 1, 20});
        view->addComponent<HotFix_Common::MiniMapCameraSize>()->CameraSize = 12.0F;
        Box(*rt, "CameraFollowRect", &level->transform(), {}, {5, 1, 3});
        return level;
    };
    source->templates["TestPositions"] = [rt](Engine::Transform* parent) {
        return rt->createObject("TestPositions", parent);
    };
    source->templates["TestGrid"] = [rt, columns](Engine::Transform* parent) {
        Engine::GameObject* grid = rt->createObject("TestGrid", parent);
        auto* terrain = grid->addComponent<HotFix_Common::Terrain>();
        terrain->gridWorldSize = {static_cast<float>(columns), 4.0F};
        terrain->nodeRadius = 0.5F;
        return grid;
    };
    source->grids["test/grid.bytes"] = std::vector<std::uint8_t>(static_cast<std::size_t>(columns) * 4, 3);
    return source;
}

class RecordingScreens final : public BattleScreens {
public:
    void LoadScene(const std::string& name, Engine::LoadSceneMode mode) override
    {
        opened.push_back(name + (mode == Engine::LoadSceneMode::Single ? " single" : " additive"));
    }
    void InstantiateTemplate(const std::string& bundle, const std::string& name,
                             std::function<void(Engine::GameObject*)> done) override
    {
        opened.push_back(bundle + "/" + name);
        if (done)
            done(nullptr);
    }
    std::vector<std::string> opened;
};

} // namespace SceneTest

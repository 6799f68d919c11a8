/*
 * Keeps a grid of vision states over the battle map and draws it as a coloured texture on a plane.
 * Init must succeed first, as it builds the plane, texture, material and grid; until then cells
 * read as never seen and updates do nothing. update then calls RebuildField at the set rate, which
 * marks the cells around the registered units and uploads the colours. GetFogValue reads the same
 * grid, so its answer is as old as the last rebuild. Once the battle has ended, refreshing stops
 * and every position counts as visible.
 */
#include "scene/world/SceneFogWar.h"

#include "battle/core/GameData.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "lockstep/Fix64.h"
#include "services/util/EngineTools.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace HotFix_Common {

namespace {

// The fog plane's layer: the mini map's fog camera draws only it.
constexpr int kFogLayer = 3;
// Over every battle view of the transparent queue.
constexpr int kFogRenderQueue = 3100;

std::shared_ptr<Engine::Material> DefaultMaterial()
{
    auto material = std::make_shared<Engine::Material>("Effects/Fog");
    material->setRenderQueue(kFogRenderQueue);
    return material;
}

} // namespace

void SceneFogWar::deserialize(const nlohmann::json& fields)
{
    fogPlaneHeight = fields.value("fogPlaneHeight", fogPlaneHeight);
    levelDimensionX = fields.value("levelDimensionX", levelDimensionX);
    levelDimensionY = fields.value("levelDimensionY", levelDimensionY);
    unitScale = fields.value("unitScale", unitScale);
    FogRefreshRate = fields.value("FogRefreshRate", FogRefreshRate);
    // Only an array of exactly four values replaces the colour; another shape keeps the current
    // one.
    if (const auto c = fields.find("fogColor"); c != fields.end() && c->is_array() && c->size() == 4)
        fogColor = {(*c)[0].get<float>(), (*c)[1].get<float>(), (*c)[2].get<float>(), (*c)[3].get<float>()};
    if (const auto m = fields.find("fogPlaneMaterial"); m != fields.end() && m->is_object()) {
        fogPlaneMaterial = std::make_shared<Engine::Material>(m->value("shader", std::string("Effects/Fog")));
        fogPlaneMaterial->setRenderQueue(m->value("renderQueue", kFogRenderQueue));
    }
}

int SceneFogWar::Nearest(float cells) noexcept
{
    // Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
    const float below = std::floor(cells);
    const float rest = cells - below;
    int n = static_cast<int>(below);
    // For 2.5 the floor 2 is even and stays; for -2.5 the floor -3 is odd and becomes -2. The test
    // is against 0 because -3 % 2 is -1 in C++.
    if (rest > 0.5F || (rest == 0.5F && (n % 2) != 0))
        ++n;
    return n;
}

int SceneFogWar::GetUnitX(float x) const noexcept
{
    // The map centre falls on cell levelDimensionX / 2. With 200 cells and unitScale 0.5, a point
    // 10 to the right of the centre gives 20 + 100 = 120. The result may lie off the grid; Cell
    // and RebuildField check the range.
    return Nearest((x - m_centre.x) / unitScale) + levelDimensionX / 2;
}

int SceneFogWar::GetUnitY(float z) const noexcept
{
    return Nearest((z - m_centre.y) / unitScale) + levelDimensionY / 2;
}

void SceneFogWar::Init(std::int32_t x, std::int32_t y)
{
    // A second call keeps the first grid, even if it asks for other dimensions.
    if (m_bInited)
        return;
    // Both refusals return before a member changes, so m_bInited stays false and Init can be
    // called again.
    if (x <= 0 || y <= 0 || x > Engine::Texture::kMaxSize || y > Engine::Texture::kMaxSize) {
        EngineTools::LogError("FogWar: a fog grid of " + std::to_string(x) + " x " + std::to_string(y) +
                              " cells is refused: no fog");
        return;
    }
    // Tested in fixed point because RebuildField divides by the fixed-point value: a tiny positive
    // float can still become raw 0 there.
    if (LockStep::Fix64(unitScale).RawValue() <= 0) {
        EngineTools::LogError("FogWar: unitScale " + std::to_string(unitScale) + " is not positive: no fog");
        return;
    }
    levelDimensionX = x;
    levelDimensionY = y;
    // The centre is stored once, so the plane and the cell lookups keep agreeing even if the
    // global changes later.
    m_centre = {static_cast<float>(GameData::g_v2MapCenter.x), static_cast<float>(GameData::g_v2MapCenter.y)};

    // The engine's plane is one unit square whose u runs along +x and v
    // along +z, so texel (cx, cy) lies over cell (cx, cy) without a turn.
    Engine::GameObject* plane = gameObject().runtime().createObject("[RUNTIME] Fog_Plane", &transform());
    plane->setLayer(kFogLayer);
    plane->transform().setPosition({m_centre.x, fogPlaneHeight, m_centre.y});
    // 200 cells at unitScale 0.5 make the plane 100 units wide.
    plane->transform().setLocalScale({unitScale * static_cast<float>(x), 1.0F, unitScale * static_cast<float>(y)});
    fogPlane = plane;

    fogPlaneTextureLerpTarget = std::make_shared<Engine::Texture>("FogOfWar", x, y);
    fogPlaneTextureLerpTarget->setWrapMode(Engine::WrapMode::Clamp);
    fogPlaneTextureLerpTarget->setFilterMode(Engine::FilterMode::Bilinear);
    fogPlaneTextureLerpTarget->setMipMaps(true);

    if (!fogPlaneMaterial)
        fogPlaneMaterial = DefaultMaterial();
    // The plane draws with its own copy, so the texture, blur and colour set on it do not change
    // fogPlaneMaterial.
    m_planeMaterial = std::make_shared<Engine::Material>(*fogPlaneMaterial);
    if (Engine::Shader::Find(m_planeMaterial->shaderName()))
        m_planeMaterial->setShaderName(m_planeMaterial->shaderName());
    m_planeMaterial->setMainTexture(fogPlaneTextureLerpTarget);
    m_planeMaterial->properties().setFloat("_BlurOffset", BlurFor(gameObject().runtime().quality().level()));
    auto* renderer = plane->addComponent<Engine::MeshRenderer>();
    renderer->setMesh(Engine::MeshRenderer::Primitive("Plane"));
    renderer->setMaterial(m_planeMaterial);

    m_fields.assign(static_cast<std::size_t>(x) * static_cast<std::size_t>(y), kNeverSeen);
    // Set only now that the plane, texture and cells all exist, because Cell, update and
    // RebuildField use them once this is true.
    m_bInited = true;
    // The map starts under the fog, not under a clear texture until the
    // first refresh of the running battle.
    Upload();
}

void SceneFogWar::AddRevealer(BattleUnitObject& unit)
{
    // A unit is listed at most once; adding it again changes nothing.
    for (const std::weak_ptr<BattleUnitObject>& r : m_revealers)
        if (r.lock().get() == &unit)
            return;
    // The list holds weak references, so the fog does not keep a removed unit alive. For an object
    // that no shared_ptr owns the reference is already expired.
    std::weak_ptr<BattleUnitObject> owned = unit.weak_from_this();
    if (owned.expired()) {
        EngineTools::LogError("FogWar: a unit that no player owns cannot reveal the fog");
        return;
    }
    m_revealers.push_back(std::move(owned));
}

void SceneFogWar::RemoveRevealer(BattleUnitObject& unit)
{
    // Entries whose unit is gone are dropped in the same pass.
    std::erase_if(m_revealers, [&unit](const std::weak_ptr<BattleUnitObject>& r) {
        const std::shared_ptr<BattleUnitObject> held = r.lock();
        return !held || held.get() == &unit;
    });
}

void SceneFogWar::FogWarDisabled()
{
    // Only the picture goes away; the grid is still refreshed and GetFogValue still answers from
    // it.
    if (Engine::GameObject* plane = fogPlane.get())
        plane->setActive(false);
}

void SceneFogWar::SetMaterialBlurOffset(float value)
{
    if (m_planeMaterial)
        m_planeMaterial->properties().setFloat("_BlurOffset", value);
}

std::int32_t SceneFogWar::Cell(int cx, int cy) const noexcept
{
    // The dimensions can hold template values before Init while m_fields is still empty, so the
    // range check alone would not protect the index.
    if (!m_bInited || cx < 0 || cy < 0 || cx >= levelDimensionX || cy >= levelDimensionY)
        return kNeverSeen;
    // Cells lie row by row: with 200 columns, cell (3, 2) is at index 403.
    return m_fields[static_cast<std::size_t>(cx + cy * levelDimensionX)];
}

int SceneFogWar::GetFogValue(const Engine::Transform& t) const { return GetFogValue(t.position()); }

int SceneFogWar::GetFogValue(const Engine::Vector3& position) const
{
    if (GameData::g_bBattleEnd.load())
        return 1;
    // Each axis on its own: a column beyond the right edge is off the grid,
    // not the first column of the next row.
    return Cell(GetUnitX(position.x), GetUnitY(position.z)) == kVisible ? 1 : 0;
}

void SceneFogWar::update()
{
    if (!m_bInited || GameData::g_bBattleEnd.load())
        return;
    FogRefreshRateTimer += gameObject().runtime().time().deltaTime;
    // Without a positive rate there is no periodic refresh, and the division below stays defined.
    // The negated form also catches NaN.
    if (!(FogRefreshRate > 0.0F))
        return;
    const float period = 1.0F / FogRefreshRate;
    if (FogRefreshRateTimer < period)
        return;
    // Subtracting keeps the remainder: at a rate of 4, a timer of 0.3 leaves 0.05. A long frame
    // rebuilds once and carries the rest over to the next frames.
    FogRefreshRateTimer -= period;
    RebuildField();
}

void SceneFogWar::RebuildField()
{
    if (!m_bInited)
        return;
    // Demoting comes before marking: cells still in sight turn visible again below, and those left
    // behind remain as seen before.
    for (std::int32_t& cell : m_fields)
        if (cell == kVisible)
            cell = kSeenBefore;
    const LockStep::Fix64 scale(unitScale);
    for (const std::weak_ptr<BattleUnitObject>& held : m_revealers) {
        const std::shared_ptr<BattleUnitObject> unit = held.lock();
        if (!unit)
            continue;
        const LockStep::FixVector3& at = unit->logicPosition();
        const int cx = GetUnitX(static_cast<float>(at.x));
        const int cy = GetUnitY(static_cast<float>(at.z));
        // Cells of vision, truncated toward zero.
        const auto r = static_cast<int>((unit->m_fixVisionDistance / scale).RawValue() / LockStep::Fix64::ONE);
        // A vision distance of 7.5 at unitScale 2 is 3.75 cells, so r is 3.
        const auto rf = static_cast<float>(r);
        // The offset +r can be left out because the strict distance test would reject it anyway.
        // With r = 0 the unit reveals nothing, with r = 1 only its own cell.
        for (int dx = -r; dx < r; ++dx) {
            const int x = cx + dx;
            // Cells are tested one by one, so a unit near or beyond the edge still reveals the
            // part of its circle that lies on the grid.
            if (x < 0 || x >= levelDimensionX)
                continue;
            for (int dy = -r; dy < r; ++dy) {
                const int y = cy + dy;
                if (y < 0 || y >= levelDimensionY)
                    continue;
                const auto fx = static_cast<float>(dx);
                const auto fy = static_cast<float>(dy);
                // With r = 3 the offset (2, 2) is about 2.83 long and passes, while (-3, 0) does
                // not.
                if (std::sqrt(fx * fx + fy * fy) < rf)
                    m_fields[static_cast<std::size_t>(x + y * levelDimensionX)] = kVisible;
            }
        }
    }
    Upload();
}

void SceneFogWar::Upload()
{
    // Set on each upload, so a changed fogColor shows after the next rebuild.
    if (m_planeMaterial)
        m_planeMaterial->setColor(fogColor);
    // The buffer is kept between uploads, and the grid's size is fixed after Init, so later calls
    // need no new memory.
    m_colors.resize(m_fields.size());
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        m_colors[i] = m_fields[i] == kSeenBefore ? color1 : m_fields[i] == kVisible ? color3 : color2;
    fogPlaneTextureLerpTarget->writePixels(m_colors);
    fogPlaneTextureLerpTarget->apply();
}

} // namespace HotFix_Common

#pragma once
// The fog of war of the battle scene (templates name it "FogWar"; the scene
// carries it on the object "FogOfWar"): a plane over the map whose texture
// has one texel per fog cell. A cell is never seen (0), seen before (1) or
// visible now (2). FogRefreshRate times a second (the remainder of the frame
// time carried over) every cell within a revealer's vision becomes visible
// and cells no longer covered fall back to seen before. The grid is centred
// on the map centre it is made with, and a position off the grid on either
// axis is outside it (it never lands in a neighbouring row). Purely
// presentation: it reads the revealers' logic positions and changes nothing
// of the battle. Main thread.

#include "engine/Color.h"
#include "engine/Color32.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class GameObject;
class Material;
class Texture;
class Transform;
} // namespace Engine

namespace HotFix_Common {

class BattleUnitObject;

class SceneFogWar : public Engine::Component {
public:
    static constexpr std::int32_t kNeverSeen = 0;
    static constexpr std::int32_t kSeenBefore = 1;
    static constexpr std::int32_t kVisible = 2;
    // Texels of seen before, never seen, visible now.
    static constexpr Engine::Color32 color1{0, 0, 0, 178};
    static constexpr Engine::Color32 color2{0, 0, 0, 255};
    static constexpr Engine::Color32 color3{0, 0, 0, 0};
    // The blur of the fog texture at a quality level: 1.5 texels at level 2 or higher.
    [[nodiscard]] static float BlurFor(int qualityLevel) noexcept { return qualityLevel >= 2 ? 1.5F : 0.0F; }

    // Makes the grid of x by y cells around the map centre (GameData's, read
    // now), its texture and its plane "[RUNTIME] Fog_Plane". Ignored when x
    // or y is 0 or less (logged), above the engine's texture size, or when
    // the fog is made already.
    void Init(std::int32_t x, std::int32_t y);
    // Listed once; a unit that is no longer owned reveals nothing.
    void AddRevealer(BattleUnitObject& unit);
    void RemoveRevealer(BattleUnitObject& unit);
    // Hides the fog plane.
    void FogWarDisabled();
    void SetMaterialBlurOffset(float value);
    // 1 when the position is visible now (or the battle has ended), else 0.
    [[nodiscard]] int GetFogValue(const Engine::Transform& transform) const;
    [[nodiscard]] int GetFogValue(const Engine::Vector3& position) const;
    // World x (z) to column (row): the nearest cell, halves to the even
    // neighbour, counted from the grid's centre column (row).
    [[nodiscard]] int GetUnitX(float x) const noexcept;
    [[nodiscard]] int GetUnitY(float z) const noexcept;
    // Rebuilds the field now (what the refresh does at its rate).
    void RebuildField();

    [[nodiscard]] bool Inited() const noexcept { return m_bInited; }
    [[nodiscard]] std::int32_t Cell(int cx, int cy) const noexcept; // kNeverSeen outside the grid
    [[nodiscard]] const std::vector<std::int32_t>& Fields() const noexcept { return m_fields; }
    [[nodiscard]] std::size_t RevealerCount() const noexcept { return m_revealers.size(); }
    [[nodiscard]] const std::shared_ptr<Engine::Texture>& Texture() const noexcept { return fogPlaneTextureLerpTarget; }
    [[nodiscard]] const std::shared_ptr<Engine::Material>& PlaneMaterial() const noexcept { return m_planeMaterial; }
    [[nodiscard]] Engine::GameObject* FogPlane() const noexcept { return fogPlane.get(); }

    void deserialize(const nlohmann::json& fields) override;

    std::shared_ptr<Engine::Texture> fogPlaneTextureLerpTarget;
    float fogPlaneHeight = 2.0F;
    std::int32_t levelDimensionX = 200;
    std::int32_t levelDimensionY = 200;
    float unitScale = 0.25F; // world units per cell
    Engine::Handle<Engine::GameObject> fogPlane;
    float FogRefreshRateTimer = 0.0F; // seconds
    float FogRefreshRate = 2.0F;      // refreshes per second
    Engine::Color fogColor{5.0F / 255.0F, 15.0F / 255.0F, 25.0F / 255.0F, 1.0F};
    // The template material (its copy draws the plane); the fog shader by default.
    std::shared_ptr<Engine::Material> fogPlaneMaterial;

protected:
    void update() override;

private:
    [[nodiscard]] static int Nearest(float cells) noexcept;
    // The field's colours into the texture, marked for upload.
    void Upload();

    std::vector<std::weak_ptr<BattleUnitObject>> m_revealers;
    std::shared_ptr<Engine::Material> m_planeMaterial;
    std::vector<std::int32_t> m_fields;
    std::vector<Engine::Color32> m_colors;
    Engine::Vector2 m_centre{}; // world x, z of the grid's centre
    bool m_bInited = false;
};

} // namespace HotFix_Common

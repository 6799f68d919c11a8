#pragma once
// Attack-range decals for the developer scenes: DebugResourcesManager, the
// one instance that loads the decal material ("DebugAttackRangeMat" of the
// battle templates' bundle) on its first update, and DebugAttackRange, which
// adds a ground decal with its own copy of that material to its object and
// shapes it. Nothing in the system calls SetColor or SetSize. Main thread.

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Fwd.h"
#include "engine/Vector3.h"
#include "services/util/SingletonAutoComponent.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace Engine {
class DecalProjector;
} // namespace Engine

namespace HotFix_Common {

class DebugResourcesManager : public SingletonAutoComponent<DebugResourcesManager> {
public:
    static constexpr std::string_view kMaterialName = "DebugAttackRangeMat";

    // A new copy of the loaded material; none before it has loaded (or when
    // the bundle has none, logged by the loader).
    [[nodiscard]] std::shared_ptr<Engine::Material> GetAttackRangeMaterial() const;

    std::shared_ptr<const Engine::Material> m_matAttackRange;

protected:
    void start() override;
};

class DebugAttackRange : public Engine::Component {
public:
    // Keeps the colour and gives it to the decal's material ("_BaseColor")
    // and to the decal itself.
    void SetColor(const Engine::Color& color);
    // The decal at its object's local zero, turned by `rotation` degrees
    // about the vertical, of `size` (x along x, y along z), with `pivot`,
    // decal layer mask 2 and the material keyword "_TYPE_RECTANGLE".
    void SetSize(const Engine::Vector3& size, const Engine::Vector3& pivot, float rotation);

    [[nodiscard]] Engine::DecalProjector* Projector() const noexcept { return m_projector; }

    Engine::Color baseColor{1.0F, 1.0F, 1.0F, 1.0F};
    // Where the projection box sits against the object, and the decal
    // layers it draws on: kept for the inspector, the engine's ground decal
    // lies at its object and draws on every layer.
    Engine::Vector3 pivot;
    std::uint32_t decalLayerMask = 0;

protected:
    void start() override;

private:
    Engine::DecalProjector* m_projector = nullptr;
};

} // namespace HotFix_Common

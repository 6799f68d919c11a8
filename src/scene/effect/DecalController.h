#pragma once
// Feeds a decal material every rendered frame: texture (when set), scale,
// intensity, position (w 0) and rotation under the properties "_DecalTex",
// "_DecalScale", "_DecalIntensity", "_DecalPosition" and "_DecalRotation".
// Nothing without a target material. Main thread.

#include "engine/Component.h"
#include "engine/Vector3.h"

#include <memory>
#include <string>

namespace Engine {
class Gizmos;
class Material;
class Texture;
} // namespace Engine

namespace HotFix_Common {

class DecalController : public Engine::Component {
public:
    // The property names, shared by every decal controller.
    static inline const std::string DecalTex = "_DecalTex";
    static inline const std::string DecalScale = "_DecalScale";
    static inline const std::string DecalIntensity = "_DecalIntensity";
    static inline const std::string DecalPosition = "_DecalPosition";
    static inline const std::string DecalRotation = "_DecalRotation";

    // Template fields: "decalScale", "decalIntensity", "decalPosition" ([x, y, z]), "decalRotation".
    void deserialize(const nlohmann::json& fields) override;

    // The decal's extent for the editor: a wire box at `decalPosition`,
    // 10 / decalScale wide and deep and 0.1 high, in (1, 0.5, 0, 0.5).
    void OnDrawGizmosSelected(Engine::Gizmos& gizmos) const;

    std::shared_ptr<Engine::Material> targetMaterial;
    std::shared_ptr<const Engine::Texture> decalTexture;
    float decalScale = 1.0F;
    float decalIntensity = 1.0F;
    Engine::Vector3 decalPosition{};
    float decalRotation = 0.0F;

protected:
    void update() override;
};

} // namespace HotFix_Common

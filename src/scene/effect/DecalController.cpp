/*
 * Copies the decal fields into a shared material's properties in each update, so a changed field
 * shows without a separate call. The same position and scale also shape the editor's wire box.
 */
#include "scene/effect/DecalController.h"

#include "engine/Gizmos.h"
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

namespace HotFix_Common {

void DecalController::deserialize(const nlohmann::json& fields)
{
    decalScale = fields.value("decalScale", decalScale);
    decalIntensity = fields.value("decalIntensity", decalIntensity);
    decalRotation = fields.value("decalRotation", decalRotation);
    // Anything but an array of exactly three entries leaves the position as it was.
    if (const auto it = fields.find("decalPosition"); it != fields.end() && it->is_array() && it->size() == 3)
        decalPosition = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

void DecalController::update()
{
    Engine::Material* material = targetMaterial.get();
    if (!material)
        return;
    Engine::PropertyBlock& p = material->properties();
    // Without a texture the property is left alone, so the material keeps the one it already has.
    if (decalTexture)
        p.setTexture(DecalTex, decalTexture);
    p.setFloat(DecalScale, decalScale);
    p.setFloat(DecalIntensity, decalIntensity);
    p.setVector(DecalPosition, {decalPosition.x, decalPosition.y, decalPosition.z, 0.0F});
    p.setFloat(DecalRotation, decalRotation);
}

void DecalController::OnDrawGizmosSelected(Engine::Gizmos& gizmos) const
{
    gizmos.setColor({1.0F, 0.5F, 0.0F, 0.5F});
    // Half the width: scale 1 gives 5, scale 2 gives 2.5, so a larger scale means a smaller box.
    const float hx = 5.0F / decalScale;
    const float hy = 0.05F;
    const Engine::Vector3 c = decalPosition;
    // Bits 0, 1 and 2 of the index choose the sign on x, y and z: corner 5 (binary 101) lies at
    // +x, -y, +z.
    const auto corner = [&](int i) {
        return Engine::Vector3{c.x + ((i & 1) ? hx : -hx), c.y + ((i & 2) ? hy : -hy), c.z + ((i & 4) ? hx : -hx)};
    };
    // The twelve edges: corners that differ in one axis bit.
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit))
                gizmos.drawLine(corner(i), corner(i | bit));
}

} // namespace HotFix_Common

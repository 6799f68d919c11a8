#pragma once
// Shaders by name: what a material draws with. A shader is its name, how it
// blends (alpha, additive, opaque) and the material properties it reads
// (its features); the GPU backend builds one program per feature set. The
// registry holds the built-in shaders for the life of the process, so a
// shader looked up again by its name is the same object; an unknown name
// finds none (the GPU backend draws a placeholder for it).
//
// ShaderParams are a draw's values of those properties, taken from the
// renderer's property block first, then its material, then the defaults:
// "_Color" and "_BaseColor" (colours that tint), "_AlphaScale", "_fade",
// "_MainTex_ST" and "_Noise_ST" (tiling x, y and offset x, y of "_MainTex"
// and "_Noise"), "_BlurOffset", "_Progress", "_GradientAngle" (degrees), and
// the decal's "_DecalScale", "_DecalIntensity", "_DecalPosition" (x, y) and
// "_DecalRotation" (degrees) over "_DecalTex". A grey shader draws the
// luminance of its colour.

#include "engine/Color.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Material;
class PropertyBlock;
class Texture;

enum class BlendMode : std::uint8_t { Alpha, Additive, Opaque };

class Shader {
public:
    // The properties a shader reads beyond "_Color" and "_MainTex".
    enum Feature : std::uint32_t {
        kTiling = 1u << 0,     // "_MainTex_ST"
        kBaseColor = 1u << 1,  // "_BaseColor"
        kAlphaScale = 1u << 2, // "_AlphaScale"
        kFade = 1u << 3,       // "_fade"; with kNoise a dissolve over "_Noise"
        kNoise = 1u << 4,      // "_Noise", "_Noise_ST"
        kGrey = 1u << 5,       // luminance only
        kBlur = 1u << 6,       // "_BlurOffset" texels of a box blur
        kProgress = 1u << 7,   // "_Progress": drawn where u <= progress
        kGradient = 1u << 8,   // "_GradientAngle": alpha falls off along the angle
        kDecal = 1u << 9,      // "_DecalTex" and its placement
        kLit = 1u << 10,       // lit by the frame's sun and ambient light, face by face (SceneLighting)
    };

    Shader(std::string name, BlendMode blend, std::uint32_t features)
        : m_name(std::move(name)), m_blend(blend), m_features(features)
    {}

    [[nodiscard]] const std::string& name() const noexcept { return m_name; }
    [[nodiscard]] BlendMode blend() const noexcept { return m_blend; }
    [[nodiscard]] std::uint32_t features() const noexcept { return m_features; }
    [[nodiscard]] bool has(Feature feature) const noexcept { return (m_features & feature) != 0; }

    // The registry's shader of that name; null when there is none.
    [[nodiscard]] static std::shared_ptr<const Shader> Find(std::string_view name);
    // Every registered shader, by name.
    [[nodiscard]] static const std::vector<std::shared_ptr<const Shader>>& All();

private:
    std::string m_name;
    BlendMode m_blend;
    std::uint32_t m_features;
};

using ShaderVector = std::array<float, 4>;

struct ShaderParams {
    ShaderVector mainTexST{1.0f, 1.0f, 0.0f, 0.0f}; // tiling x, y, offset x, y
    ShaderVector noiseST{1.0f, 1.0f, 0.0f, 0.0f};
    ShaderVector decalPosition{0.0f, 0.0f, 0.0f, 0.0f};
    Color baseColor{1.0f, 1.0f, 1.0f, 1.0f};
    float alphaScale = 1.0f;
    float fade = 1.0f;
    float blurOffset = 0.0f;
    float progress = 1.0f;
    float gradientAngle = 0.0f;
    float decalScale = 1.0f;
    float decalIntensity = 1.0f;
    float decalRotation = 0.0f;

    // The values `shader` reads, from `block` first, then `material`; the
    // others keep their defaults, so that equal params batch together.
    [[nodiscard]] static ShaderParams Resolve(const Shader* shader, const Material& material,
                                              const PropertyBlock* block);
    friend bool operator==(const ShaderParams&, const ShaderParams&) = default;
};

} // namespace Engine

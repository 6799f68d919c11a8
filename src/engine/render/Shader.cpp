/*
 * Builds the table of built-in shaders once and works out, for a draw, the property values its
 * shader reads. All makes the table on first use and Find searches it by name, so builtIns must
 * sort it by the same comparison. Resolve reads a property only when the shader has the matching
 * feature flag, and goes through lookup, where the property block comes before the material.
 */
#include "engine/render/Shader.h"

#include "engine/render/Material.h"

#include <algorithm>

namespace Engine {

namespace {

using F = Shader::Feature;

std::vector<std::shared_ptr<const Shader>> builtIns()
{
    const auto make = [](const char* name, BlendMode blend, std::uint32_t features) {
        return std::make_shared<const Shader>(name, blend, features);
    };
    // Each of these two sets serves a pair of shaders that differ only in name and blend mode.
    constexpr std::uint32_t particle = F::kTiling | F::kBaseColor | F::kAlphaScale;
    constexpr std::uint32_t dissolve = F::kTiling | F::kFade | F::kNoise | F::kAlphaScale;
    std::vector<std::shared_ptr<const Shader>> all{
        make("Decal/Projector", BlendMode::Alpha, F::kDecal | F::kBaseColor),
        make("Effects/Dissolve", BlendMode::Alpha, dissolve),
        make("Effects/Dissolve Additive", BlendMode::Additive, dissolve),
        make("Effects/Fade", BlendMode::Alpha, F::kTiling | F::kFade | F::kAlphaScale),
        make("Effects/Fog", BlendMode::Alpha, F::kTiling | F::kBlur),
        make("MeshText/Mobile Distance Field", BlendMode::Alpha, 0),
        make("Particles/Additive", BlendMode::Additive, particle),
        make("Particles/Alpha Blended", BlendMode::Alpha, particle),
        // The UI skeleton graphics' materials: the atlas blended like a UI image.
        make("Skeleton/Graphic", BlendMode::Alpha, 0),
        make("Skeleton/GraphicAdditive", BlendMode::Additive, 0),
        make("Standard", BlendMode::Opaque, F::kLit),
        make("Sprites/Default", BlendMode::Alpha, 0),
        make("Sprites/Tint", BlendMode::Alpha, F::kAlphaScale | F::kBaseColor),
        make("UI/Default", BlendMode::Alpha, 0),
        make("UI/Gradient", BlendMode::Alpha, F::kGradient),
        make("UI/Grey", BlendMode::Alpha, F::kGrey),
        make("UI/Progress", BlendMode::Alpha, F::kProgress),
        make("Unlit/Color", BlendMode::Opaque, 0),
        make("Unlit/Texture", BlendMode::Opaque, F::kTiling),
        make("Unlit/Transparent", BlendMode::Alpha, F::kTiling | F::kAlphaScale),
    };
    // The binary search in Find relies on this order, so an entry may be added anywhere in the
    // list above. Names must stay unique, as Find can return only one of two equal ones.
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a->name() < b->name(); });
    return all;
}

// A block entry hides the material's even when it holds the wrong type: read then rejects it and
// keeps the default, without trying the material.
const MaterialValue* lookup(std::string_view name, const Material& material, const PropertyBlock* block)
{
    if (block)
        if (const MaterialValue* v = block->find(name))
            return v;
    return material.properties().find(name);
}

// Writes to out only when a float is found, so out must already hold its default. A "_fade" stored
// as a Color leaves fade at 1.
void read(float& out, std::string_view name, const Material& material, const PropertyBlock* block)
{
    if (const MaterialValue* v = lookup(name, material, block); v && std::holds_alternative<float>(*v))
        out = std::get<float>(*v);
}

void read(Color& out, std::string_view name, const Material& material, const PropertyBlock* block)
{
    if (const MaterialValue* v = lookup(name, material, block); v && std::holds_alternative<Color>(*v))
        out = std::get<Color>(*v);
}

// The type of out picks the overload, and nothing is converted: a Color stored under "_MainTex_ST"
// is ignored.
void read(ShaderVector& out, std::string_view name, const Material& material, const PropertyBlock* block)
{
    if (const MaterialValue* v = lookup(name, material, block); v && std::holds_alternative<Vector4>(*v))
        out = std::get<Vector4>(*v);
}

} // namespace

const std::vector<std::shared_ptr<const Shader>>& Shader::All()
{
    // A function-local static is initialised once, even if several threads arrive together, so
    // later calls see the same shader objects.
    static const std::vector<std::shared_ptr<const Shader>> all = builtIns();
    return all;
}

std::shared_ptr<const Shader> Shader::Find(std::string_view name)
{
    const auto& all = All();
    // lower_bound stops at the first name not less than the one asked for, which may be another
    // shader: "UI/Foo" lands on "UI/Gradient". That is why the name is compared again, after the
    // check for the end.
    const auto it =
        std::lower_bound(all.begin(), all.end(), name,
                         [](const std::shared_ptr<const Shader>& s, std::string_view n) { return s->name() < n; });
    return it != all.end() && (*it)->name() == name ? *it : nullptr;
}

ShaderParams ShaderParams::Resolve(const Shader* shader, const Material& material, const PropertyBlock* block)
{
    ShaderParams p;
    // With no shader or no features the material is not consulted at all, so such draws get equal
    // params whatever their materials hold.
    if (!shader || shader->features() == 0)
        return p;
    // A value the shader has no flag for is left out: "Unlit/Texture" has only kTiling, so an
    // "_AlphaScale" of 0.5 in its material leaves alphaScale at 1. A new feature with a value
    // needs its own branch here.
    if (shader->has(F::kTiling))
        read(p.mainTexST, "_MainTex_ST", material, block);
    if (shader->has(F::kNoise))
        read(p.noiseST, "_Noise_ST", material, block);
    if (shader->has(F::kBaseColor))
        read(p.baseColor, "_BaseColor", material, block);
    if (shader->has(F::kAlphaScale))
        read(p.alphaScale, "_AlphaScale", material, block);
    if (shader->has(F::kFade))
        read(p.fade, "_fade", material, block);
    if (shader->has(F::kBlur))
        read(p.blurOffset, "_BlurOffset", material, block);
    if (shader->has(F::kProgress))
        read(p.progress, "_Progress", material, block);
    if (shader->has(F::kGradient))
        read(p.gradientAngle, "_GradientAngle", material, block);
    if (shader->has(F::kDecal)) {
        read(p.decalScale, "_DecalScale", material, block);
        read(p.decalIntensity, "_DecalIntensity", material, block);
        read(p.decalPosition, "_DecalPosition", material, block);
        read(p.decalRotation, "_DecalRotation", material, block);
    }
    // kGrey and kLit have no branch above because they bring no value of their own, so "Standard"
    // comes out with the defaults.
    return p;
}

} // namespace Engine

#pragma once
// Where the effect components get what they load after placement: skeletal
// animations, materials and textures. The default asks the shipped bundles
// through SkeletonAnimUtils and ABManager (asynchronously); tests give their
// own, which may call back in a later frame. Each call back comes with the
// piece, or with none when it could not be loaded; the requester checks that
// it still exists before it uses what arrives. Main thread.

#include <functional>
#include <memory>
#include <string>

class SkeletonDataAsset;

namespace Engine {
class Material;
class SkeletonAnimation;
class Texture;
} // namespace Engine

namespace HotFix_Common {

class EffectLoader {
public:
    using SkeletonCallback = std::function<void(Engine::SkeletonAnimation*)>;
    using MaterialCallback = std::function<void(std::shared_ptr<Engine::Material>)>;
    using TextureCallback = std::function<void(std::shared_ptr<const Engine::Texture>)>;
    using DataCallback = std::function<void(std::shared_ptr<SkeletonDataAsset>)>;
    virtual ~EffectLoader() = default;

    // A new object (no parent) carrying the skeletal animation `name` of `bundle`.
    virtual void CreateSkeleton(const std::string& bundle, const std::string& name, SkeletonCallback callback) = 0;
    // A material of its own (not shared with other requesters).
    virtual void LoadMaterial(const std::string& bundle, const std::string& name, MaterialCallback callback) = 0;
    virtual void LoadTexture(const std::string& bundle, const std::string& name, TextureCallback callback) = 0;
    // Skeleton data with its atlas, to swap into a skeleton already shown;
    // the default asks the shipped bundles.
    virtual void LoadSkeletonData(const std::string& bundle, const std::string& name, DataCallback callback);

    // The shipped bundles.
    [[nodiscard]] static std::shared_ptr<EffectLoader> Bundles();
};

} // namespace HotFix_Common

#pragma once
// Skeleton data from the client's files, attached to scene objects as a
// skeleton animation in the world or a skeleton graphic on a canvas.
// Synchronous source: two one-file bundles, "Res/" + path + name +
// ".skel.bytes" (the skeleton as text) and "Res/" + path + name +
// "_Atlas.asset" (the atlas image), built at scale 0.01. Asynchronous source:
// the asset name + "_SkeletonData" of the named bundle `path`, with the atlas
// image its data names from the same bundle. `path` is joined to the name
// without a separator, so a folder carries its own trailing "/". Skeleton
// animations made here have shadow casting and receiving off.
//
// The asynchronous forms return at once and finish on a later frame. A target
// destroyed meanwhile is never touched; a requester (`parent`) that is none
// or gone means no material and no callback (the loading front calls back
// only for a live requester). Main thread only.

#include "services/assets/AssetBundle.h"

#include "engine/Handle.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {
class GameObject;
class Material;
class Object;
class SkeletonAnimation;
class SkeletonData;
class SkeletonGraphic;
class SkeletonPlayer;
class Texture;
} // namespace Engine

// Skeleton data with its atlas image and the scale it is drawn at.
class SkeletonDataAsset {
public:
    std::shared_ptr<const Engine::SkeletonData> skeletonData;
    std::shared_ptr<const Engine::Texture> atlas;
    float scale = 1.0f;

    // Loader hook: the skeleton's text; none (logged by the parser) when broken.
    static constexpr AssetKind kKind = AssetKind::Text;
    [[nodiscard]] static std::shared_ptr<SkeletonDataAsset> FromAsset(const AssetBundle::Asset& asset);
    // Gives `player` this data, atlas and scale.
    void applyTo(Engine::SkeletonPlayer& player) const;
};

// An atlas asset: the encoded atlas image (".asset", a binary entry).
class SkeletonAtlasAsset {
public:
    std::shared_ptr<const Engine::Texture> texture;
    static constexpr AssetKind kKind = AssetKind::Binary;
    [[nodiscard]] static std::shared_ptr<SkeletonAtlasAsset> FromAsset(const AssetBundle::Asset& asset);
};

// Materials as bundle assets: a ".mat" file holding a JSON object with
// "shader" (text), optional "renderQueue" (integer) and "color" ([r, g, b, a]).
template <>
struct AssetTraits<Engine::Material> {
    static constexpr AssetKind kKind = AssetKind::Binary;
    // None, with a log line naming the asset and the field, when broken.
    [[nodiscard]] static std::shared_ptr<Engine::Material> FromAsset(const AssetBundle::Asset& asset);
};

class SkeletonAnimUtils {
public:
    using DataCallback = std::function<void(std::shared_ptr<SkeletonDataAsset>)>;
    using AnimationCallback = std::function<void(Engine::SkeletonAnimation*)>;
    using GraphicCallback = std::function<void(Engine::SkeletonGraphic*)>;

    static inline const std::string SkeletonDataSuffix = "_SkeletonData";
    static constexpr float kFileScale = 0.01f;
    // Reference pixels per world unit of a canvas: UI skeleton graphics draw
    // their skeletons this much larger than the world scale.
    static constexpr float kCanvasPixelsPerUnit = 100.0f;
    // Resource path of the default UI skeleton material (a one-file bundle).
    static inline const std::string DefaultUIMaterialPath = "plugins/skeleton/materials/skeletongraphicdefault.mat";
    static inline const std::string DefaultUIMaterialName = "skeletongraphicdefault";

    // --- synchronous ----------------------------------------------------------
    // None when the skeleton file is missing or broken (logged).
    [[nodiscard]] static std::shared_ptr<SkeletonDataAsset> GetSkeletonDataAsset(const std::string& path,
                                                                                 const std::string& skeletonFileName);
    // A new object named `skeletonFileName` with a skeleton animation of the
    // data (none when no data was built: the object is not made either).
    static Engine::SkeletonAnimation* CreateSkeletonAnimation(const std::string& path,
                                                              const std::string& skeletonFileName);
    // Null for a null `sceneObject` or when no data was built.
    static Engine::SkeletonAnimation* AddToSceneObject(Engine::GameObject* sceneObject, const std::string& path,
                                                       const std::string& skeletonFileName);
    // A UI skeleton graphic with the default UI material; null for a null
    // `sceneObject`, when no data was built, or when the object already
    // carries a graphic.
    static Engine::SkeletonGraphic* AddToUI(Engine::GameObject* sceneObject, const std::string& path,
                                            const std::string& skeletonFileName);

    // --- asynchronous ---------------------------------------------------------
    // `parent` is not used by the first three.
    static void GetSkeletonDataAssetAsync(const std::string& path, const std::string& skeletonFileName,
                                          Engine::Handle<Engine::Object> parent, DataCallback callback);
    static void CreateSkeletonAnimationAsync(const std::string& path, const std::string& skeletonFileName,
                                             Engine::Handle<Engine::Object> parent, AnimationCallback callback);
    static void AddToSceneObjectAsync(Engine::GameObject* sceneObject, const std::string& path,
                                      const std::string& skeletonFileName, Engine::Handle<Engine::Object> parent,
                                      AnimationCallback callback);
    // Renames the target to the skeleton's name, calls back with the graphic
    // at once and gives it the material `materials` of the bundle "materials"
    // when that arrives. A target gone before the data is logged
    // ("game object is null: " + path + ", " + skeletonFileName).
    static void AddToUIAsync(Engine::GameObject* sceneObject, const std::string& path,
                             const std::string& skeletonFileName, GraphicCallback callback,
                             const std::string& materials);
    // The default material of the bundle "materials", then the callback;
    // nothing happens for a gone target, and with `parent` none or gone the
    // material never comes and the callback is never called.
    static void AddToUIAsync(Engine::GameObject* sceneObject, const std::string& path,
                             const std::string& skeletonFileName, Engine::Handle<Engine::Object> parent,
                             GraphicCallback callback);
};

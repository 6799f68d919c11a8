/*
 * Builds skeleton animations and UI skeleton graphics from loaded assets, by a synchronous route
 * over single files and an asynchronous route over named bundles. On both routes the skeleton data
 * comes first and its atlas image next, then applyTo puts data, atlas and scale on the player of a
 * newly added component. The routes start from different scales: the file route sets 0.01, while
 * bundle data keeps the default of 1. Asynchronous functions that take a target hold it by handle
 * and test it again when a load completes, since the object can be destroyed while the load is
 * pending.
 */
#include "services/media/SkeletonAnimUtils.h"

#include "services/assets/ABManager.h"
#include "services/assets/SimpleLoader.h"
#include "services/assets/TextAsset.h"
#include "services/detail/Requester.h"
#include "services/util/EngineTools.h"

#include "engine/GameObject.h"
#include "engine/JsonText.h"
#include "engine/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/ui/Graphic.h"

#include <utility>

// Yields the skeleton alone: the atlas stays null and the scale stays 1. GetSkeletonDataAssetAsync
// fills in the atlas afterwards with a second load.
std::shared_ptr<SkeletonDataAsset> SkeletonDataAsset::FromAsset(const AssetBundle::Asset& asset)
{
    std::shared_ptr<Engine::SkeletonData> data = Engine::SkeletonData::parse(asset.bytes, asset.entryName);
    if (!data)
        return nullptr;
    auto result = std::make_shared<SkeletonDataAsset>();
    result->skeletonData = std::move(data);
    return result;
}

void SkeletonDataAsset::applyTo(Engine::SkeletonPlayer& player) const
{
    // The data goes in before the skeleton is asked for, because the scale is written to the
    // skeleton the player then holds. A caller that wants another scale has to set it after this
    // call, as AddToUI does. A null atlas is passed on as it is.
    player.setSkeletonData(skeletonData);
    player.setAtlasTexture(atlas);
    if (Engine::Skeleton* skeleton = player.skeleton()) {
        skeleton->scaleX = scale;
        skeleton->scaleY = scale;
    }
}

std::shared_ptr<SkeletonAtlasAsset> SkeletonAtlasAsset::FromAsset(const AssetBundle::Asset& asset)
{
    // Encoded image bytes that give no texture make the whole asset null, so a loaded atlas asset
    // has a texture.
    std::shared_ptr<Engine::Texture> texture = Engine::Texture::FromEncoded(asset.name, asset.bytes);
    if (!texture)
        return nullptr;
    auto result = std::make_shared<SkeletonAtlasAsset>();
    result->texture = std::move(texture);
    return result;
}

// Checks each field before reading it, because the JSON library throws when a value is read as the
// wrong type. The first broken field ends the call with null, even when the material has already
// been partly filled in. Absent optional fields leave the material's own defaults.
std::shared_ptr<Engine::Material> AssetTraits<Engine::Material>::FromAsset(const AssetBundle::Asset& asset)
{
    std::string error;
    std::optional<nlohmann::json> json = Engine::JsonText::Parse(asset.bytes, error);
    // Logs the reason and returns a null pointer constant, which converts to the function's
    // result, so each failed check can log and leave in one statement.
    auto fail = [&](const std::string& why) {
        EngineTools::LogError("material " + asset.entryName + ": " + why);
        return nullptr;
    };
    if (!json)
        return fail("not JSON: " + error);
    // Looking up a key in a JSON value that is not an object finds nothing, so without this check
    // an array would be reported as a missing shader.
    if (!json->is_object())
        return fail("not an object");
    auto shader = json->find("shader");
    if (shader == json->end() || !shader->is_string() || shader->get<std::string>().empty())
        return fail("field shader is missing or not a text");
    auto material = std::make_shared<Engine::Material>(shader->get<std::string>());
    material->setName(asset.name);
    if (auto queue = json->find("renderQueue"); queue != json->end()) {
        // Only numbers written as integers pass: 3000 is taken, while 3000.0 is parsed as a
        // floating-point value and refused.
        if (!queue->is_number_integer())
            return fail("field renderQueue is not a whole number");
        material->setRenderQueue(queue->get<int>());
    }
    if (auto color = json->find("color"); color != json->end()) {
        // The size is checked first so that the loop below can index 0 to 3. Three components
        // without alpha are refused rather than completed.
        if (!color->is_array() || color->size() != 4)
            return fail("field color is not four numbers");
        float c[4] = {};
        for (std::size_t i = 0; i < 4; ++i) {
            if (!(*color)[i].is_number())
                return fail("field color is not four numbers");
            // Integers and fractions are both accepted, and no range is applied here: [2, 0, 0, 1]
            // sets a red of 2.
            c[i] = (*color)[i].get<float>();
        }
        material->setColor(Engine::Color{c[0], c[1], c[2], c[3]});
    }
    return material;
}

// --- synchronous -----------------------------------------------------------------

std::shared_ptr<SkeletonDataAsset> SkeletonAnimUtils::GetSkeletonDataAsset(const std::string& path,
                                                                           const std::string& skeletonFileName)
{
    // With path "hero/" and name "knight" the base is "Res/hero/knight", giving
    // "Res/hero/knight.skel.bytes" and "Res/hero/knight_Atlas.asset". Without the trailing slash
    // in path it would be "Res/heroknight".
    const std::string base = "Res/" + path + skeletonFileName;
    std::shared_ptr<TextAsset> text = SimpleLoader::Load<TextAsset>(base + ".skel.bytes", "", false);
    if (!text) {
        EngineTools::LogError("skeleton file " + base + ".skel.bytes is missing");
        return nullptr;
    }
    std::shared_ptr<Engine::SkeletonData> data = Engine::SkeletonData::parse(text->bytes(), base + ".skel.bytes");
    if (!data)
        return nullptr;
    auto result = std::make_shared<SkeletonDataAsset>();
    result->skeletonData = std::move(data);
    // Overrides the default scale of 1, which FromAsset leaves in place for data that comes
    // through the bundle route.
    result->scale = kFileScale;
    // A missing atlas is only a warning: the data is still returned with a null atlas, and callers
    // go on to build their component from it.
    if (auto atlas = SimpleLoader::Load<SkeletonAtlasAsset>(base + "_Atlas.asset", "", false))
        result->atlas = atlas->texture;
    else
        EngineTools::LogWarning("skeleton atlas " + base + "_Atlas.asset is missing");
    return result;
}

namespace {

// Every skeleton animation the helpers make neither casts nor receives shadows.
Engine::SkeletonAnimation* addAnimation(Engine::GameObject& object, const SkeletonDataAsset& data)
{
    auto* animation = object.addComponent<Engine::SkeletonAnimation>();
    animation->castShadows = false;
    animation->receiveShadows = false;
    // Copies the scale into this player's skeleton, so changing data.scale later does not affect
    // the animation.
    data.applyTo(animation->player());
    return animation;
}

// None when the object already carries a graphic: one graphic per object.
Engine::SkeletonGraphic* addGraphic(Engine::GameObject& object, const SkeletonDataAsset& data)
{
    if (object.getComponent<Engine::Graphic>() != nullptr)
        return nullptr;
    auto* graphic = object.addComponent<Engine::SkeletonGraphic>();
    data.applyTo(graphic->player());
    return graphic;
}

// Needs a current runtime, since neither it nor the created object is checked. Callers load the
// data first, so a failed load leaves no empty object behind.
Engine::SkeletonAnimation* createAnimation(const std::string& name, const SkeletonDataAsset& data)
{
    Engine::GameObject* object = Engine::Runtime::current()->createObject(name);
    return addAnimation(*object, data);
}

} // namespace

Engine::SkeletonAnimation* SkeletonAnimUtils::CreateSkeletonAnimation(const std::string& path,
                                                                      const std::string& skeletonFileName)
{
    std::shared_ptr<SkeletonDataAsset> data = GetSkeletonDataAsset(path, skeletonFileName);
    return data ? createAnimation(skeletonFileName, *data) : nullptr;
}

// Unlike addGraphic, the helper used here does not look for an existing component, so calling this
// twice on one object adds two animations.
Engine::SkeletonAnimation* SkeletonAnimUtils::AddToSceneObject(Engine::GameObject* sceneObject, const std::string& path,
                                                               const std::string& skeletonFileName)
{
    if (sceneObject == nullptr)
        return nullptr;
    std::shared_ptr<SkeletonDataAsset> data = GetSkeletonDataAsset(path, skeletonFileName);
    return data ? addAnimation(*sceneObject, *data) : nullptr;
}

Engine::SkeletonGraphic* SkeletonAnimUtils::AddToUI(Engine::GameObject* sceneObject, const std::string& path,
                                                    const std::string& skeletonFileName)
{
    if (sceneObject == nullptr)
        return nullptr;
    std::shared_ptr<SkeletonDataAsset> data = GetSkeletonDataAsset(path, skeletonFileName);
    if (!data)
        return nullptr;
    Engine::SkeletonGraphic* graphic = addGraphic(*sceneObject, *data);
    if (graphic == nullptr)
        return nullptr;
    // A graphic draws in canvas points, at the canvas's reference pixels per
    // unit: the file's skeleton unit, a hundredth of a world unit, is a point
    // (at the world scale a tower of 100 units would be one point high).
    if (Engine::Skeleton* skeleton = graphic->skeleton()) {
        // Replaces the scale applyTo has just set. For file data this is 0.01 * 100 = 1, so one
        // skeleton unit is drawn as one canvas point.
        skeleton->scaleX = data->scale * kCanvasPixelsPerUnit;
        skeleton->scaleY = data->scale * kCanvasPixelsPerUnit;
    }
    // The graphic is already attached at this point. When the material is missing, the error is
    // logged and the graphic is still returned with the material it had.
    std::shared_ptr<Engine::Material> material = SimpleLoader::Load<Engine::Material>(DefaultUIMaterialPath, "", false);
    if (material)
        graphic->setMaterial(std::move(material));
    else
        EngineTools::LogError("skeleton UI material " + DefaultUIMaterialPath + " is missing");
    return graphic;
}

// --- asynchronous ----------------------------------------------------------------

void SkeletonAnimUtils::GetSkeletonDataAssetAsync(const std::string& path, const std::string& skeletonFileName,
                                                  Engine::Handle<Engine::Object>, DataCallback callback)
{
    // Chains two loads, skeleton then atlas, because the atlas name is known only once the
    // skeleton has been parsed. The callback runs after the second load, or after the first when
    // there is no atlas to fetch.
    ABManager::getInstance()->LoadResAsync<SkeletonDataAsset>(
        path, skeletonFileName + SkeletonDataSuffix,
        [path, skeletonFileName, callback = std::move(callback)](std::shared_ptr<SkeletonDataAsset> data) {
            if (!data)
                EngineTools::LogError("skeleton data " + skeletonFileName + SkeletonDataSuffix + " of bundle " + path +
                                      " is missing");
            // Null data also gives an empty name, so a failed load and a skeleton that names no
            // atlas leave through the same branch below. The callback then receives null in the
            // first case and data without an atlas in the second.
            const std::string atlasName =
                data ? AssetBundle::AssetNameOf(data->skeletonData->atlasTexture()) : std::string();
            if (atlasName.empty()) {
                if (callback)
                    callback(std::move(data));
                return;
            }
            // The atlas image of the data, from the same bundle.
            ABManager::getInstance()->LoadResAsync<Engine::Texture>(
                path, atlasName, [data, callback](std::shared_ptr<Engine::Texture> texture) {
                    // The texture may be null when the atlas could not be loaded. The callback
                    // still gets the data, so a receiver that needs the image must check atlas
                    // itself.
                    data->atlas = std::move(texture);
                    if (callback)
                        callback(data);
                });
        });
}

void SkeletonAnimUtils::CreateSkeletonAnimationAsync(const std::string& path, const std::string& skeletonFileName,
                                                     Engine::Handle<Engine::Object> parent, AnimationCallback callback)
{
    GetSkeletonDataAssetAsync(
        path, skeletonFileName, parent,
        [skeletonFileName, callback = std::move(callback)](std::shared_ptr<SkeletonDataAsset> data) {
            // A failed load still reaches the callback, with null, so the caller can tell that the
            // request has ended.
            Engine::SkeletonAnimation* animation = data ? createAnimation(skeletonFileName, *data) : nullptr;
            if (callback)
                callback(animation);
        });
}

void SkeletonAnimUtils::AddToSceneObjectAsync(Engine::GameObject* sceneObject, const std::string& path,
                                              const std::string& skeletonFileName,
                                              Engine::Handle<Engine::Object> parent, AnimationCallback callback)
{
    // A target destroyed before the data comes is never touched: the call
    // then hands on none.
    Engine::Handle<Engine::Object> target(sceneObject);
    GetSkeletonDataAssetAsync(path, skeletonFileName, parent,
                              [target, callback = std::move(callback)](std::shared_ptr<SkeletonDataAsset> data) {
                                  auto* object = static_cast<Engine::GameObject*>(target.get());
                                  // The object pointer is dereferenced only in the branch where
                                  // the data exists and the target is still present; otherwise the
                                  // result is null.
                                  Engine::SkeletonAnimation* animation =
                                      data && ServicesDetail::requesterPresent(target) ? addAnimation(*object, *data)
                                                                                       : nullptr;
                                  if (callback)
                                      callback(animation);
                              });
}

// The callback runs only once a graphic has been attached. Missing data, a gone target or a target
// that already has a graphic ends the request without it, unlike AddToSceneObjectAsync, which then
// calls back with null.
void SkeletonAnimUtils::AddToUIAsync(Engine::GameObject* sceneObject, const std::string& path,
                                     const std::string& skeletonFileName, GraphicCallback callback,
                                     const std::string& materials)
{
    Engine::Handle<Engine::Object> target(sceneObject);
    GetSkeletonDataAssetAsync(path, skeletonFileName, nullptr,
                              [target, path, skeletonFileName, materials,
                               callback = std::move(callback)](std::shared_ptr<SkeletonDataAsset> data) {
                                  // Tested before the data, so a gone target is logged even when
                                  // the skeleton failed to load as well.
                                  if (!ServicesDetail::requesterPresent(target)) {
                                      EngineTools::LogError("game object is null: " + path + ", " + skeletonFileName);
                                      return;
                                  }
                                  auto* object = static_cast<Engine::GameObject*>(target.get());
                                  if (!data)
                                      return;
                                  // No canvas factor is applied here: bundle data keeps scale 1,
                                  // the same value AddToUI reaches with 0.01 * 100.
                                  Engine::SkeletonGraphic* graphic = addGraphic(*object, *data);
                                  if (graphic == nullptr)
                                      return;
                                  object->setName(skeletonFileName);
                                  // The caller hears of the graphic before its material: a cached
                                  // bundle may deliver the material within the load call.
                                  if (callback)
                                      callback(graphic);
                                  Engine::Handle<Engine::SkeletonGraphic> graphicHandle(graphic);
                                  if (!graphicHandle)
                                      return;
                                  // The graphic itself is the requester, so the material request
                                  // is tied to its lifetime and not to that of the caller.
                                  SimpleLoader::LoadAsync<Engine::Material>(
                                      ABManager::Materials, materials, Engine::Handle<Engine::Object>(graphic),
                                      [graphicHandle, target](std::shared_ptr<Engine::Material> material) {
                                          if (material && graphicHandle && ServicesDetail::requesterPresent(target))
                                              graphicHandle->setMaterial(std::move(material));
                                      });
                              });
}

// Here the callback waits for the material load, so it receives a graphic that already has its
// material if one was found. The graphic is attached before that load starts, so if `parent` is
// gone it stays on the target although the callback does not run.
void SkeletonAnimUtils::AddToUIAsync(Engine::GameObject* sceneObject, const std::string& path,
                                     const std::string& skeletonFileName, Engine::Handle<Engine::Object> parent,
                                     GraphicCallback callback)
{
    Engine::Handle<Engine::Object> target(sceneObject);
    GetSkeletonDataAssetAsync(
        path, skeletonFileName, nullptr,
        [target, parent, callback = std::move(callback)](std::shared_ptr<SkeletonDataAsset> data) {
            if (!ServicesDetail::requesterPresent(target) || !data)
                return;
            auto* object = static_cast<Engine::GameObject*>(target.get());
            Engine::SkeletonGraphic* graphic = addGraphic(*object, *data);
            if (graphic == nullptr)
                return;
            Engine::Handle<Engine::SkeletonGraphic> graphicHandle(graphic);
            SimpleLoader::LoadAsync<Engine::Material>(
                ABManager::Materials, DefaultUIMaterialName, parent,
                [graphicHandle, target, callback](std::shared_ptr<Engine::Material> material) {
                    // Both are tested because the graphic could be removed while its object lives
                    // on.
                    if (!graphicHandle || !ServicesDetail::requesterPresent(target))
                        return;
                    if (material)
                        graphicHandle->setMaterial(std::move(material));
                    // Runs for a null material too: the graphic then keeps the material it had.
                    if (callback)
                        callback(graphicHandle.get());
                });
        });
}

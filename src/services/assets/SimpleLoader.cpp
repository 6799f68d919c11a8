/*
 * Offers loading by path or by bundle and resource name, on top of AssetbundleLoader and
 * ABManager, and turns what they load into texts, sprites, scene objects and scenes. The
 * synchronous calls return null or none on failure. The asynchronous ones differ: text and sprite
 * callbacks are not called when the asset is missing, while scene-object callbacks are passed
 * whatever object pointer arrives, null included. Scene loads and timed steps run as routines
 * under RoutineManager.
 */
#include "services/assets/SimpleLoader.h"

#include "services/assets/BundleSceneLoader.h"
#include "services/ui/LoadingManager.h"
#include "services/ui/UiRequestLoader.h"
#include "services/util/EngineTools.h"
#include "services/util/RoutineManager.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"

namespace {

// Null passes straight through, so a caller can hand in the result of a failed load unchecked.
std::shared_ptr<Engine::Sprite> spriteOf(std::shared_ptr<Engine::Texture> texture, float pixelsPerUnit,
                                         std::uint32_t extrude, Engine::SpriteMeshType meshType,
                                         const std::array<float, 4>& border)
{
    if (!texture)
        return nullptr;
    std::shared_ptr<Engine::Sprite> sprite = Engine::Sprite::Create(std::move(texture));
    sprite->pixelsPerUnit = pixelsPerUnit;
    sprite->extrude = extrude;
    sprite->meshType = meshType;
    sprite->border = border;
    return sprite;
}

} // namespace

std::optional<std::string> SimpleLoader::LoadText(const std::string& path, bool forceReload)
{
    std::shared_ptr<TextAsset> asset = Load<TextAsset>(path, "Res/", forceReload);
    if (!asset)
        return std::nullopt;
    // Copied into the returned optional, so the text does not depend on the asset staying loaded.
    return asset->text();
}

std::shared_ptr<Engine::Sprite> SimpleLoader::LoadSprite(const std::string& path, const std::string& suffix)
{
    // Sprites loaded this way share fixed settings, among them a border of 44 on all four sides; a
    // sprite that needs others goes through the overload below.
    return LoadSprite(path, 100.0f, 1, Engine::SpriteMeshType::Tight, {44.0f, 44.0f, 44.0f, 44.0f}, suffix);
}

std::shared_ptr<Engine::Sprite> SimpleLoader::LoadSprite(const std::string& path, float pixelsPerUnit,
                                                         std::uint32_t extrude, Engine::SpriteMeshType meshType,
                                                         const std::array<float, 4>& border, const std::string& suffix)
{
    // Only the path is lower-cased, the suffix is added as given: "UI/Icon" with ".png" becomes
    // "ui/icon.png", but ".PNG" would stay in capitals.
    return spriteOf(Load<Engine::Texture>(AssetbundleLoader::ToLower(path) + suffix, "Res/", false), pixelsPerUnit,
                    extrude, meshType, border);
}

std::shared_ptr<ObjectTemplate> SimpleLoader::LoadTemplate(const std::string& path, const std::string& suffix)
{
    return Load<ObjectTemplate>(path + suffix, "Res/", false);
}

Engine::GameObject* SimpleLoader::InstantiateSceneObject(const std::string& path, const std::string&)
{
    // The extension is added here, so `path` comes without one; LoadTemplate leaves it to its
    // caller's suffix.
    std::shared_ptr<ObjectTemplate> objectTemplate = Load<ObjectTemplate>(path + kTemplateExtension, "Res/", false);
    return objectTemplate ? objectTemplate->Instantiate() : nullptr;
}

void SimpleLoader::LoadTextAsync(const std::string& path, std::function<void(const std::string&)> callback)
{
    RoutineManager::DoRoutine(AssetbundleLoader::LoadResAsync<TextAsset>(
        "Res/" + path, [callback = std::move(callback)](std::shared_ptr<TextAsset> asset) {
            // A missing text ends here without a call, so a caller must not wait on the callback
            // to learn of a failure.
            if (asset && callback)
                callback(asset->text());
        }));
}

void SimpleLoader::LoadScene(const std::string& sceneName, Engine::LoadSceneMode mode)
{
    RoutineManager::DoRoutine(
        AssetbundleLoader::LoadSceneAsync(BundleSceneLoader::ScenePath(sceneName), mode, nullptr));
}

void SimpleLoader::LoadSceneAsync(const std::string& sceneName, std::function<void(bool)> callback,
                                  Engine::LoadSceneMode mode, bool showLoading)
{
    // Without a running engine there is nothing to unload, and the load below is still started.
    if (Engine::Runtime* runtime = Engine::Runtime::current()) {
        Engine::SceneManager& scenes = runtime->scenes();
        // An already loaded scene of this name is unloaded first, but only when another scene is
        // loaded too. With Main and Alert loaded, a request for Alert unloads the old Alert; with
        // Alert alone it stays.
        if (scenes.sceneByName(sceneName) != nullptr && scenes.sceneCount() > 1)
            scenes.unloadSceneAsync(sceneName);
    }
    // Stays empty when no overlay is shown, as there is then no wait to close.
    std::function<void()> onFailed;
    if (showLoading) {
        // Shown before the load starts, so that a load failing early finds the overlay already up
        // and can close it. The scene name is the wait key that onFailed compares.
        LoadingManager::Instance().show("", sceneName);
        // When no scene comes to close this wait, close it here, or every
        // later show would be ignored. Only this scene's wait: another
        // request's overlay stays up.
        onFailed = [sceneName] {
            LoadingManager& overlay = LoadingManager::Instance();
            if (overlay.waitKey() == sceneName)
                overlay.close(sceneName);
        };
    }
    RoutineManager::DoRoutine(AssetbundleLoader::LoadSceneAsync(BundleSceneLoader::ScenePath(sceneName), mode,
                                                                std::move(callback), std::move(onFailed)));
}

void SimpleLoader::LoadSpriteAsync(const std::string& path, const std::string& resName,
                                   Engine::Handle<Engine::Object> parent, AssetCallback<Engine::Sprite> callback,
                                   const std::string&)
{
    LoadAsync<Engine::Texture>(path, resName, parent,
                               [path, resName, parent, callback](std::shared_ptr<Engine::Texture> texture) {
                                   // A missing texture is logged and `callback` is not called.
                                   // Otherwise it is called without a test for being empty, so
                                   // callers must give one.
                                   if (!texture) {
                                       EngineTools::LogError("texture " + resName + " is null @" + path);
                                       return;
                                   }
                                   // The sprite keeps the settings Sprite::Create gives it, not
                                   // the fixed ones of the synchronous LoadSprite.
                                   callback(Engine::Sprite::Create(std::move(texture)));
                               });
}

void SimpleLoader::LoadSpriteAsync(const std::string& path, const std::string& resName,
                                   Engine::Handle<Engine::Object> parent, AssetCallback<Engine::Sprite> callback,
                                   float pixelsPerUnit, std::uint32_t extrude, Engine::SpriteMeshType meshType,
                                   const std::array<float, 4>& border, const std::string&)
{
    LoadAsync<Engine::Texture>(
        path, resName, parent,
        [callback, pixelsPerUnit, extrude, meshType, border](std::shared_ptr<Engine::Texture> texture) {
            // Unlike the overload above, this one adds no log line for a missing texture;
            // `callback` is skipped here too.
            if (texture)
                callback(spriteOf(std::move(texture), pixelsPerUnit, extrude, meshType, border));
        });
}

void SimpleLoader::InstantiateSceneObjectAsync(const std::string& path, const std::string& resName,
                                               std::function<void(Engine::GameObject*)> callback)
{
    ABManager::getInstance()->LoadResAsync<Engine::GameObject>(
        path, resName, [callback = std::move(callback)](Engine::GameObject* object) {
            // The wrapper lets callers pass an empty callback. The pointer is not tested, so a
            // callback must expect null.
            if (callback)
                callback(object);
        });
}

// The strings are taken by value because the routine can be suspended in the wait below, after the
// caller's own strings are gone.
Engine::Routine SimpleLoader::_InstantiateSceneObjectAsync(std::string path, std::string resName,
                                                           std::function<void(Engine::GameObject*)> callback)
{
    while (m_bLoading)
        co_await Engine::nextFrame;
    m_bLoading = true;
    InstantiateSceneObjectAsync(path, resName, std::move(callback));
    m_bLoading = false;
}

// Takes a handle, not a pointer, because the object may be destroyed by something else during the
// wait; the handle then gives null and nothing is left to do.
Engine::Routine SimpleLoader::destroyAfter(Engine::Handle<Engine::GameObject> object, float delay)
{
    co_await Engine::WaitForSeconds{delay};
    if (Engine::GameObject* o = object.get())
        o->destroy();
}

void SimpleLoader::InstantiateSceneObjectAtPositionAndDestoryDelayAsync(const std::string& path,
                                                                        const std::string& resName,
                                                                        const Engine::Vector3& position, float delay)
{
    RoutineManager::DoRoutine(
        _InstantiateSceneObjectAsync(path, resName, [position, delay](Engine::GameObject* object) {
            if (object == nullptr)
                return;
            object->transform().setLocalPosition(position);
            // The delay counts from here, not from the original call: with a load of 1 second and
            // a delay of 2, the object goes about 3 seconds after the request.
            RoutineManager::DoRoutine(destroyAfter(Engine::Handle<Engine::GameObject>(object), delay));
        }));
}

void SimpleLoader::InstallUiRequestLoaders()
{
    UiRequestLoader::setSceneLoader([](const std::string& sceneName, UiRequestLoader::SceneDone done) {
        // Additive keeps the scenes already open, and false leaves the loading overlay out, so
        // LoadSceneAsync gets no onFailed to run; `done` is passed on as its callback.
        LoadSceneAsync(sceneName, std::move(done), Engine::LoadSceneMode::Additive, false);
    });
    UiRequestLoader::setTemplateLoader(
        [](const std::string& bundle, const std::string& templateName, UiRequestLoader::InstantiateDone done) {
            // `done` gets the object pointer as it arrives, so it must cope with null.
            InstantiateSceneObjectAsync(bundle, templateName, std::move(done));
        });
}

#pragma once
// The asset front of the client: synchronous loads of one-file bundles under
// "Res/", asynchronous loads by bundle and asset name (through ABManager),
// scene loading and instantiation of object templates. Paths are resource
// paths ending in a file extension. Main thread only; the asynchronous forms
// run routines on the loaders' host and call back on a later frame.
//
// Callbacks that name a requester (`parent`) run only while it still exists:
// an arrival for a requester that is gone changes nothing.

#include "services/assets/AssetResult.h"
#include "services/assets/AssetbundleLoader.h"
#include "services/assets/ObjectTemplate.h"
#include "services/assets/TextAsset.h"

#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/Vector3.h"
#include "engine/render/Sprite.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Engine {
class GameObject;
} // namespace Engine

class SimpleLoader {
public:
    // The object-template file extension of the one-file bundles.
    static inline const std::string kTemplateExtension = ".template";

    // --- synchronous -------------------------------------------------------------
    // _Load<T>(prefix + path, forceReload).
    template <class T>
    [[nodiscard]] static std::shared_ptr<T> Load(const std::string& path, const std::string& prefix, bool forceReload)
    {
        return _Load<T>(prefix + path, forceReload);
    }
    // AssetbundleLoader::LoadRes<T> of the lower-case path.
    template <class T>
    [[nodiscard]] static std::shared_ptr<T> _Load(const std::string& path, bool forceReload)
    {
        return AssetbundleLoader::LoadRes<T>(AssetbundleLoader::ToLower(path), forceReload);
    }
    // The text of the text asset "Res/" + path; none when it is missing.
    [[nodiscard]] static std::optional<std::string> LoadText(const std::string& path, bool forceReload);
    // A sprite over the texture "Res/" + lower-case path + suffix: pivot at
    // the centre, 100 pixels per unit, extrude 1, tight mesh, border 44 on each
    // side; none when the texture is missing.
    [[nodiscard]] static std::shared_ptr<Engine::Sprite> LoadSprite(const std::string& path, const std::string& suffix);
    [[nodiscard]] static std::shared_ptr<Engine::Sprite> LoadSprite(const std::string& path, float pixelsPerUnit,
                                                                    std::uint32_t extrude,
                                                                    Engine::SpriteMeshType meshType,
                                                                    const std::array<float, 4>& border,
                                                                    const std::string& suffix);
    // The object template "Res/" + path + suffix, or none.
    [[nodiscard]] static std::shared_ptr<ObjectTemplate> LoadTemplate(const std::string& path,
                                                                      const std::string& suffix);
    // A new scene object from the template "Res/" + path + ".template" (the
    // suffix is not used), or none when the template is missing.
    static Engine::GameObject* InstantiateSceneObject(const std::string& path, const std::string& suffix);

    // --- asynchronous, one-file bundles ------------------------------------------
    // The text of "Res/" + path to `callback`; no call when it is missing (logged).
    static void LoadTextAsync(const std::string& path, std::function<void(const std::string&)> callback);
    // Loads the scene bundle of `sceneName` and starts loading the scene; no callback.
    static void LoadScene(const std::string& sceneName, Engine::LoadSceneMode mode);
    // Unloads a loaded scene of that name first, shows the waiting overlay when
    // `showLoading` is set, then loads as LoadScene; `callback` (may be empty)
    // gets true once the request has been handled (not a success flag). When
    // no scene comes of it (the scene bundle is missing, or holds no such
    // scene or a damaged one; logged), the overlay's wait for this scene is
    // closed.
    static void LoadSceneAsync(const std::string& sceneName, std::function<void(bool)> callback,
                               Engine::LoadSceneMode mode, bool showLoading);

    // --- asynchronous, named bundles ---------------------------------------------
    // ABManager::LoadResAsync<T>(path, resName) with templates instantiated;
    // `callback` runs only when given and `parent` still exists.
    template <class T>
    static void LoadAsync(const std::string& path, const std::string& resName, Engine::Handle<Engine::Object> parent,
                          AssetCallback<T> callback, const std::string& prefix = {});
    // A sprite from the texture `resName` of bundle `path`; a missing texture
    // is logged ("texture <resName> is null @<path>") and calls nothing.
    static void LoadSpriteAsync(const std::string& path, const std::string& resName,
                                Engine::Handle<Engine::Object> parent, AssetCallback<Engine::Sprite> callback,
                                const std::string& suffix = {});
    // The same with these sprite settings and without the error line.
    static void LoadSpriteAsync(const std::string& path, const std::string& resName,
                                Engine::Handle<Engine::Object> parent, AssetCallback<Engine::Sprite> callback,
                                float pixelsPerUnit, std::uint32_t extrude, Engine::SpriteMeshType meshType,
                                const std::array<float, 4>& border, const std::string& suffix = {});
    // A new scene object from the template `resName` of bundle `path` to
    // `callback` (may be empty), or none.
    static void InstantiateSceneObjectAsync(const std::string& path, const std::string& resName,
                                            std::function<void(Engine::GameObject*)> callback);
    // The new object gets `position` as its local position and is destroyed
    // `delay` seconds (game time) later; nothing when none was made.
    static void InstantiateSceneObjectAtPositionAndDestoryDelayAsync(const std::string& path,
                                                                     const std::string& resName,
                                                                     const Engine::Vector3& position, float delay);
    static Engine::Routine _InstantiateSceneObjectAsync(std::string path, std::string resName,
                                                        std::function<void(Engine::GameObject*)> callback);

    // Routes the user-interface requests' scene loads and template
    // instantiations through the bundles (the shell calls it at start-up).
    static void InstallUiRequestLoaders();

    // The application data folder; nothing reads it.
    static inline const std::string RES_ROOT_PATH = ".";

private:
    static Engine::Routine destroyAfter(Engine::Handle<Engine::GameObject> object, float delay);
    static inline bool m_bLoading = false;
};

#include "services/assets/ABManager.h"
#include "services/detail/Requester.h"

template <class T>
void SimpleLoader::LoadAsync(const std::string& path, const std::string& resName, Engine::Handle<Engine::Object> parent,
                             AssetCallback<T> callback, const std::string&)
{
    if (!callback || !parent)
        return;
    ABManager::getInstance()->LoadResAsync<T>(
        path, resName, [parent, callback = std::move(callback)](typename AssetResult<T>::type result) {
            if (ServicesDetail::requesterPresent(parent))
                callback(result);
        });
}

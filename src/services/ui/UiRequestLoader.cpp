/*
 * Routes each request to an installed loader if there is one, else to the running engine. The
 * loaders live in two function-local statics that the setters replace. Without an engine the
 * completion callback reports failure before the call returns.
 */
#include "services/ui/UiRequestLoader.h"

#include "services/util/EngineTools.h"

#include "engine/AsyncOperation.h"
#include "engine/Runtime.h"

namespace {

// A local static is built on first use, so a loader can be installed at any point of start-up. An
// empty function means none is installed.
UiRequestLoader::LoadScene& sceneLoader()
{
    static UiRequestLoader::LoadScene s_loader;
    return s_loader;
}

UiRequestLoader::Instantiate& templateLoader()
{
    static UiRequestLoader::Instantiate s_loader;
    return s_loader;
}

} // namespace

void UiRequestLoader::setSceneLoader(LoadScene loader) { sceneLoader() = std::move(loader); }

void UiRequestLoader::setTemplateLoader(Instantiate loader) { templateLoader() = std::move(loader); }

void UiRequestLoader::loadSceneAdditive(const std::string& sceneName, SceneDone done)
{
    if (const LoadScene& loader = sceneLoader()) {
        // The installed loader takes over `done` entirely; nothing here calls it afterwards.
        loader(sceneName, std::move(done));
        return;
    }
    Engine::Runtime* runtime = Engine::Runtime::current();
    if (!runtime) {
        EngineTools::LogError("UiRequestLoader: no engine running; scene \"" + sceneName + "\" not loaded");
        if (done)
            done(false);
        return;
    }
    // The load starts whether or not anyone wants the result; only the completion hook depends on
    // `done`.
    auto operation = runtime->scenes().loadSceneAsync(sceneName, Engine::LoadSceneMode::Additive);
    if (done)
        operation->onCompleted([done = std::move(done)](Engine::AsyncOperation& op) { done(op.succeeded()); });
}

void UiRequestLoader::instantiateAsync(const std::string& bundle, const std::string& templateName, InstantiateDone done)
{
    if (const Instantiate& loader = templateLoader()) {
        loader(bundle, templateName, std::move(done));
        return;
    }
    Engine::Runtime* runtime = Engine::Runtime::current();
    if (!runtime) {
        EngineTools::LogError("UiRequestLoader: no engine running; template \"" + templateName + "\" not loaded");
        if (done)
            done(nullptr);
        return;
    }
    // A later frame, as a bundle load would be.
    runtime->dispatcher()->post([templateName, done = std::move(done)] {
        // Asked again because the engine may have changed or gone between posting and running;
        // null then reaches `done` as a failed load.
        Engine::Runtime* r = Engine::Runtime::current();
        Engine::GameObject* object = r ? r->templates().instantiate(templateName) : nullptr;
        if (done)
            done(object);
    });
}

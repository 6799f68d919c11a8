/*
 * Holds one overlay object per engine run and a flag with an optional wait key that decides which
 * close counts. Init must have run, and its load arrived, before show has any effect.
 */
#include "services/ui/LoadingManager.h"

#include "services/ui/UiRequestLoader.h"
#include "services/util/EngineTools.h"

#include "engine/Runtime.h"

LoadingManager& LoadingManager::Instance()
{
    static LoadingManager s_instance;
    return s_instance;
}

void LoadingManager::Init()
{
    Engine::Runtime* runtime = Engine::Runtime::current();
    if (!runtime || m_initRun == runtime->runId())
        return;
    // Marked before the load is started, so a second Init while it is on its way does not make
    // another overlay; nor does Init try again in this run if the load fails.
    m_initRun = runtime->runId();
    // A new run starts without an overlay and without a pending request.
    _Canvas.reset();
    _waitCanvas.reset();
    bShow = false;
    UiRequestLoader::instantiateAsync("ui/start", "ServerLinkCanvas", [](Engine::GameObject* canvas) {
        if (!canvas)
            return;
        // Kept across scene loads: the overlay serves every scene of the run.
        canvas->dontDestroyOnLoad();
        Instance()._Canvas = canvas;
        EngineTools::Log("loading init success");
    });
}

void LoadingManager::show(std::string loadStr, std::optional<std::string> waitCanvas)
{
    Engine::GameObject* overlay = _Canvas.get();
    if (!overlay || bShow)
        return;
    if (!_waitCanvas)
        _waitCanvas = std::move(waitCanvas);
    loadTipStr = std::move(loadStr);
    bShow = true;
    overlay->setActive(true);
}

void LoadingManager::close(std::optional<std::string> loadedCanvas)
{
    if (!_waitCanvas) {
        bShow = false;
        return;
    }
    // With key "A" remembered, close("B") and close() leave the flag up; close("A") lowers it and
    // frees the key for the next show.
    if (loadedCanvas && *loadedCanvas == *_waitCanvas) {
        bShow = false;
        _waitCanvas.reset();
    }
}

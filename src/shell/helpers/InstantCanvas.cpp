/*
 * Starts an asynchronous load whose answer may come after the host has gone. start() hands the
 * callback only handles, the callback decides whether the host still counts, and Arrived() then
 * places the canvas, fits it and closes the overlay.
 */
#include "shell/helpers/InstantCanvas.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "hotfix/StartAppUI.h"
#include "services/assets/ABManager.h"
#include "services/assets/SimpleLoader.h"
#include "services/ui/LoadingManager.h"
#include "services/update/InterpreterDomain.h"

#include <nlohmann/json.hpp>

std::string InstantCanvas::BundleFor(const std::string& abName)
{
    // Exactly this name is redirected; another one, such as "ui/shop", passes through unchanged.
    if (abName == "ui/allscenes")
        return ABManager::UiMainScenes;
    return abName;
}

void InstantCanvas::deserialize(const nlohmann::json& fields)
{
    // A missing key keeps the field's present value; a key holding another type makes value()
    // throw.
    Canvas = fields.value("Canvas", Canvas);
    ABName = fields.value("ABName", ABName);
}

void InstantCanvas::start()
{
    if (!InterpreterDomain::shared())
        return;
    mTransform = &gameObject();
    SimpleLoader::InstantiateSceneObjectAsync(
        BundleFor(ABName), Canvas + "Canvas",
        [self = Engine::Handle<InstantCanvas>(this), owner = mTransform](Engine::GameObject* canvas) {
            // Nothing was instantiated, so there is no canvas to place or destroy, and this path
            // leaves the overlay alone.
            if (!canvas)
                return;
            // A scene that is being left counts as gone: its canvas would go
            // with it, and the overlay must not hear of it.
            InstantCanvas* host = self.get();
            if (host && owner.alive() && !owner->isPendingDestroy())
                host->Arrived(canvas);
            else
                canvas->destroy();
        });
}

void InstantCanvas::Arrived(Engine::GameObject* canvas)
{
    canvas->setName("Canvas");
    canvas->transform().setParent(&mTransform->transform(), true);
    if (auto* scaler = canvas->getComponent<Engine::CanvasScaler>()) {
        const Engine::Screen& screen = gameObject().runtime().screen();
        scaler->setMatchWidthOrHeight(StartAppUI::CanvasMatchFor(screen.width(), screen.height()));
    }
    if (Engine::Camera* camera = UICamera.get()) {
        if (auto* c = canvas->getComponent<Engine::Canvas>()) {
            c->setRenderMode(Engine::RenderMode::ScreenSpaceCamera);
            c->setWorldCamera(camera);
        }
    }
    // Comes last, so the overlay is told only once the canvas is parented, scaled and given its
    // camera.
    LoadingManager::Instance().close(Canvas);
}

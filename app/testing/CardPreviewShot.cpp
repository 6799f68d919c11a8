// client-card-preview-shot FILE: the card information screen's preview
// battle as a player sees it, hosted alone in the window (stepped clock, a
// fixed seed): the shipped preview map, two footmen against two grunts, met
// in the middle and fighting. The frame goes to FILE. Exit 0 when units of
// both sides are on screen and hurt; else 1 with the reason.

#include "battle/model/player/Player.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/render/Camera.h"
#include "platform/Frontend.h"
#include "platform/GlRenderer.h"
#include "platform/Screenshot.h"
#include "platform/SdlWindow.h"
#include "runner/BattleContent.h"
#include "scene/detail/SceneLayers.h"
#include "scene/flow/BattleScene.h"
#include "scene/preview/CardInfoBattleView.h"
#include "scene/unit/UnitControllerBase.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace {

int Fail(const std::string& why)
{
    std::fprintf(stderr, "client-card-preview-shot: %s\n", why.c_str());
    return 1;
}

// Footmen of side 1 on the left, grunts of side 2 on the right, within
// each other's sight (the preview has no heroes to march on).
const std::string kWaves = R"([[[[1001, -2, 1, 0], [1001, -2, -1, 0]]], [[[1003, 2, 1, 0], [1003, 2, -1, 0]]]])";

struct Sides {
    int shown[2] = {0, 0}; // units with a view in the window
    int hurt = 0;          // units below their full hit points
};

Sides Look(HotFix_View::CardInfoBattleView& view, const Engine::Camera& camera, int w, int h)
{
    Sides sides;
    const auto& seats = view.Session().Seats();
    for (std::size_t s = 0; s < seats.size() && s < 2; ++s)
        for (const auto& unit : seats[s]->m_listUnits) {
            auto* controller = dynamic_cast<HotFix_Common::UnitControllerBase*>(unit->m_viewController);
            Engine::GameObject* object = controller ? controller->View() : nullptr;
            if (!object || !object->activeInHierarchy())
                continue;
            const Engine::Vector3 at = camera.worldToScreenPoint(object->transform().position());
            if (at.z > 0.0F && at.x >= 0.0F && at.x < static_cast<float>(w) && at.y >= 0.0F &&
                at.y < static_cast<float>(h))
                ++sides.shown[s];
            if (unit->m_fixHp < unit->m_fixOrignalHp)
                ++sides.hurt;
        }
    return sides;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return Fail("usage: client-card-preview-shot FILE");
    const std::string shot = argv[1];
    if (std::optional<std::string> fault = BattleRunner::LoadTables())
        return Fail(*fault);
    const std::unique_ptr<Platform::Frontend> frontend = Platform::Frontend::open(Platform::DisplayMode::Window, {});
    if (!frontend)
        return Fail("no window could be opened (no display?)");
    auto clock = std::make_shared<Engine::ManualClock>();
    std::string fault;
    {
        Engine::RuntimeConfig config;
        frontend->install(config);
        config.clock = clock;
        Engine::Runtime runtime(std::move(config));
        frontend->attach(runtime);
        RegisterSceneComponents(runtime.componentRegistry());
        HotFix_View::RegisterPreviewComponents(runtime.componentRegistry());
        const auto frame = [&] {
            clock->advance(1.0 / 60.0);
            runtime.frame();
        };

        // The preview camera: looking down on the map's middle at 50 degrees,
        // as the battle's camera does.
        Engine::GameObject* eye = runtime.createObject("BattleCamera");
        eye->transform().setPosition({0.0F, 10.0F, -8.4F});
        eye->transform().setLocalRotation(Engine::Quaternion::euler(50.0F, 0.0F, 0.0F));
        auto* camera = eye->addComponent<Engine::Camera>();
        camera->setMain(true);
        camera->setOrthographic(true);
        // The mini map's boxes are for the mini map's camera only.
        camera->setCullingMask(~(1U << HotFix_Common::kMiniMapLayer));
        camera->setOrthographicSize(4.0F);
        camera->setBackgroundColor({0.16F, 0.2F, 0.16F, 1.0F});

        Engine::GameObject* host = runtime.createObject("CardInfoBattleView");
        auto* view = host->addComponent<HotFix_View::CardInfoBattleView>();
        view->NowMs = [] { return std::int64_t{1700000000123}; };
        for (int n = 0; n < 600 && view->initState() != BattleInitState::Playing; ++n)
            frame();
        if (view->initState() != BattleInitState::Playing) {
            fault = "the preview never played (state " + std::to_string(static_cast<int>(view->initState())) + ")";
        } else {
            try {
                view->SetBattleString(kWaves);
            } catch (const std::exception& e) {
                fault = std::string("the battle string was refused: ") + e.what();
            }
        }
        const int w = frontend->window().drawableWidth();
        const int h = frontend->window().drawableHeight();
        Sides sides;
        for (int n = 0; fault.empty() && n < 1200; ++n) {
            frame();
            sides = Look(*view, *camera, w, h);
            // A little longer once both sides fight, so that the blows show.
            if (sides.shown[0] > 0 && sides.shown[1] > 0 && sides.hurt >= 2)
                break;
        }
        for (int n = 0; fault.empty() && n < 40; ++n)
            frame();
        if (fault.empty()) {
            sides = Look(*view, *camera, w, h);
            if (sides.shown[0] == 0 || sides.shown[1] == 0)
                fault = "units on screen: " + std::to_string(sides.shown[0]) + " of side 1, " +
                    std::to_string(sides.shown[1]) + " of side 2";
            else if (sides.hurt == 0)
                fault = "the two sides are on screen but nobody fights";
        }
        frontend->renderer().draw(frontend->renderer().lastDrawList(), w, h);
        if (!Platform::writePng(shot, w, h, frontend->renderer().readScreen(w, h)) && fault.empty())
            fault = "the frame could not be written to " + shot;
        host->destroy();
        frame();
    }
    return fault.empty() ? 0 : Fail(fault);
}

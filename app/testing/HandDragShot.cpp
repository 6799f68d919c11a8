// client-hand-drag-shot FILE: the hand during a drag, as a player sees it in
// the window of `client battle --window --play` (seed 3, one against one,
// stepped clock): the mouse holds a soldier card over the map ahead of the
// hero; the card's unit shows half transparent where it would land, the line
// runs from the hero to it and the cancel area lies over the hand. The frame
// goes to FILE. Exit 0 when the drag got there and the preview shows as
// said; else 1 with the reason.

#include "engine/Clock.h"
#include "engine/effects/DecalProjector.h"
#include "engine/input/InputSource.h"
#include "platform/Frontend.h"
#include "platform/GlRenderer.h"
#include "platform/Screenshot.h"
#include "platform/SdlWindow.h"
#include "runner/BattleRunner.h"
#include "scene/hud/SceneHandCardScene.h"
#include "scene/unit/UnitControllerBase.h"
#include "testing/BothInputs.h"
#include "testing/HandDrag.h"

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

int Fail(const std::string& why)
{
    std::fprintf(stderr, "client-hand-drag-shot: %s\n", why.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return Fail("usage: client-hand-drag-shot FILE");
    const std::string shot = argv[1];
    const std::unique_ptr<Platform::Frontend> frontend = Platform::Frontend::open(Platform::DisplayMode::Window, {});
    if (!frontend)
        return Fail("no window could be opened (no display?)");
    auto script = std::make_shared<Engine::ScriptedInput>();
    auto clock = std::make_shared<Engine::ManualClock>();
    HandDrag::Drag drag;
    drag.release = false;
    drag.reach = 3.0F;
    bool written = false;
    bool decalShown = true;
    bool unitShown = false;
    BattleRunner::SceneDriver driver;
    driver.makeRuntime = [&] {
        Engine::RuntimeConfig config;
        frontend->install(config);
        config.input = std::make_shared<BothInputs>(config.input, script);
        config.clock = clock;
        auto runtime = std::make_unique<Engine::Runtime>(std::move(config));
        frontend->attach(*runtime);
        return runtime;
    };
    driver.frame = [&](Engine::Runtime& runtime) {
        if (drag.framesSinceLastMove > 20) {
            // The range preview and the card's unit as the drag left them, then the frame on disk.
            if (Engine::GameObject* preview = HotFix_Common::SceneHandCardScene::RangePreview())
                if (auto* decal = preview->getComponent<Engine::DecalProjector>())
                    decalShown = preview->activeInHierarchy() && decal->enabled();
            for (HotFix_Common::SceneBattleCard* slot : HandDrag::Slots(runtime))
                if (slot->Card() && slot->Card()->Selected() && slot->Card()->cardData())
                    if (const auto& unit = slot->Card()->cardData()->battleUnitObject)
                        if (auto* view = dynamic_cast<HotFix_Common::UnitControllerBase*>(unit->m_viewController))
                            unitShown = view->View() && view->View()->activeInHierarchy();
            const int w = frontend->window().drawableWidth();
            const int h = frontend->window().drawableHeight();
            frontend->renderer().draw(frontend->renderer().lastDrawList(), w, h);
            written = Platform::writePng(shot, w, h, frontend->renderer().readScreen(w, h));
            return false;
        }
        HandDrag::BeforeFrame(drag, runtime, *script);
        clock->advance(1.0 / 60.0);
        runtime.frame();
        return true;
    };
    BattleRunner::Options options;
    options.seed = 3;
    options.mode = "1v1";
    options.maxTime = 60.0;
    options.quiet = true;
    options.window = true;
    options.play = true;
    std::ostringstream out;
    std::ostringstream err;
    BattleRunner::RunBattle(options, out, err, nullptr, &driver);
    if (!written)
        return Fail("the drag never reached the map (stage " + std::to_string(drag.stage) + "): " + err.str());
    if (drag.cardType != 1)
        return Fail("the dragged card is no soldier card (type " + std::to_string(drag.cardType) + ")");
    if (decalShown)
        return Fail("a unit card's range preview shows a decal");
    if (!unitShown)
        return Fail("the card's unit does not show where it would land");
    return 0;
}

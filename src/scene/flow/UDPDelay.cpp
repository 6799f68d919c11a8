/*
 * Refreshes a text label and its background from a delay callback, on a timer fed by frame time.
 */
#include "scene/flow/UDPDelay.h"

#include "battle/core/GameData.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/ui/Text.h"

// Step hides the background when this is empty: 1000 gives "1000ms", 0 and 1001 give "".
std::string UDPDelay::TextOf(std::int64_t ms) { return ms >= 1 && ms <= 1000 ? std::to_string(ms) + "ms" : ""; }

void UDPDelay::Step(float dt)
{
    Engine::GameObject* back = background.get();
    if (HotFix_Common::GameData::g_bReplayMode) {
        if (back)
            back->setActive(false);
        return;
    }
    if (t > 1.0F) {
        const std::string text = TextOf(delay ? delay() : 0);
        if (auto* label = gameObject().getComponent<Engine::Text>())
            label->setText(text);
        if (back)
            back->setActive(!text.empty());
        // The excess over a second is dropped, not carried over.
        t = 0.0F;
    }
    t += dt;
}

void UDPDelay::update() { Step(gameObject().runtime().time().deltaTime); }

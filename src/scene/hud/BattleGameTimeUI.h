#pragma once
// The battle clock: its label "Text" shows the battle's logic time in whole
// seconds as minutes and two-digit seconds, changed only when the second
// changes and frozen once the battle has ended (until the first whole second
// the label keeps the text the canvas gave it). Main thread.

#include "engine/Component.h"
#include "engine/Handle.h"

#include <cstdint>

namespace Engine {
class Text;
}

namespace HotFix_Common {

class BattleGameTimeUI : public Engine::Component {
public:
    [[nodiscard]] Engine::Text* Label() const noexcept { return m_text.get(); }

protected:
    void start() override;
    void update() override;

private:
    Engine::Handle<Engine::Text> m_text;
    std::int64_t m_nCacheTime = 0;
};

} // namespace HotFix_Common

#pragma once
// An adventure map's victory conditions on the label of this object: the
// localised heading, then one indented line per condition. Built once the
// battle map exists; a map without conditions hides the object; a locale
// change rebuilds the text in the new language. Main thread.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "services/locale/LocaleChangeDelegate.h"

namespace Engine {
class Text;
}

namespace HotFix_Common {

class TextVictory : public Engine::Component {
public:
    // The locale-change callback: the next frame builds the text again.
    void OnLocaleChange();

    [[nodiscard]] bool Inited() const noexcept { return inited; }

protected:
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    Engine::Handle<Engine::Text> txtVictory;
    bool inited = false;
    LocaleChangeDelegate::Handle m_localeHandle = 0;
};

} // namespace HotFix_Common

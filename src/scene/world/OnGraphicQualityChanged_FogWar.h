#pragma once
// Beside the fog of war on its object: when the player changes the quality
// level, the fog's blur follows (1.5 texels at level 2 or higher, else none).
// Listens from its first run until it is destroyed. Main thread.

#include "engine/Component.h"
#include "services/media/DisplayQualitySetting.h"

namespace HotFix_Common {

class OnGraphicQualityChanged_FogWar : public Engine::Component {
public:
    // The blur of the fog on this object for the engine's current level.
    void OnQualityChanged();

protected:
    void start() override;
    void onDestroy() override;

private:
    DisplayQualitySetting::ChangeQualityList::Handle m_listener = 0;
};

} // namespace HotFix_Common

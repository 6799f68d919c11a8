#pragma once
// Rebuilds its object's rendering after a quality change by switching the
// object off for one frame. Registered with DisplayQualitySetting from its
// start until it is destroyed. Main thread only.

#include "services/media/DisplayQualitySetting.h"

#include "engine/Component.h"

class OnGraphicQualityChanged : public Engine::Component {
public:
    // When the object is active itself: off now, on again one frame later, on
    // the shared routine host. An inactive object is left alone.
    void OnChanged();

protected:
    void start() override;
    void onDestroy() override;

private:
    DisplayQualitySetting::ChangeQualityList::Handle m_listener = 0;
};

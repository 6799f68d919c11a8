/*
 * Carries quality changes to the fog on the same object: start registers a callback, onDestroy
 * removes it, and each call sets the blur for the level the engine has at that moment.
 */
#include "scene/world/OnGraphicQualityChanged_FogWar.h"

#include "scene/world/SceneFogWar.h"

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Runtime.h"

namespace HotFix_Common {

void OnGraphicQualityChanged_FogWar::start()
{
    const Engine::Handle<OnGraphicQualityChanged_FogWar> self(this);
    m_listener = DisplayQualitySetting::changeQualityListener.add([self] {
        if (OnGraphicQualityChanged_FogWar* component = self.get())
            component->OnQualityChanged();
    });
}

void OnGraphicQualityChanged_FogWar::onDestroy()
{
    // Zero means nothing is registered, as when the object is destroyed before start has run.
    if (m_listener != 0)
        DisplayQualitySetting::changeQualityListener.remove(m_listener);
    m_listener = 0;
}

void OnGraphicQualityChanged_FogWar::OnQualityChanged()
{
    if (auto* fog = gameObject().getComponent<SceneFogWar>())
        fog->SetMaterialBlurOffset(SceneFogWar::BlurFor(gameObject().runtime().quality().level()));
}

} // namespace HotFix_Common

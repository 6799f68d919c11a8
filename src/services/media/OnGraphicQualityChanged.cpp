/*
 * Switches an object off and on again around one frame whenever the quality listener fires.
 */
#include "services/media/OnGraphicQualityChanged.h"

#include "services/util/RoutineManager.h"

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace {

Engine::Routine rebuild(Engine::Handle<Engine::GameObject> object)
{
    if (!object)
        co_return;
    object->setActive(false);
    co_await Engine::nextFrame;
    // The handle is tested again because the object may have been destroyed during the awaited
    // frame.
    if (object)
        object->setActive(true);
}

} // namespace

void OnGraphicQualityChanged::start()
{
    Engine::Handle<OnGraphicQualityChanged> self(this);
    m_listener = DisplayQualitySetting::changeQualityListener.add([self] {
        if (OnGraphicQualityChanged* component = self.get())
            component->OnChanged();
    });
}

void OnGraphicQualityChanged::onDestroy()
{
    if (m_listener != 0)
        DisplayQualitySetting::changeQualityListener.remove(m_listener);
    m_listener = 0;
}

void OnGraphicQualityChanged::OnChanged()
{
    // An object already off for a pending rebuild is skipped here, so a second change in that
    // frame starts no second routine.
    if (!gameObject().activeSelf())
        return;
    RoutineManager::DoRoutine(rebuild(Engine::Handle<Engine::GameObject>(&gameObject())));
}

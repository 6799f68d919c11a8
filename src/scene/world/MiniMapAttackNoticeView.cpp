/*
 * Shows a particle notice for a span of battle logic time. start puts the object into static
 * handles, ShowNotice works through them without an instance, and update hides the object once the
 * shared deadline has passed.
 */
#include "scene/world/MiniMapAttackNoticeView.h"

#include "battle/core/GameData.h"
#include "engine/GameObject.h"
#include "engine/effects/ParticleSystem.h"

namespace HotFix_Common {

void MiniMapAttackNoticeView::start()
{
    m_sSceneObject = &gameObject();
    m_psNotice = gameObject().getComponent<Engine::ParticleSystem>();
    gameObject().setActive(false);
    if (Engine::ParticleSystem* particles = m_psNotice.get())
        particles->stop();
}

void MiniMapAttackNoticeView::ShowNotice(BattleUnitObject*)
{
    Engine::GameObject* notice = m_sSceneObject.get();
    if (!notice)
        return;
    notice->setActive(true);
    if (Engine::ParticleSystem* particles = m_psNotice.get())
        particles->play();
    // A repeated notice moves the deadline: asked for at 10 and again at 12, it hides once the
    // time is past 15.
    m_fixNextHide = GameData::g_fixGameLogicTime + LockStep::Fix64(3);
}

void MiniMapAttackNoticeView::update()
{
    if (GameData::g_fixGameLogicTime > m_fixNextHide)
        gameObject().setActive(false);
}

void MiniMapAttackNoticeView::onDestroy()
{
    // Only the instance that the static fields point to clears them, so another one registered
    // since then stays reachable.
    if (m_sSceneObject.get() == &gameObject()) {
        m_sSceneObject = nullptr;
        m_psNotice = nullptr;
    }
}

} // namespace HotFix_Common

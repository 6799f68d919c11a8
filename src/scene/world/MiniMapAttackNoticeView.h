#pragma once
// The mini map's attack notice: a particle effect that flashes for three
// seconds of battle logic time when ShowNotice asks for it (the hot-fix
// assembly does; nothing in the scene calls it). One per scene: it keeps
// itself in static fields when it first runs, hidden. Main thread.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "lockstep/Fix64.h"

namespace Engine {
class GameObject;
class ParticleSystem;
} // namespace Engine

namespace HotFix_Common {

class BattleUnitObject;

class MiniMapAttackNoticeView : public Engine::Component {
public:
    // Shows and plays the notice until three logic seconds from now (the
    // unit is not used); nothing without a notice in the scene.
    static void ShowNotice(BattleUnitObject* unit);

    static inline Engine::Handle<Engine::ParticleSystem> m_psNotice;
    static inline Engine::Handle<Engine::GameObject> m_sSceneObject;
    static inline LockStep::Fix64 m_fixNextHide{};

protected:
    void start() override;
    void update() override;
    void onDestroy() override;
};

} // namespace HotFix_Common

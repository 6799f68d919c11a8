#include "scene/effect/ChangeMagicColor.h"

#include "engine/GameObject.h"
#include "engine/effects/EffectFields.h"
#include "engine/effects/ParticleSystem.h"
#include "services/util/RoutineManager.h"

#include <vector>

namespace HotFix_Common {

struct ChangeMagicColorRestart {
    // Waits a frame, then plays the system when its object is active, else
    // waits again. Hosted by the routine manager, which keeps running while
    // the effect's object is inactive.
    static Engine::Routine Run(Engine::Handle<ChangeMagicColor> self)
    {
        while (true) {
            co_await Engine::nextFrame;
            ChangeMagicColor* component = self.get();
            if (!component)
                co_return;
            Engine::ParticleSystem* ps = component->m_particleSystem.get();
            if (!ps)
                co_return;
            if (ps->gameObject().activeInHierarchy()) {
                ps->play();
                co_return;
            }
        }
    }
};

void ChangeMagicColor::deserialize(const nlohmann::json& fields)
{
    Engine::readField(fields, "ColorBlue", ColorBlue, Engine::readColor);
    Engine::readField(fields, "ColorRed", ColorRed, Engine::readColor);
}

void ChangeMagicColor::SetColor(ColorSide side)
{
    if (!m_particleSystem)
        m_particleSystem = gameObject().getComponent<Engine::ParticleSystem>();
    Engine::ParticleSystem* ps = m_particleSystem.get();
    if (!ps)
        return;
    ps->main.startColor = SideColor(side);
    ps->simulate(0.0F);
    RestartNextFrame();
}

void ChangeMagicColor::RestartNextFrame()
{
    if (RestartPending())
        return;
    m_restart = RoutineManager::DoRoutine(ChangeMagicColorRestart::Run(this));
}

void ChangeMagicColor::SetColorInChildren(Engine::GameObject& root, ColorSide side)
{
    std::vector<ChangeMagicColor*> found;
    std::vector<Engine::GameObject*> pending{&root};
    while (!pending.empty()) {
        Engine::GameObject* o = pending.back();
        pending.pop_back();
        for (ChangeMagicColor* c : o->getComponents<ChangeMagicColor>())
            found.push_back(c);
        for (std::size_t i = o->childCount(); i-- > 0;)
            pending.push_back(o->child(i));
    }
    // Gathered first: a component may change the tree while it recolours.
    for (ChangeMagicColor* c : found)
        c->SetColor(side);
}

} // namespace HotFix_Common

#pragma once
// Base of the side-colour components of effect templates: each receives the
// side (Blue, or anything else as red) and changes one property. The base
// itself sets the start colour of the particle system on its object and
// restarts it: simulated back to time 0, played again one frame later, or,
// while its object is inactive, in the first frame it is active. A
// component has at most one restart pending: a second SetColor before it
// runs only changes the colour. Main thread.

#include "scene/detail/ColorSide.h"

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace Engine {
class GameObject;
class ParticleSystem;
} // namespace Engine

namespace HotFix_Common {

class ChangeMagicColor : public Engine::Component {
public:
    virtual void SetColor(ColorSide side);

    // SetColor(side) on every ChangeMagicColor (any subclass) of `root`'s
    // tree, `root` included, active or not, depth first in child order.
    static void SetColorInChildren(Engine::GameObject& root, ColorSide side);

    // Template fields: "ColorBlue", "ColorRed" ([r, g, b, a]).
    void deserialize(const nlohmann::json& fields) override;

    // A restart waits for its frame (a routine stopped from outside, as on a
    // scene change, no longer counts).
    [[nodiscard]] bool RestartPending() const noexcept { return m_restart.valid() && !m_restart.done(); }

    Engine::Color ColorBlue{0.0F, 0.0F, 1.0F, 1.0F};
    Engine::Color ColorRed{1.0F, 0.0F, 0.0F, 1.0F};

protected:
    [[nodiscard]] static bool IsBlue(ColorSide side) noexcept { return side == ColorSide::Blue; }
    [[nodiscard]] Engine::Color SideColor(ColorSide side) const noexcept { return IsBlue(side) ? ColorBlue : ColorRed; }
    // Starts the one restart of this component unless one is pending.
    void RestartNextFrame();

private:
    friend struct ChangeMagicColorRestart;
    Engine::Handle<Engine::ParticleSystem> m_particleSystem;
    Engine::RoutineHandle m_restart;
};

} // namespace HotFix_Common

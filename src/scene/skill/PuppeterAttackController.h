#pragma once
// The thrown puppet: a second skeleton ("jiaren" of the bullet skeletons)
// under the controller, joined to the unit by a string (a line from the
// controller, 0.3 up, to the puppet, redrawn every 0.05 s). At a run's
// start on a living target the puppet plays its "attack1" in the unit's
// skin and flies to the target in 0.5 / attack speed seconds, waits as long
// and comes back as fast; when its animation completes it and the string
// hide. Made once per controller. Main thread.

#include "scene/effect/EffectLoader.h"
#include "scene/skill/SkillControllerBase.h"

#include <memory>

namespace Engine {
class LineRenderer;
class Material;
class SkeletonAnimation;
struct TrackEntry;
} // namespace Engine

namespace HotFix_Common {

class PuppeterAttackController : public SkillControllerBase {
public:
    static constexpr float kLineInterval = 0.05F; // s between redraws of the string
    static constexpr float kLineYOffset = 0.3F;

    void Init(SkillData& skill, UnitController* unitView) override;
    void OnStart(BattleUnitObject* target) override;

    // Throws the puppet to the local offset (dx, dy, dz) and back.
    void MoveTo(float dx, float dy, float dz);
    // The puppet's animation completed: puppet and string hide.
    void state_Complete(Engine::TrackEntry& entry);

    [[nodiscard]] Engine::GameObject* Puppet() const noexcept { return m_sceneObject.get(); }
    [[nodiscard]] Engine::LineRenderer* Line() const noexcept { return m_lineRender.get(); }
    [[nodiscard]] bool LineEnabled() const noexcept { return m_bLineEnabled; }

    // Where the puppet and the string's material come from.
    std::shared_ptr<EffectLoader> loader = EffectLoader::Bundles();

protected:
    void update() override;

private:
    void Arrived(Engine::SkeletonAnimation& puppet);
    void SetLine(bool enabled);
    void DrawLine();

    Engine::Handle<Engine::GameObject> m_sceneObject; // "jiaren"
    Engine::Handle<Engine::SkeletonAnimation> m_skeletonAnimationJiaren;
    Engine::Handle<Engine::LineRenderer> m_lineRender;
    bool m_bLineEnabled = false;
    float m_fLineTime = 0.0F; // s since the last redraw
};

} // namespace HotFix_Common

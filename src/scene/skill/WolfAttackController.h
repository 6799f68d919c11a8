#pragma once
// The werewolf's transformation: at a run's start the unit's skeleton is
// swapped for the transformed one ("Wolf_plus" of the soldier skeletons, in
// the side's skin) and its "skill0" plays, looping 0.264 to 0.957 s on its
// "loop" event until the action fires; then the tail from 0.957 s to the
// end plays once. When the model gives no action, the tail comes once the
// skill time passes its total time less 1 s. Both skeletons are kept in the
// WolfCache of the unit's skeleton object, so the transformed one loads
// once per view object. Main thread.

#include "scene/effect/EffectLoader.h"
#include "scene/skill/SkillControllerBase.h"

#include <cstdint>
#include <memory>
#include <string>

class SkeletonDataAsset;

namespace Engine {
class SkeletonAnimation;
struct SkeletonEvent;
struct TrackEntry;
} // namespace Engine

namespace HotFix_Common {

class WolfCache;

class WolfAttackController : public SkillControllerBase {
public:
    static constexpr float kLoopStart = 0.264F; // s of "skill0"
    static constexpr float kLoopEnd = 0.957F;
    static constexpr float kFallbackLead = 1.0F; // s before the skill's end

    void Init(SkillData& skill, UnitController* unitView) override;
    void OnStart(BattleUnitObject* target) override;
    // Not the base: the tail of the transformation; `targets` may be empty.
    void Attack(std::span<const TargetObject> targets) override;
    void OnUpdate(float skillTime) override;

    // "blue" for the local player's side (team 1 in a replay), else "red".
    [[nodiscard]] std::string GetSkin() const;
    void _Start(const SkeletonDataAsset& data, const std::string& skin);
    void state_Event(Engine::TrackEntry& entry, const Engine::SkeletonEvent& event);

    [[nodiscard]] WolfCache* Cache() const noexcept;

    float m_fAnimationEnd = 0.0F;
    bool m_bAttacked = false;

    // Where the transformed skeleton comes from.
    std::shared_ptr<EffectLoader> loader = EffectLoader::Bundles();

private:
    [[nodiscard]] Engine::SkeletonAnimation* UnitSkeleton() const;
    void Unsubscribe();

    Engine::Handle<WolfCache> wolfCache;
    Engine::Handle<Engine::SkeletonAnimation> m_listened;
    std::uint64_t m_listener = 0;
    bool m_bLoading = false;
};

} // namespace HotFix_Common

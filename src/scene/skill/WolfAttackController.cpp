/*
 * Swaps a unit's skeleton data for a transformed set and plays one animation in three parts:
 * lead-in, loop and tail. Init records the unit's own skeleton in a cache and loads the
 * transformed one; OnStart swaps it in and listens for animation events, which state_Event turns
 * into the loop. Attack ends the loop with the tail, called either from outside or by OnUpdate
 * when time runs short. If the data arrives after the start, the load callback runs OnStart again.
 */
#include "scene/skill/WolfAttackController.h"

#include "scene/detail/ColorSide.h"
#include "scene/effect/WolfCache.h"
#include "scene/unit/UnitControllerBase.h"

#include "battle/model/skill/SkillData.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "engine/GameObject.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "services/assets/ABManager.h"
#include "services/media/SkeletonAnimUtils.h"
#include "services/util/EngineTools.h"

namespace HotFix_Common {

Engine::SkeletonAnimation* WolfAttackController::UnitSkeleton() const
{
    UnitControllerBase* unit = UnitScene();
    return unit ? unit->skeletonAnimation.get() : nullptr;
}

WolfCache* WolfAttackController::Cache() const noexcept { return wolfCache.get(); }

void WolfAttackController::Unsubscribe()
{
    // The listener is removed from the skeleton it was added to, which is remembered apart from
    // the unit's present one. Clearing both fields makes a second call harmless.
    if (Engine::SkeletonAnimation* skeleton = m_listened.get(); skeleton && skeleton->state())
        skeleton->state()->removeListener(m_listener);
    m_listener = 0;
    m_listened = nullptr;
}

void WolfAttackController::Init(SkillData& skill, UnitController* unitView)
{
    SkillControllerBase::Init(skill, unitView);
    Engine::SkeletonAnimation* skeleton = UnitSkeleton();
    if (!skeleton)
        return;
    // The cache sits on the skeleton's object, not on this controller, so another controller on
    // the same view finds the loaded data there.
    WolfCache* cache = skeleton->getComponent<WolfCache>();
    if (!cache)
        cache = skeleton->gameObject().addComponent<WolfCache>();
    wolfCache = cache;
    // A pooled view that kept the transformed skeleton must not take it for
    // the unit's own.
    const auto& current = skeleton->player().skeletonData();
    if (current && !(cache->plus && cache->plus->skeletonData == current)) {
        auto own = std::make_shared<SkeletonDataAsset>();
        own->skeletonData = current;
        own->atlas = skeleton->player().atlasTexture();
        own->scale = skeleton->skeleton() ? skeleton->skeleton()->scaleY : 1.0F;
        cache->orignal = std::move(own);
    }
    if (cache->plus) {
        EngineTools::Log("wolf cache is <color=green>not null</color>");
        return;
    }
    // A second Init during a load must not start another one; the callback of the first fills the
    // cache.
    if (m_bLoading)
        return;
    m_bLoading = true;
    Engine::Handle<WolfAttackController> self(this);
    loader->LoadSkeletonData(ABManager::AniSoldiers, "Wolf_plus", [self](std::shared_ptr<SkeletonDataAsset> plus) {
        WolfAttackController* c = self.get();
        if (!c || c->Destroyed())
            return; // the data goes with its last holder
        // Cleared before the result is checked, so a failed load can be tried again by the next
        // Init.
        c->m_bLoading = false;
        WolfCache* cache = c->wolfCache.get();
        if (!plus || !plus->skeletonData || !cache)
            return;
        cache->plus = std::move(plus);
        // A start that came before the data skipped the swap, so it is made up for here if the
        // unit is in battle.
        const BattleUnitObject* unit = c->Unit();
        if (unit && unit->m_bInBattle)
            c->OnStart(nullptr);
    });
}

std::string WolfAttackController::GetSkin() const
{
    const UnitControllerBase* unit = UnitScene();
    return unit && unit->GetColorSide() == ColorSide::Blue ? "blue" : "red";
}

void WolfAttackController::OnStart(BattleUnitObject* target)
{
    SkillControllerBase::OnStart(target);
    // Each run may transform again: the tail belongs to the run.
    m_bAttacked = false;
    const WolfCache* cache = wolfCache.get();
    if (UnitSkeleton() && cache && cache->plus)
        _Start(*cache->plus, GetSkin());
}

void WolfAttackController::_Start(const SkeletonDataAsset& data, const std::string& skin)
{
    Engine::SkeletonAnimation* skeleton = UnitSkeleton();
    if (!skeleton || !data.skeletonData)
        return;
    // The facing and scale the unit view gave the skeleton stay.
    const Engine::Skeleton* before = skeleton->skeleton();
    // Copied before the data is replaced, then put on the skeleton fetched afterwards; the asset's
    // own scale serves only when there was no skeleton.
    const float scaleX = before ? before->scaleX : data.scale;
    const float scaleY = before ? before->scaleY : data.scale;
    skeleton->setSkeletonData(data.skeletonData);
    skeleton->player().setAtlasTexture(data.atlas);
    if (Engine::Skeleton* s = skeleton->skeleton()) {
        s->scaleX = scaleX;
        s->scaleY = scaleY;
        s->setSkin(skin);
        s->setToSetupPose();
    }
    Engine::AnimationState* state = skeleton->state();
    if (!state)
        return;
    Engine::TrackEntry* entry = state->setAnimation(0, "skill0", false);
    // The full end has to be taken now, because state_Event later shortens the entry to kLoopEnd.
    // Attack needs it to know where the tail stops.
    m_fAnimationEnd = entry ? entry->animationEnd : 0.0F;
    // Must come before the two fields are overwritten, or the previous run's listener could no
    // longer be removed.
    Unsubscribe();
    Engine::Handle<WolfAttackController> self(this);
    m_listened = skeleton;
    m_listener = state->addEventListener([self](Engine::TrackEntry& e, const Engine::SkeletonEvent& event) {
        if (WolfAttackController* c = self.get())
            c->state_Event(e, event);
    });
}

void WolfAttackController::state_Event(Engine::TrackEntry&, const Engine::SkeletonEvent& event)
{
    if (event.name != "loop")
        return;
    Engine::SkeletonAnimation* skeleton = m_listened.get();
    Engine::AnimationState* state = skeleton ? skeleton->state() : nullptr;
    Engine::TrackEntry* current = state ? state->current(0) : nullptr;
    if (!current)
        return;
    current->animationStart = kLoopStart;
    current->animationEnd = kLoopEnd;
    // The replaying entry gets the window too: a fresh one would start over
    // from 0 and the loop would take in the start of the transformation.
    if (Engine::TrackEntry* again = state->setAnimation(0, "skill0", false)) {
        again->animationStart = kLoopStart;
        again->animationEnd = kLoopEnd;
    }
}

void WolfAttackController::Attack(std::span<const TargetObject>)
{
    m_bAttacked = true;
    // Done before the tail starts, so a "loop" event in it cannot pull the animation back into the
    // loop window.
    Unsubscribe();
    Engine::SkeletonAnimation* skeleton = UnitSkeleton();
    if (!skeleton || !skeleton->state())
        return;
    // With an end of 1.5 s the tail runs from 0.957 to 1.5 s. An end of 0 (no entry at the start)
    // or one not past 0.957 s would give an empty or reversed window, so the entry then keeps its
    // default range.
    if (Engine::TrackEntry* entry = skeleton->state()->setAnimation(0, "skill0", false);
        entry && m_fAnimationEnd > kLoopEnd) {
        entry->animationStart = kLoopEnd;
        entry->animationEnd = m_fAnimationEnd;
    }
}

void WolfAttackController::OnUpdate(float skillTime)
{
    SkillControllerBase::OnUpdate(skillTime);
    if (m_bAttacked)
        return;
    const SkillData* skill = skillData();
    // Measured on the skill's own accumulated time, not on `skillTime`. A total of 3 s triggers
    // the tail once the time is past 2 s, not at exactly 2. Attack sets m_bAttacked, so this
    // happens at most once per start.
    if (skill &&
        static_cast<float>(skill->fixAccumilatedTime()) > static_cast<float>(skill->TotalTime()) - kFallbackLead)
        Attack({});
}

} // namespace HotFix_Common

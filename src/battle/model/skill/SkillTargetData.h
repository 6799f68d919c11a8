#pragma once
// The runtime node of a skill's target tree: one per SkillTargetBase row of
// the skill, with the card level's changes applied. Timing: a root node acts
// at the skill's start (attack index 0) or schedules its hits in skill time,
// and fires at most one due hit per logic frame. Selection: the node's
// targets by side, reach, shape and the two armour and race filters, and the
// target each child receives from its parent. It also keeps the node's cache
// of reusable bullets. Owned by its SkillData (children by their parent);
// main thread, inside the logic frame.

#include "battle/detail/BlockPool.h"
#include "battle/model/bullet/BulletSkin.h"
#include "battle/model/skill/HitEffect.h"
#include "battle/model/skill/TargetObject.h"
#include "battle/model/troop/TargetFilter.h"

#include "engine/Handle.h"
#include "lockstep/Fix64.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace HotFix_Common {

class BattleUnitObject;
class BulletObject;
class CardLevel;
class HurtObject;
class LineBulletObject;
class Player;
class SkillData;
class SkillTargetBase;
class SkillTargetHitViewUtils;

class SkillTargetData {
public:
    // Effect id -> summed card-level value for one node, in the order the
    // level's rows first named each id. Recycled blocks: every skill of a
    // unit made with a card level gathers them.
    using LevelEffects = detail::PoolList<std::pair<std::int32_t, std::int32_t>>;

    // `effects` and `cardLevel` may be none.
    SkillTargetData(SkillData* skill, const SkillTargetBase* skillTarget, const LevelEffects* effects,
                    const CardLevel* cardLevel);
    ~SkillTargetData();
    // Every skill made makes its nodes: plain ones take recycled blocks (detail::BlockPool).
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    SkillTargetData(const SkillTargetData&) = delete;
    SkillTargetData& operator=(const SkillTargetData&) = delete;

    // ---- Timing ------------------------------------------------------------
    // Locks the targets (but for a magic unit's node), resets the hurt index,
    // and acts at once (attack index 0) or schedules the hit times.
    void start(const TargetObject* target, Player* replaceMaker);
    // Fires the first pending hit when it is due at `time`; true when it fired.
    bool tick(LockStep::Fix64 time);
    // Delays every pending hit by dt.
    void LateHurtTime(LockStep::Fix64 dt);
    // Drops the pending hits.
    void stop() noexcept { m_listHurt.clear(); }
    void Clear() noexcept { m_nHurtIndex = 0; }
    // Releases the cached bullets, then each child's.
    void Destroy();
    void AddChildTarget(std::unique_ptr<SkillTargetData> child);
    // Depth first over the children, in order.
    [[nodiscard]] SkillTargetData* GetSkillTargetDataInChildById(std::int32_t id) const noexcept;

    // ---- Selection -----------------------------------------------------------
    // The node's targets now: candidates of its side within reach that pass
    // its armour and race, cut to its shape, then the effective filters.
    // Fills a caller-owned list (cleared first), as the team queries do: with
    // warm capacities a query allocates nothing.
    void getTargets(detail::PoolList<TargetObject>& out);
    // Line, Fan, Circle: the node's own distance; other shapes the skill's.
    [[nodiscard]] LockStep::Fix64 AttackDistance() const noexcept;
    [[nodiscard]] bool checkTargetArmor(std::int32_t armor) const noexcept;
    [[nodiscard]] bool checkRace(std::int32_t race) const noexcept;
    [[nodiscard]] static bool CheckTargetArmor(std::int32_t armor, std::int32_t skillTargetArmor) noexcept;
    [[nodiscard]] static bool CheckRace(std::int32_t race, std::int32_t skillTargetRace) noexcept;
    [[nodiscard]] bool checkEffectiveArmor(std::int32_t armor) const noexcept;
    // Runs every child once for one target of this node (or none).
    void DoChildAction(const TargetObject* target, SkillTargetData& parentTargetData);
    // Straight to SkillFix with this node.
    void doAction(const TargetObject* targetObject, Player* replaceMaker);
    [[nodiscard]] HurtObject makeHurtObject(std::span<const HitEffect> effects, BattleUnitObject* target);
    void createHalo() noexcept {}
    // The side, armour mask and race the target queries read.
    [[nodiscard]] TargetFilter Filter() const noexcept;

    // ---- Bullet cache --------------------------------------------------------
    // The first cached bullet that is killed and exactly of that class.
    [[nodiscard]] BulletObject* GetFreeBullet() const noexcept;
    [[nodiscard]] LineBulletObject* GetFreeLineBullet() const noexcept;
    void CacheBullet(std::shared_ptr<BulletObject> bo);

    // Logs the node tree (information log).
    void DebugInfo() const;

    // ---- Getters -------------------------------------------------------------
    [[nodiscard]] SkillData* Skill() const noexcept { return m_skill; }
    [[nodiscard]] const SkillTargetBase& skillTargetBase() const noexcept { return *m_skillTargetBase; }
    [[nodiscard]] std::span<const HitEffect> Effects() const noexcept { return m_listEffects; }
    [[nodiscard]] std::span<const HitEffect> Attributes() const noexcept { return m_listAttributes; }
    [[nodiscard]] std::int32_t HurtIndex() const noexcept { return m_nHurtIndex; }
    void HurtIndex(std::int32_t value) noexcept { m_nHurtIndex = value; }
    [[nodiscard]] LockStep::Fix64 TargetDistance() const noexcept { return m_fixTargetDis; }
    [[nodiscard]] LockStep::Fix64 Duration() const noexcept { return m_fixDuration; }
    [[nodiscard]] LockStep::Fix64 Interval() const noexcept { return m_fixInterval; }
    [[nodiscard]] LockStep::Fix64 AttackIndex() const noexcept { return m_fixAttackIdx; }
    [[nodiscard]] const HotFix_Common::BulletSkin& BulletSkin() const noexcept { return *m_bulletSkin; }
    [[nodiscard]] std::span<const TargetObject> ListLockedTargets() const noexcept { return m_listLockedTargets; }
    [[nodiscard]] std::span<const LockStep::Fix64> PendingHurtTimes() const noexcept { return m_listHurt; }
    [[nodiscard]] std::span<const std::unique_ptr<SkillTargetData>> Children() const noexcept { return m_listChildren; }
    // The bullets this node fired, finished ones included, in creation order.
    [[nodiscard]] std::span<const std::shared_ptr<BulletObject>> CacheBullets() const noexcept
    {
        return m_cacheBullets;
    }
    // The hit-view holder the unit's view bound; none once it is destroyed.
    [[nodiscard]] SkillTargetHitViewUtils* HitViewUtils() const noexcept { return m_HitViewUtils.get(); }
    void HitViewUtils(Engine::Handle<SkillTargetHitViewUtils> utils) noexcept { m_HitViewUtils = std::move(utils); }

private:
    // The caster: the skill's unit.
    [[nodiscard]] BattleUnitObject& caster() const noexcept;

    SkillData* m_skill;
    const SkillTargetBase* m_skillTargetBase; // shared row; lives as long as the unit table
    // The row's hit effects and attributes, read in place; a node whose card
    // level changes its effects reads its own copy instead (m_ownEffects),
    // which takes recycled blocks: every unit made with such a level makes it.
    std::span<const HitEffect> m_listEffects;
    std::span<const HitEffect> m_listAttributes;
    detail::PoolList<HitEffect> m_ownEffects;
    std::int32_t m_nHurtIndex = 0;
    // s of skill time, pending hits of the current run. This list, the
    // children, the locked targets and the bullet cache take recycled blocks
    // (detail::PoolList): every unit made mid-battle brings new nodes, and
    // their first cast fills them.
    detail::PoolList<LockStep::Fix64> m_listHurt;
    detail::PoolList<std::unique_ptr<SkillTargetData>> m_listChildren;
    LockStep::Fix64 m_fixTargetDis; // world units
    LockStep::Fix64 m_fixDuration;  // s
    LockStep::Fix64 m_fixInterval;  // s
    LockStep::Fix64 m_fixAttackIdx; // s
    // The row's bullet skin, read in place; a node whose card level changes
    // it reads its own copy instead (m_ownBulletSkin).
    const HotFix_Common::BulletSkin* m_bulletSkin;
    std::optional<HotFix_Common::BulletSkin> m_ownBulletSkin;
    detail::PoolList<TargetObject> m_listLockedTargets;
    std::vector<TargetObject> m_listCandidates; // scratch of getTargets: the team manager's answer
    // Set by the unit's view (none when headless); a handle, since the holder
    // goes with its view object and the node may outlive it.
    Engine::Handle<SkillTargetHitViewUtils> m_HitViewUtils;
    // Bullets this node fired and may reuse. Shared: a killed bullet that the
    // bullet list drops stays alive here until it is reused or released.
    detail::PoolList<std::shared_ptr<BulletObject>> m_cacheBullets;
};

} // namespace HotFix_Common

#pragma once
// sim-float: Progress is a view value (elapsed over duration as floats)
// A timed effect that a buff node puts on a unit: the effect values the unit
// adds into its stats while it lasts, the statuses it sets, the hurt or heal
// it applies at a fixed interval and the hits it absorbs (effect 25). The
// carrier owns its buffs and steps them in its own logic step; a halo is a
// buff without carrier. Logic thread only.

#include "battle/model/buff/EffectValues.h"
#include "battle/model/skill/HurtObject.h"

#include "lockstep/Fix64.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace HotFix_Common {

class BattleUnitObject;
class BuffView;
class HitSkin;
class SkillTargetData;

class Buff {
public:
    // A buff of the node instance on `target` (none for a halo): the node's
    // effect list fills the effect map, hurt ids 1, 2, 26 and 44 the interval
    // hurt object, id 99 counts a status up on the target; an interval of 0
    // gives one interval event at once.
    Buff(SkillTargetData* skillTarget, BattleUnitObject* target);
    Buff(BattleUnitObject* target, SkillTargetData* skillTarget) : Buff(skillTarget, target) {}
    // An empty buff with all times 0.
    explicit Buff(BattleUnitObject* maker);
    virtual ~Buff() = default;
    Buff(const Buff&) = delete;
    Buff& operator=(const Buff&) = delete;
    // Buffs come and go with every hit that carries one: plain buffs take
    // recycled blocks (detail::BlockPool); derived kinds take the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    // One step: at most one interval event when due, then the end test
    // (elapsed strictly past a positive duration), then the clock advances.
    virtual void updateLogic(LockStep::Fix64 dt);
    // Overlay mode 2: the node's effects replace the stored values, the clock
    // restarts, the overlay count goes up.
    void overlay();
    // Overlay mode 3: the node's effects add to the stored values, the clock
    // restarts; the overlay count stays.
    void OverlayAndReset();
    // Ends the buff: the row's id-99 statuses are counted down, views released.
    void Stop();
    void End() noexcept { m_bIsEnd = true; }
    [[nodiscard]] bool isEnd() const noexcept { return m_bIsEnd; }
    // The damage left after this buff: an absorber (effect 25 above 0) takes
    // the whole hit and counts one down, ending at exactly 0.
    [[nodiscard]] LockStep::Fix64 negativeHurt(LockStep::Fix64 damage);
    // The stored value (0 when absent); id 3 includes id 41.
    [[nodiscard]] LockStep::Fix64 GetEffectValue(std::int32_t effectId) const noexcept;
    [[nodiscard]] bool ContainEffect(std::int32_t effectId) const noexcept;
    [[nodiscard]] bool CanRemoveDebuff() const noexcept;
    // The target takes the hurt object, then each attribute of the node.
    void eventOnInterval();

    // ---- Views (the unit's buff controller calls these every rendered frame)
    // A new view of a named skin of kind Buff (none otherwise) from the
    // registered buff views, at the unit row's height times the target's
    // render scale (1 without a target). It is not yet bound to this buff.
    BuffView* CreateView(const HitSkin& skin, BattleUnitObject& unit);
    // Binds a view and counts this buff on it once.
    void AddView(BuffView* buffView);
    // Drops this buff's reference on every view and forgets them.
    void RemoveView();
    // Forgets a view that goes (the scene destroys it) without calling it.
    void ForgetView(const BuffView* buffView) noexcept { std::erase(m_listBuffView, buffView); }

    [[nodiscard]] SkillTargetData* skillTargetData() const noexcept { return m_skillTarget; }
    [[nodiscard]] std::int32_t buffId() const noexcept;
    [[nodiscard]] std::int32_t OverlayId() const noexcept;
    // The skins of the node's row (empty without a node).
    [[nodiscard]] const std::vector<HitSkin>& Skin() const noexcept;
    [[nodiscard]] BattleUnitObject* Target() const noexcept { return m_target; }
    void Target(BattleUnitObject* target) noexcept { m_target = target; }
    [[nodiscard]] std::int32_t OverlayTimes() const noexcept { return m_nOverlayTimes; }
    [[nodiscard]] const std::vector<BuffView*>& View() const noexcept { return m_listBuffView; }
    [[nodiscard]] float Progress() const noexcept;
    [[nodiscard]] const EffectValues& Effects() const noexcept { return m_effects; }
    [[nodiscard]] LockStep::Fix64 Time() const noexcept { return m_fixTime; }
    [[nodiscard]] const HurtObject& GetHurtObject() const noexcept { return m_hurtObject; }

    SkillTargetData* m_skillTarget = nullptr;
    BattleUnitObject* m_target = nullptr;
    bool m_bIsEnd = false;
    // Taken off the carrier's list by a new target lock (effect 41): ended
    // but not stopped, it leaves with the ended buffs at the end of the
    // carrier's step and is no longer on the list for a second lock change.
    bool m_bDropped = false;

protected:
    // The node's effects into the map, replacing or adding, then the restart.
    void Refresh(bool add);

    HurtObject m_hurtObject;
    LockStep::Fix64 m_fixTotalTime;    // s; 0 or less: never runs out
    LockStep::Fix64 m_fixInterval;     // s; 0: one event at creation; below 0: none
    LockStep::Fix64 m_fixTime;         // s elapsed
    LockStep::Fix64 m_fixIntervalNext; // elapsed s at which the next event is due
    std::int32_t m_nOverlayTimes = 0;
    LockStep::Fix64 m_fixNegativeHp; // stays 0
    EffectValues m_effects;
    std::vector<BuffView*> m_listBuffView;
};

} // namespace HotFix_Common

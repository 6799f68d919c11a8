#pragma once
// sim-float: the scale a buff view is made with is a view value
// The visual of a buff, a halo or a stored effect on a unit's view. One view
// may be shared by several holders of the same unit (same skin name): it
// counts each holder once, and the unit's buff controller destroys it once
// its count has dropped below 1. The battle scene makes the views through
// BuffViews; headless battles have none. The model only adds and drops its
// references and never reads a view back; a unit's death drops every
// reference its buffs, halo records and stored effects held, before its view
// may go. Main thread.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace HotFix_Common {

class BattleUnitObject;
class Buff;
class HaloOnUnit;
class HitSkin;
class SkillEffectData;

class BuffView {
public:
    virtual ~BuffView() = default;

    // Adds the holder once and counts it.
    void AddRefrence(const Buff& holder) { add(&holder); }
    void AddRefrence(const HaloOnUnit& holder) { add(&holder); }
    void AddRefrence(const SkillEffectData& holder) { add(&holder); }
    // Uncounts a listed holder; a holder not listed changes nothing.
    void Remove(const Buff& holder) { remove(&holder); }
    void Remove(const HaloOnUnit& holder) { remove(&holder); }
    void Remove(const SkillEffectData& holder) { remove(&holder); }
    [[nodiscard]] std::int32_t ReferenceCount() const noexcept { return static_cast<std::int32_t>(m_holders.size()); }

    // Advances an effect entry's view to its next animation.
    virtual void UpdateView() {}

protected:
    // The holders in the order they came. They are told apart by identity
    // only and never dereferenced here; the list is never ordered by address.
    // The scene adds holders of its own (an attribute of the unit) and drops
    // holders its unit no longer has.
    [[nodiscard]] const std::vector<const void*>& Holders() const noexcept { return m_holders; }
    void add(const void* holder)
    {
        if (std::find(m_holders.begin(), m_holders.end(), holder) == m_holders.end())
            m_holders.push_back(holder);
    }
    void remove(const void* holder)
    {
        if (const auto it = std::find(m_holders.begin(), m_holders.end(), holder); it != m_holders.end())
            m_holders.erase(it);
    }

private:
    std::vector<const void*> m_holders;
};

// The maker of buff views, installed by the battle scene in the view set
// (BattleViews). Without one (headless battles) the null maker makes none.
class BuffViews {
public:
    virtual ~BuffViews() = default;

    // BuffView::CreateBuffView: a new view of `skin` for `buff`, placed under
    // the scene object of `unit`'s view (under the view component itself
    // when the view has none) at `scale`. None when the unit has no view.
    virtual BuffView* CreateBuffView(Buff& buff, const HitSkin& skin, BattleUnitObject& unit, float scale) = 0;
};

// Makes no view.
class NullBuffViews final : public BuffViews {
public:
    BuffView* CreateBuffView(Buff&, const HitSkin&, BattleUnitObject&, float) override { return nullptr; }
};

} // namespace HotFix_Common

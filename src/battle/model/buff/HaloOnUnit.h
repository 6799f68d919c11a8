#pragma once
// A halo on one unit it reaches: counts the halo's statuses up on the unit
// while it holds and holds the unit's share of a view. Owned by the halo.

#include <vector>

namespace HotFix_Common {

class BattleUnitObject;
class BuffView;
class HitEffect;
class Halo;

class HaloOnUnit {
public:
    // Stores both, then Start.
    HaloOnUnit(Halo& halo, BattleUnitObject& target);
    // Each id-99 effect of the halo's node counts its status up by 1.
    void Start();
    // Each id-99 hit effect of the halo's row counts its status down by 1.
    void Stop();
    // Stop, and the view binding dropped.
    void Remove();
    // Binds the view (replacing an earlier binding).
    void SetView(BuffView* view) noexcept { m_view = view; }
    // The halo node's effect list.
    [[nodiscard]] const std::vector<HitEffect>& GetEffects() const;

    [[nodiscard]] Halo& halo() const noexcept { return m_halo; }
    [[nodiscard]] BuffView* View() const noexcept { return m_view; }
    [[nodiscard]] BattleUnitObject& Target() const noexcept { return m_target; }

private:
    Halo& m_halo;
    BuffView* m_view = nullptr;
    BattleUnitObject& m_target;
};

} // namespace HotFix_Common

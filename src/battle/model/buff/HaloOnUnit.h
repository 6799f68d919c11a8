#pragma once
// A halo on one unit it reaches: counts the halo's statuses up on the unit
// while it holds and holds the unit's share of a view. Owned by the unit it
// reaches (BattleUnitObject::m_listHalo); it keeps its halo alive, so a
// record never outlives what it points at. A removed record may be bound to
// another halo of the same unit (Rebind) rather than made anew, as units
// leave and re-enter halos on every move.

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace HotFix_Common {

class BattleUnitObject;
class BuffView;
class HitEffect;
class Halo;

class HaloOnUnit {
public:
    // Stores both, then Start.
    HaloOnUnit(std::shared_ptr<Halo> halo, BattleUnitObject& target);
    HaloOnUnit(const HaloOnUnit&) = delete;
    HaloOnUnit& operator=(const HaloOnUnit&) = delete;
    // Records come from and go back to a pool of their size.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    // Each id-99 effect of the halo's node counts its status up by 1.
    void Start();
    // Each id-99 hit effect of the halo's row counts its status down by 1.
    void Stop();
    // Stop, then this holder's reference on its view dropped.
    void Remove();
    // After Remove: the halo let go, so a spare record keeps nothing alive.
    void Release() noexcept { m_halo.reset(); }
    // A released record holds `halo`, then Start, as a new record would.
    void Rebind(std::shared_ptr<Halo> halo);
    // Binds the view and counts this holder on it once; an earlier, other
    // view loses this holder's reference, so it is not kept alive by a
    // binding that no longer exists.
    void SetView(BuffView* view);
    // The halo node's effect list.
    [[nodiscard]] std::span<const HitEffect> GetEffects() const;

    [[nodiscard]] Halo& halo() const noexcept { return *m_halo; }
    [[nodiscard]] BuffView* View() const noexcept { return m_view; }
    [[nodiscard]] BattleUnitObject& Target() const noexcept { return m_target; }

private:
    std::shared_ptr<Halo> m_halo;
    BuffView* m_view = nullptr;
    BattleUnitObject& m_target;
};

} // namespace HotFix_Common

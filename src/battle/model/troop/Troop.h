#pragma once
// sim-float: view scales, table values read as floats, joystick hundredths in single precision, result scores, developer colour
// One team of a battle: its players in the order added, cached lists of
// friendly and hostile teams and players (built on first request and kept for
// the battle), and its kill, death and tower totals. Owned by the team
// manager; owns its players. Main thread.

#include "battle/detail/BlockPool.h"
#include "battle/view/RenderFraction.h"

#include "lockstep/Fix64.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace HotFix_Common {

class CardLevel;
class CardLevelEffect;
class Player;
class UnitArsenalTower;
class UnitCreateParams;

class Troop {
public:
    explicit Troop(std::int32_t troopId);
    ~Troop();
    Troop(const Troop&) = delete;
    Troop& operator=(const Troop&) = delete;

    // Takes ownership; the player's team becomes this one, and a local player
    // becomes the team manager's local player.
    Player* addPlayer(std::unique_ptr<Player> player);
    // Takes a player out again (a battle set-up undone); its units leave the
    // weight list and the fog of war. None when it is no player of this team.
    std::unique_ptr<Player> removePlayer(Player& player);

    // The players' operations of the same names, in player order.
    void updateLogic(LockStep::Fix64 dt);
    void LogicOnEnd(LockStep::Fix64 dt);
    void updateRenderPosition(RenderFraction interpolation);
    void recordLastPos();

    // The first player's arsenal tower that answers (Player::AcceptCard).
    UnitArsenalTower* AcceptCard(Player* maker, const UnitCreateParams& ucp,
                                 std::shared_ptr<const CardLevelEffect> effect,
                                 std::shared_ptr<const CardLevel> cardLevel, bool accept);
    // False as soon as a player has no hero or a living one; true otherwise
    // (a team without players too).
    [[nodiscard]] bool IsDie() const;
    // No unit of any player is alive.
    [[nodiscard]] bool IsUnitAllDie() const;
    [[nodiscard]] bool CheckAllPlayerInitedSuccessed() const;
    // The sum of the players' scores in player order, in single precision.
    [[nodiscard]] float TotalScore() const;

    // Counters: the team's and the battle's.
    void AddKillTimes();
    void AddDieTimes();
    void AddKillunitEnergy(std::int32_t energy);
    void AddDestroyTowerTimes();

    [[nodiscard]] const std::vector<std::unique_ptr<Player>>& listPlayer() const noexcept { return m_listPlayer; }
    [[nodiscard]] std::int32_t troopId() const noexcept { return m_troopId; }
    [[nodiscard]] bool HasLocal() const noexcept { return m_bHasLocal; }
    [[nodiscard]] bool IsTreasure() const noexcept { return m_bTreasure; }

    std::vector<std::unique_ptr<Player>> m_listPlayer;
    std::int32_t m_troopId;
    bool m_bHasLocal = false;
    bool m_bTreasure;
    std::int32_t m_nTotalKillTimes = 0;
    std::int32_t m_nTotalDieTimes = 0;
    std::int32_t m_nTotalKillUnitEnergy = 0;
    std::int32_t m_nTotalDestroyTowerTimes = 0;
    // The friendly-team list: this team alone, made with it so that no frame
    // makes it.
    std::vector<Troop*> FriendTroops;
    // Caches of the team manager, built on first request.
    std::optional<std::vector<Troop*>> EnemyTroops;
    // Recycled blocks: the first request for a team may come mid-battle.
    std::optional<detail::PoolList<Player*>> EnemyPlayersHaveTreasure;
    std::optional<detail::PoolList<Player*>> EnemyPlayersNoTreasure;
};

} // namespace HotFix_Common

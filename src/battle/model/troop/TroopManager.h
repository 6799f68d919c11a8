#pragma once
// Every team of the running battle and the world step of one logic frame: it
// hands each player its operation of the frame record, advances every team,
// the halos and the two separation passes, and closes the frame. It keeps the
// weight list on which separation works, the team and player caches, the
// battle's counters, and answers the target queries every unit runs. One
// instance, made by the battle globals and cleared at every battle start.
//
// Target queries walk teams, players and units in list order, so ties go to
// the first met on every client. List queries fill a caller-owned buffer
// (cleared first; its capacity is reused, so steady state allocates nothing);
// single answers come back by value. A nested query can therefore never
// invalidate a caller's list.
//
// Index (the operations live in three sources):
//   TroopManager.cpp         the world step, teams and players, halos,
//                            counters, weight list
//   TroopManagerQueries.cpp  target queries
//   TroopManagerIndex.cpp    the unit grid: its upkeep, the indexed vision
//                            query and the indexed separation pass
//
// Main thread only.

#include "battle/detail/BlockPool.h"
#include "battle/model/skill/TargetObject.h"
#include "battle/model/skill/TargetType.h"
#include "battle/model/troop/TargetFilter.h"
#include "battle/model/troop/UnitGrid.h"
#include "battle/view/RenderFraction.h"

#include "lockstep/CardType.h"
#include "lockstep/Fix64.h"
#include "lockstep/FixVector3.h"
#include "lockstep/PolarAngleMemo.h"
#include "packet/Fwd.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace HotFix_Common {

class BattleUnitObject;
class Halo;
class HaloManager;
class Player;
class Troop;
class TroopViewBinder;

class TroopManager {
public:
    static constexpr std::int32_t TreasureTroopId = 0;

    TroopManager();
    ~TroopManager();
    TroopManager(const TroopManager&) = delete;
    TroopManager& operator=(const TroopManager&) = delete;

    // ---- The world step ----------------------------------------------------
    // Hands each player of start data the first operation of `packet` with its
    // id (none without a record; others get none), then, guarded: every team,
    // the halos, the two separation passes and each team's end of frame. An
    // error in the guarded part ends it for this frame and goes to the error
    // log, once per battle for each message (LogOnce); the frame goes on. An
    // operation for a player outside the start data is one warning per id.
    void updateLogic(LockStep::Fix64 dt, const Packet::SingleFramePacket* packet);
    void recordLastPos();
    void updateRenderPosition(RenderFraction interpolation);

    // ---- Teams and players -------------------------------------------------
    // Empties teams, caches, weight list and counters; a new halo manager.
    // The fog-of-war link stays.
    void Clear();
    // Empties the team list only (when a battle scene closes).
    void ClearTroopList();
    Troop* addTroop(std::unique_ptr<Troop> troop);
    [[nodiscard]] Troop* getTroop(std::int32_t troopId) const;
    [[nodiscard]] Troop* GetTreasureTroop() const noexcept { return m_treasureTroop; }
    [[nodiscard]] Troop* GetLocalTroop() const;
    [[nodiscard]] const std::vector<Troop*>& listTroops() const noexcept { return m_listTroopPtrs; }
    // The first team that is neither the given one nor the treasure team.
    [[nodiscard]] Troop* GetEnemyTroop(const Troop& troop) const;
    [[nodiscard]] Troop* GetEnemyTroop(const Player& player) const;
    // Cached: every other team (treasure team included) / only this team.
    const std::vector<Troop*>& getEnemyTroop(Troop& troop);
    const std::vector<Troop*>& getFriendTroop(Troop& troop);
    // Cached: the players of every other team, with or without the treasure team's.
    const detail::PoolList<Player*>& getEnemyPlayer(Troop& troop, bool hasTreasureTroop);
    [[nodiscard]] const std::vector<std::unique_ptr<Player>>& getFriendPlayer(const Troop& troop) const;
    // Every player in team order (cached until ClearCache).
    const std::vector<Player*>& getAllPlayer();
    void ClearCache();
    [[nodiscard]] Player* getPlayer(std::int32_t playerId) const;
    // The first player with an id above 0 whose computer-player flag is `aiOpen`.
    [[nodiscard]] Player* getAIPlayer(bool aiOpen) const;
    void OnMapInited();
    [[nodiscard]] bool CheckAllPlayerInitedSuccessed() const;
    [[nodiscard]] bool IsGameEnd() const;
    void ShowCurrentStatus() const;
    void UpdatePlayerHeroSkin();
    // Binds the status panels (see TroopViewBinder) for the watched player.
    void InitView(TroopViewBinder& binder);

    // ---- Halos -------------------------------------------------------------
    // Appends a halo to the halo manager's list.
    void addHalo(std::shared_ptr<Halo> halo);
    // The first halo of the list that is `halo` or has its buff id is
    // flagged for the next halo pass and taken off every unit.
    void HaloNeedUpdate(const Halo& halo);
    // Every live halo re-examines the unit.
    void ResetUnitHalo(BattleUnitObject& unit);

    // ---- Counters (the battle's alone) -------------------------------------
    void AddKillTimes();
    void AddDieTimes();
    void AddKillunitEnergy(std::int32_t energy);
    void AddDestroyTowerTimes();

    // ---- Weight list -------------------------------------------------------
    // Ground soldiers, heroes, buildings and crystals; buildings and crystals first.
    void AddUnitToOrderByWeight(BattleUnitObject* unit);
    // Once per unit: before the first settled non-building of lower weight.
    void MoveUnitIndexByWeight(BattleUnitObject* unit);
    void RemoveUnitFromOrderByWeight(BattleUnitObject* unit);
    // A unit removed from its player stays readable until the next Clear.
    void KeepRemovedUnit(std::shared_ptr<BattleUnitObject> unit);

    // ---- Target queries ----------------------------------------------------
    // Node query: attackable units on the node's side that pass its armour
    // and race tests within `attackDistance` of the unit (edge distance); a
    // Self node gives the unit itself. Invisible units are listed.
    void getTargetInSkillRange(BattleUnitObject& unit, const TargetFilter& node, LockStep::Fix64 attackDistance,
                               std::vector<TargetObject>& out);
    // Every node of a skill in order, appended (a unit two nodes reach is
    // listed twice).
    void getTargetInSkillRange(BattleUnitObject& unit, std::span<const TargetFilter> nodes,
                               LockStep::Fix64 attackDistance, std::vector<TargetObject>& out);
    // The nearest of the skill's targets (the earlier on equal distances); an
    // invisible one counts only when the first node does not aim at enemies
    // or the unit has anti-stealth. No target for a skill without nodes.
    [[nodiscard]] TargetObject getNearestTargetInSkillRange(BattleUnitObject& unit, std::span<const TargetFilter> nodes,
                                                            LockStep::Fix64 attackDistance);
    // As the node query relative to `troop`, measured from `position`, minus
    // `excludeList` and, unless `anti_stealth`, invisible units.
    void getTargetsInRange(BattleUnitObject& unit, Troop& troop, LockStep::FixVector3 position, TargetType targetType,
                           LockStep::Fix64 attackDistance, std::int32_t armor, std::int32_t race, bool anti_stealth,
                           std::span<BattleUnitObject* const> excludeList, detail::PoolList<TargetObject>& out);
    // The nearest attackable, visible enemy of `troop` (centre distance).
    [[nodiscard]] TargetObject getNearestTarget(Troop& troop, LockStep::FixVector3 position,
                                                std::span<BattleUnitObject* const> excludeList);
    // The nearest enemy within `vision` (0: the unit's vision distance),
    // filtered by the normal attack's first node when the unit has one.
    [[nodiscard]] TargetObject getNearestTargetInVision(BattleUnitObject& unit, LockStep::Fix64 vision);
    // The nearest enemy strictly inside the rectangle and strictly within
    // vision. The unit must have a normal attack (throws std::runtime_error).
    [[nodiscard]] TargetObject getTargetInRectRange(BattleUnitObject& unit, std::int32_t x1, std::int32_t x2,
                                                    std::int32_t y1, std::int32_t y2);
    // The nearest live building or arsenal tower of any team.
    [[nodiscard]] TargetObject GetNearestBuilding(LockStep::FixVector3 pos);
    // The teams of a node's side: all, friends or enemies; none for others.
    [[nodiscard]] const std::vector<Troop*>* getTargetTroops(BattleUnitObject& unit, const TargetFilter& node);

    // The nearest-target scans skip candidates whose distance bound already
    // rules them out; the answers are those of the plain scan (proven by a
    // seeded test). False runs the plain scan.
    bool m_bPrefilter = true;

    // ---- Spatial index -----------------------------------------------------
    // Inside updateLogic the target queries look only at nearby cells of a
    // unit grid, rebuilt at the start of the frame's world step and kept up
    // to date by every move, join and leave; the first separation pass looks
    // at a snapshot of its units sorted by the grid's cells, taken once per
    // pass (it moves nobody). Between frames the plain scans answer. The
    // answers, ties and order included, are those of the plain scans (proven
    // by a seeded test). False runs the plain scans throughout.
    bool m_bSpatialIndex = true;
    // The hooks of the units and players: a move through SetLogicPosition,
    // joining a player's list, leaving it.
    void OnUnitMoved(BattleUnitObject& unit);
    void OnUnitJoined(BattleUnitObject& unit);
    void OnUnitLeft(BattleUnitObject& unit);
    // Lays the grid over every unit of every player (or follows them into
    // the cells of the last frame's grid, UnitGrid::Follow) and uses it until
    // EndSpatialIndex; updateLogic brackets its world step with them.
    void BeginSpatialIndex();
    void EndSpatialIndex();
    [[nodiscard]] bool SpatialIndexLive() const noexcept { return m_bIndexLive; }
    // While the grid is live: whether it holds every unit of every player,
    // each where it stands (UnitGrid::Holds, HoldsOnly); true when it is not
    // live. Checked at the end of every world step when validation is on.
    [[nodiscard]] bool SpatialIndexHoldsItsUnits() const;
    // The first separation pass: AdjustPositionPrepare of every unit of the
    // weight list in order but buildings and crystals.
    void AdjustPositionPrepareAll();
    // During that pass, while the grid is live: the weight-list places, in
    // ascending order, of the units before `u` in `list` (the weight list)
    // that take part as the earlier unit of a pair whose box test passes and
    // that SeparationBound does not refuse, all found when the pass began;
    // empty when `u` looks for no overlaps in the pass. None when the plain
    // pass must run.
    [[nodiscard]] std::optional<std::span<const std::int32_t>> SeparationCandidates(
        const BattleUnitObject& u, const std::vector<BattleUnitObject*>& list) const;
    // SeparationCandidates of `u` given its weight place at the pass
    // (m_nWeightIndex), here for the pass's call of every unit.
    [[nodiscard]] std::optional<std::span<const std::int32_t>> SeparationCandidatesAt(
        const BattleUnitObject* u, std::int32_t self, const std::vector<BattleUnitObject*>& list) const noexcept
    {
        if (!m_bSeparationIndexed || &list != &m_listUnitsOrderByWeight || list.size() != m_nSeparationListSize)
            return std::nullopt;
        const auto s = static_cast<std::size_t>(static_cast<std::uint32_t>(self)); // below 0: beyond the list
        if (s >= list.size() || list[s] != u)
            return std::nullopt;
        const std::int32_t start = m_listSeparationPairStart[s];
        if ((start & 1) == 0)
            return std::span<const std::int32_t>(); // it looked for no overlaps when the pass began
        const auto first = static_cast<std::size_t>(start >> 1);
        const auto end = static_cast<std::size_t>(m_listSeparationPairStart[s + 1] >> 1);
        return std::span<const std::int32_t>(m_listSeparationPairs.data() + first, end - first);
    }

    // ---- State -------------------------------------------------------------
    Troop* m_treasureTroop = nullptr;
    std::vector<std::unique_ptr<Troop>> m_listTroops;
    std::int32_t m_nTotalKillTimes = 0;
    std::int32_t m_nTotalDieTimes = 0;
    std::int32_t m_nTotalKillUnitEnergy = 0;
    std::int32_t m_nTotalDestroyTowerTimes = 0;
    std::unique_ptr<HaloManager> m_haloManager;
    // The polar angles of unit offsets, for the separation pass and the rim
    // tests (a memo: the queries that fill it change nothing else).
    mutable LockStep::PolarAngleMemo m_polarAngles;
    // The node filters of a unit's release test and of a soldier's
    // start-attack test, one list for the battle so that neither a frame nor
    // a new unit allocates for them (filled and read within one test).
    std::vector<TargetFilter> m_releaseFilters;
    Player* LocalPlayer = nullptr;
    // Ground units taking part in separation, in weight order.
    std::vector<BattleUnitObject*> m_listUnitsOrderByWeight;

private:
    Troop& TeamOf(const BattleUnitObject& unit, const char* query) const;
    const std::vector<Troop*>* TroopsFor(Troop& own, TargetType side);
    void AppendNode(BattleUnitObject& unit, const std::vector<Troop*>& troops, const TargetFilter& node,
                    LockStep::Fix64 attackDistance, std::vector<TargetObject>& out) const;

    // Whether `a` comes before `b` in team, player and unit list order.
    [[nodiscard]] bool ScansBefore(const BattleUnitObject& a, const BattleUnitObject& b) const;
    // The plain scan of getNearestTargetInVision, for `range` already chosen.
    [[nodiscard]] TargetObject NearestInVisionScanned(BattleUnitObject& unit, LockStep::Fix64 range);
    // cx, cz: the column and row of the unit's cell.
    [[nodiscard]] TargetObject NearestInVisionIndexed(BattleUnitObject& unit, LockStep::Fix64 range, std::int32_t cx,
                                                      std::int32_t cz);
    // Also files the unit under its team's place in m_listTroopPtrs.
    void AssignScanRank(BattleUnitObject& unit);
    // The grid lists (bit per list) that can hold units of these teams: each
    // team's own list and the list of the others.
    [[nodiscard]] std::uint64_t GridListsOf(const std::vector<Troop*>& troops) const;
    // GridListsOf the enemy teams of `own`, the unit's team, kept per team while the grid is live.
    [[nodiscard]] std::uint64_t EnemyGridLists(const BattleUnitObject& unit, Troop& own);
    // The grid lists of a node's side `side` of `own`, the unit's team; `troops` its teams.
    [[nodiscard]] std::uint64_t NodeGridLists(const BattleUnitObject& unit, Troop& own, TargetType side,
                                              const std::vector<Troop*>& troops);
    // The node query through the grid, over the lists `lists` of `troops`:
    // the plain scan's entries, sorted into its order.
    void AppendNodeIndexed(BattleUnitObject& unit, const std::vector<Troop*>& troops, std::uint64_t lists,
                           const TargetFilter& node, LockStep::Fix64 attackDistance,
                           std::vector<TargetObject>& out) const;
    [[nodiscard]] TargetObject NearestInSkillRangeIndexed(BattleUnitObject& unit, std::span<const TargetFilter> nodes,
                                                          LockStep::Fix64 attackDistance);

    UnitGrid m_unitGrid;
    bool m_bIndexLive = false;
    std::int64_t m_nScanSequence = 0; // the last list-order number handed out
    // The separation pass's snapshot of the units that take part in a pair,
    // as its earlier unit, its later unit or both: those at indexable places
    // (UnitGrid::Indexable) as bodies in rows across z
    // (m_listSeparationStart[r] is row r's first), each row by x, and the
    // others as entries; and every pair of the pass found from it.
    struct SeparationEntry {
        LockStep::Fix64 x;
        LockStep::Fix64 z;
        LockStep::Fix64 width; // body width
        std::int32_t weight;   // place in the weight list
        CardType type;
        LockStep::Fix64 bound; // UnitWidthUtils::ScaledWidthBound of the width
        bool earlier;          // SeparatesAsEarlier
        bool later;            // looks for overlaps in the pass
    };
    // An indexable entry in 32 bits: raw place and width (each below 2^29 in
    // magnitude, so that sums and differences of two fit), its weight place,
    // kind and SeparationBody flags.
    struct SeparationBody {
        std::int32_t x;
        std::int32_t z;
        std::int32_t width;
        std::int32_t weight;
        CardType type;
        std::uint32_t flags;
    };
    static constexpr std::uint32_t kSeparatesEarlier = 1; // SeparatesAsEarlier
    static constexpr std::uint32_t kSeparatesLater = 2;   // looks for overlaps in the pass
    static constexpr std::uint32_t kWidthBounded = 4;     // a width SeparationBound::RefusesBounded takes
    static constexpr std::uint32_t kWidthScaled = 8;      // the footprint factor scales the width
    static constexpr std::int64_t kSeparationRows = 1024; // rows of the snapshot at most
    void SnapshotSeparation(const std::vector<BattleUnitObject*>& list);
    bool m_bSeparationIndexed = false;     // the snapshot is fresh for this pass
    std::size_t m_nSeparationListSize = 0; // the weight list's length when it was taken
    std::vector<SeparationEntry> m_listSeparationOutside;
    std::vector<SeparationBody> m_listSeparationScratch; // the indexable bodies in weight order
    std::vector<SeparationBody> m_listSeparationBodies;  // and by row, then x
    std::vector<std::int32_t> m_listSeparationStart;     // rows + 1
    std::vector<std::int32_t> m_listSeparationFill;      // next free place per row while filling
    // The pairs: (later << 32) | earlier weight places while they are found,
    // then sorted (the list first serves as the rows' sort keys); the earlier
    // places alone in that order; per weight place twice the number of pairs
    // of the units before it, plus one when its unit is a later unit.
    std::vector<std::uint64_t> m_listSeparationPairKeys;
    std::vector<std::int32_t> m_listSeparationPairs;
    std::vector<std::int32_t> m_listSeparationPairStart; // weight list + 1
    LockStep::Fix64 m_fixWidestUnit;                     // the largest row width of an indexed unit
    std::vector<BattleUnitObject*> m_listIndexScratch;   // every unit, for the grid's rebuild
    std::vector<std::uint64_t> m_listEnemyGridLists;     // per team place: GridListsOf its enemy teams
    std::vector<Troop*> m_listTroopPtrs;                 // m_listTroops in order, for the queries
    std::vector<Player*> m_ListPlayer;                   // getAllPlayer cache
    std::vector<std::shared_ptr<BattleUnitObject>> m_listRemovedUnits;
};

} // namespace HotFix_Common

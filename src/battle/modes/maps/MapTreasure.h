#pragma once
// A map treasure slot: it makes its treasure unit at one position and, after
// the unit was picked, makes a new one once its interval has passed. Lives as
// long as its map; its unit comes and goes. MapTreasureInZone adds the zone
// cell of a zone-based treasure.

#include "lockstep/Fix64.h"
#include "lockstep/FixVector3.h"

#include <cstdint>
#include <memory>

namespace HotFix_Common {

class Player;
class UnitTreasure;

class MapTreasure {
public:
    // No unit yet, next respawn 0, no claimer.
    MapTreasure(std::int32_t unitId, const LockStep::FixVector3& respawnPosition, std::int32_t respawnInterval);
    virtual ~MapTreasure() = default;

    [[nodiscard]] std::int32_t UnitId() const noexcept { return m_nUnitId; }
    [[nodiscard]] const std::shared_ptr<UnitTreasure>& Unit() const noexcept { return m_unit; }
    void Unit(std::shared_ptr<UnitTreasure> unit) noexcept { m_unit = std::move(unit); }
    [[nodiscard]] const LockStep::FixVector3& RespawnPosition() const noexcept { return m_fixV3RespawnPosition; }
    [[nodiscard]] std::int32_t RespawnInterval() const noexcept { return m_nRespawnInterval; }
    [[nodiscard]] LockStep::Fix64 NextRespawn() const noexcept { return m_fixNextRespawn; }
    void NextRespawn(LockStep::Fix64 time) noexcept { m_fixNextRespawn = time; }

    // Order by `distance`, smaller first: negative, zero or positive.
    [[nodiscard]] int CompareTo(const MapTreasure& other) const noexcept;
    [[nodiscard]] static int CompareTo(const MapTreasure& a, const MapTreasure& b) noexcept { return a.CompareTo(b); }

    Player* OrderPlayer = nullptr; // the computer player that claimed it; cleared when a new unit is made
    LockStep::Fix64 distance;      // scratch: a computer player's distance when it sorts treasures

protected:
    std::int32_t m_nUnitId;
    std::shared_ptr<UnitTreasure> m_unit; // none before the first spawn
    LockStep::FixVector3 m_fixV3RespawnPosition;
    std::int32_t m_nRespawnInterval;  // s between a pick and the next unit
    LockStep::Fix64 m_fixNextRespawn; // s of logic time after which a new unit may be made
};

class MapTreasureInZone : public MapTreasure {
public:
    MapTreasureInZone(std::int32_t unitId, const LockStep::FixVector3& respawnPosition, std::int32_t respawnInterval,
                      std::int32_t row, std::int32_t col)
        : MapTreasure(unitId, respawnPosition, respawnInterval), m_nCol(col), m_nRow(row)
    {}

    [[nodiscard]] std::int32_t Col() const noexcept { return m_nCol; }
    [[nodiscard]] std::int32_t Row() const noexcept { return m_nRow; }

private:
    std::int32_t m_nCol;
    std::int32_t m_nRow;
};

} // namespace HotFix_Common

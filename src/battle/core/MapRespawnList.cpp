/*
 * Builds one timed wave, with its units and bosses, from a round packet or a positional JSON wave.
 * In both cases `t` is the due time of the wave before, so waves are chained by passing each one's
 * `time` to the next. Bosses are made in place by the matching MapRespawnBoss constructor; those
 * from JSON draw random numbers, so the order in which waves are built decides their decks.
 */
#include "battle/core/MapRespawnList.h"

#include "battle/detail/TableCellError.h"
#include "battle/detail/TableCells.h"

#include "NetPacket.pb.h"
#include "packet/PacketChecks.h"

#include <nlohmann/json.hpp>

namespace HotFix_Common {

using detail::TableCellError;
using detail::TableCells;

// `time` is declared before `incTime` and so is initialised first; it must read the packet, not
// `incTime`.
MapRespawnList::MapRespawnList(const Packet::TDRoundPacket& packet, LockStep::Fix64 t)
    : time(t + LockStep::Fix64(packet.time())), incTime(LockStep::Fix64(packet.time()))
{
    for (const Packet::RoundUnit& unit : Packet::roundUnits(packet))
        List.emplace_back(unit.unitId, unit.level);
    for (const Packet::TDBossPacket& boss : packet.bosses())
        Bosses.emplace_back(boss);
}

MapRespawnList::MapRespawnList(const nlohmann::json& wave, LockStep::Fix64 t)
{
    const auto at = [&](std::int32_t column, const char* what) -> const nlohmann::json& {
        try {
            return TableCells::at(wave, static_cast<std::size_t>(column), what);
        } catch (TableCellError& e) {
            e.setColumn(column);
            throw;
        }
    };
    if (!wave.is_array())
        throw TableCellError("wave must be an array, got " + TableCells::kindName(wave));
    try {
        incTime = LockStep::Fix64(TableCells::integerOrText(at(1, "wave"), "wave gap"));
    } catch (TableCellError& e) {
        e.setColumn(1);
        throw;
    }
    // With t = 30 and a gap of 15 the wave is due at 45.
    time = t + incTime;
    try {
        const nlohmann::json units = TableCells::parseArray(at(2, "wave"), "wave units");
        for (const nlohmann::json& pair : units) {
            const nlohmann::json entry = TableCells::parseArray(pair, "wave unit");
            List.emplace_back(TableCells::integerOrText(TableCells::at(entry, 0, "wave unit"), "unit id"),
                              TableCells::integerOrText(TableCells::at(entry, 1, "wave unit"), "level"));
        }
    } catch (TableCellError& e) {
        e.setColumn(2);
        throw;
    }
    // The lambda keeps the column 3 mark to the parsing of the list itself. Errors thrown by a
    // boss row in the loop below pass through with the column of that row.
    const nlohmann::json bosses = [&] {
        try {
            return TableCells::parseArray(at(3, "wave"), "wave bosses");
        } catch (TableCellError& e) {
            e.setColumn(3);
            throw;
        }
    }();
    for (const nlohmann::json& boss : bosses)
        Bosses.emplace_back(boss);
}

} // namespace HotFix_Common

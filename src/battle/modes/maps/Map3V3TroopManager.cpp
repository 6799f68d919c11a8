/*
 * Turns the JSON wave table into a queue of timed unit waves and rotates that queue as waves are
 * spent. InitAsync hands each row to ReadWave together with the due time of the row before, so due
 * times build up from zero. Rows gather in a local list and join the shared static one only after
 * the whole text has parsed. Current shows the front wave and Next moves it to the back with a
 * later time.
 */
#include "battle/modes/maps/Map3V3TroopManager.h"

#include "battle/detail/TableCellError.h"
#include "battle/detail/TableCells.h"
#include "battle/model/card/CardLevelEffect.h"

#include "services/assets/SimpleLoader.h"
#include "services/util/EngineTools.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <memory>

namespace HotFix_Common {

using detail::TableCellError;
using detail::TableCells;

namespace {

// One row due at t + its gap; throws TableCellError naming the field.
MapRespawnList ReadWave(const nlohmann::json& row, LockStep::Fix64 t)
{
    if (!row.is_array())
        throw TableCellError("wave must be an array, got " + TableCells::kindName(row));
    MapRespawnList wave;
    try {
        // Column 0 is not read. Gaps of 5, 10 and 5 give waves due at 5, 15 and 20.
        wave.incTime = LockStep::Fix64(TableCells::integerOrText(TableCells::at(row, 1, "wave"), "wave gap"));
    } catch (TableCellError& e) {
        // The column is filled in here and the row number in InitAsync, so the final message can
        // name both.
        e.setColumn(1);
        throw;
    }
    // With a negative gap a wave would be due before the one ahead of it, and the front would no
    // longer be the earliest.
    if (wave.incTime < LockStep::Fix64::Zero) {
        TableCellError e("wave gap must not be negative");
        e.setColumn(1);
        throw e;
    }
    wave.time = t + wave.incTime;
    try {
        for (const nlohmann::json& pair : TableCells::parseArray(TableCells::at(row, 2, "wave"), "wave units")) {
            const nlohmann::json entry = TableCells::parseArray(pair, "wave unit");
            wave.List.emplace_back(TableCells::integerOrText(TableCells::at(entry, 0, "wave unit"), "unit id"),
                                   TableCells::integerOrText(TableCells::at(entry, 1, "wave unit"), "level"));
        }
    } catch (TableCellError& e) {
        e.setColumn(2);
        throw;
    }
    // A row of three cells is valid and simply gets no level effect.
    if (row.size() > 3) {
        try {
            wave.Effect = std::make_shared<CardLevelEffect>(TableCells::text(row[3]));
        } catch (TableCellError& e) {
            e.setColumn(3);
            throw;
        }
    }
    return wave;
}

} // namespace

Map3V3TroopManager& Map3V3TroopManager::Instance()
{
    static std::atomic<Map3V3TroopManager*> instance{nullptr};
    static std::mutex lock;
    // The acquire load pairs with the release store below, so a thread that sees the pointer also
    // sees the finished object. The second test under the lock keeps two threads from each making
    // one.
    Map3V3TroopManager* made = instance.load(std::memory_order_acquire);
    if (!made) {
        const std::lock_guard<std::mutex> guard(lock);
        made = instance.load(std::memory_order_relaxed);
        if (!made) {
            made = new Map3V3TroopManager(); // lives for the run
            instance.store(made, std::memory_order_release);
        }
    }
    return *made;
}

std::optional<std::string> Map3V3TroopManager::Init()
{
    m_listTroop.clear();
    const std::optional<std::string> text = SimpleLoader::LoadText(kTablePath, false);
    if (!text) {
        const std::string error = std::string("wave table \"") + kTablePath + "\" not found";
        EngineTools::LogError("Map3V3TroopManager: " + error);
        return error;
    }
    return InitAsync(*text);
}

std::optional<std::string> Map3V3TroopManager::InitAsync(std::string_view text)
{
    std::vector<MapRespawnList> rows;
    std::int32_t at = 0;
    try {
        const nlohmann::json table = TableCells::parseArrayText(text, "wave table");
        LockStep::Fix64 t = LockStep::Fix64::Zero;
        for (const nlohmann::json& row : table) {
            rows.push_back(ReadWave(row, t));
            t = rows.back().time;
            ++at;
        }
    } catch (const TableCellError& e) {
        const std::string error = std::string("wave table \"") + kTablePath + "\": row " + std::to_string(at) +
            (e.column() ? ", column " + std::to_string(*e.column()) : std::string()) + ": " + e.detail();
        EngineTools::LogError("Map3V3TroopManager: " + error);
        return error;
    }
    // This appends, and the times of each text start from zero, which is why Init empties the list
    // first.
    for (MapRespawnList& row : rows)
        m_listTroop.push_back(std::move(row));
    m_bInited = true;
    return std::nullopt;
}

const MapRespawnList* Map3V3TroopManager::Current() const
{
    return m_listTroop.empty() ? nullptr : &m_listTroop.front();
}

void Map3V3TroopManager::Next()
{
    if (m_listTroop.empty())
        return;
    MapRespawnList first = std::move(m_listTroop.front());
    m_listTroop.erase(m_listTroop.begin());
    // With waves due at 5, 15 and 20, the first (gap 5) comes back at 25. A lone wave leaves the
    // list empty here, so it counts from its own time: 5 becomes 10. A pointer taken from
    // Current() earlier no longer refers to the spent wave.
    first.time = (m_listTroop.empty() ? first.time : m_listTroop.back().time) + first.incTime;
    m_listTroop.push_back(std::move(first));
}

} // namespace HotFix_Common

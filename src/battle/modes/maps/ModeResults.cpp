// sim-float: the players' and teams' scores are floats of the score rules
#include "battle/modes/maps/ModeResults.h"

#include "battle/core/GameData.h"
#include "battle/model/player/Player.h"
#include "battle/model/player/PlayerCrystal.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/UnitHero.h"

#include "NetPacket.pb.h"

#include <cmath>
#include <limits>

namespace HotFix_Common::ModeResults {

namespace {

// Converts through three types on purpose. The product is formed in double, range-checked, then
// rounded to float before the cast truncates it.
std::int32_t Times10(float score)
{
    const double v = static_cast<double>(score) * 10.0;
    // Casting a NaN, an infinity or an out-of-range value to int32 is undefined behaviour, so
    // those cases all leave through the smallest int first.
    if (!std::isfinite(v) || v <= static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
        v >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::min();
    // The step through float changes results: a score of 0.7f is slightly below 0.7, its product
    // is 6.99999988, and the nearest float is 7. Truncating the double directly would give 6.
    return static_cast<std::int32_t>(static_cast<float>(v));
}

LockStep::Fix64 HeroHp(const Player& p) { return p.m_hero ? p.m_hero->m_fixHp : LockStep::Fix64::Zero; }

// A row per player of every team but the treasure team, made by `row(p,
// troop)`, with each team's best player marked; the crystal players have
// none unless `withCrystals`.
template <class MakeRow>
std::vector<MapObject::PlayerScorePacket> TeamRows(bool withCrystals, const MakeRow& row)
{
    std::vector<MapObject::PlayerScorePacket> rows;
    for (const Troop* troop : GameData::g_troopManager->listTroops()) {
        if (troop->m_troopId == TroopManager::TreasureTroopId)
            continue;
        // Rows of all teams share one vector, so this offset ties players[k] to rows[first + k].
        // If the first team made 3 rows, the second team's players[0] belongs to rows[3].
        const std::size_t first = rows.size();
        std::vector<const Player*> players;
        for (const auto& p : troop->m_listPlayer) {
            if (!withCrystals && p->m_nPlayerId == PlayerCrystal::ID)
                continue;
            // Both vectors must grow together; MarkBest relies on their indices matching.
            rows.push_back(row(*p, *troop));
            players.push_back(p.get());
        }
        MarkBest(rows, first, players);
    }
    return rows;
}

} // namespace

MapObject::PlayerScorePacket Row(const Player& p, const Troop& troop, std::int32_t win, std::int32_t towers,
                                 std::int32_t rounds)
{
    MapObject::PlayerScorePacket entry;
    entry.set_playerid(p.m_nPlayerId);
    entry.set_win(win);
    entry.set_killtimes(p.m_nKillTimes);
    entry.set_dietimes(p.m_nDieTimes);
    entry.set_destroytowertimes(towers);
    entry.set_race(static_cast<std::int32_t>(p.m_raceType));
    entry.set_score(Times10(p.Score()));
    entry.set_troopscore(Times10(troop.TotalScore()));
    entry.set_killunitenergy(p.m_nKillUnitEnergyTotal);
    entry.set_killunitamount(p.m_nKillUnitAmount);
    entry.set_tdrounds(rounds);
    entry.set_nickname(p.m_name);
    entry.set_avatar(p.m_avatar);
    entry.set_frame(p.m_frame);
    // Stays 0 unless MarkBest later picks this row.
    entry.set_mvp(0);
    return entry;
}

void MarkBest(std::vector<MapObject::PlayerScorePacket>& rows, std::size_t first,
              const std::vector<const Player*>& players)
{
    if (players.empty())
        return;
    std::size_t best = 0;
    for (std::size_t k = 1; k < players.size(); ++k) {
        // Compares the packet scores, already multiplied by ten and truncated. Scores of 12.34 and
        // 12.31 both read 123, so they tie and hero hit points decide. A player without a hero
        // counts as zero there.
        const auto score = rows[first + k].score();
        const auto bestScore = rows[first + best].score();
        if (score > bestScore || (score == bestScore && HeroHp(*players[k]) > HeroHp(*players[best])))
            best = k;
    }
    rows[first + best].set_mvp(1);
}

std::int32_t DeadHeroes(std::int32_t troopId)
{
    // A missing team yields 0, the same as a team with no dead heroes.
    const Troop* troop = GameData::g_troopManager->getTroop(troopId);
    if (!troop)
        return 0;
    std::int32_t dead = 0;
    for (const auto& p : troop->m_listPlayer)
        if (!p->m_hero || p->m_hero->bKilled())
            ++dead;
    return dead;
}

std::vector<MapObject::PlayerScorePacket> CrystalResult(
    const std::function<std::int32_t(const Player&, const Troop&)>& win, std::int32_t rounds)
{
    return TeamRows(false, [&](const Player& p, const Troop& troop) {
        return Row(p, troop, win(p, troop), p.m_nDestroyTowerTimes, rounds);
    });
}

std::vector<MapObject::PlayerScorePacket> DeadHeroResult()
{
    // The comparison is strict: 1 dead against 2 gives team 2 the win, while 1 against 1 leaves it
    // with team 1.
    const std::int32_t winner = DeadHeroes(2) < DeadHeroes(1) ? 2 : 1;
    return TeamRows(true, [&](const Player& p, const Troop& troop) {
        return Row(p, troop, troop.m_troopId == winner ? 1 : 0, 0, 0);
    });
}

} // namespace HotFix_Common::ModeResults

// The first separation pass through the team manager's snapshot names, for
// every unit that looks for overlaps, exactly the pairs the plain pass tests
// past its box and SeparationBound tests, in the weight list's order: in
// crowds of mixed, equal, zero and negative widths, with units on one spot,
// on the snapshot's row edges, outside the indexed area, of every kind and
// state, and none for a unit that looks for no overlaps; bodies too wide
// either way for the snapshot and a weight list changed during the pass
// leave the rest of the pass to the plain scan.

#include "SkillTestWorld.h"

#include "battle/model/unit/UnitBase.h"
#include "lockstep/SeparationBound.h"

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace SkillTest {
namespace {

Fix64 BodyWidth(const BattleUnitObject& u) { return u.m_unitBase ? u.m_unitBase->m_unitBodyWidth : Fix64::Zero; }

// The plain pass's pairs of `u`: every unit before it in the list that
// separates as the earlier unit, past AdjustPositionPair's box test and not
// refused by SeparationBound.
std::vector<std::int32_t> PlainPairs(const BattleUnitObject& u, const std::vector<BattleUnitObject*>& list)
{
    std::vector<std::int32_t> pairs;
    for (std::size_t j = 0; j < list.size() && list[j] != &u; ++j) {
        const BattleUnitObject& other = *list[j];
        if (!other.SeparatesAsEarlier())
            continue;
        const Fix64 w = BodyWidth(other) + BodyWidth(u);
        const FixVector3& p = u.m_fixv3LogicPosition;
        const FixVector3& q = other.m_fixv3LogicPosition;
        if (Fix64::Abs(q.x - p.x) > w || Fix64::Abs(q.z - p.z) > w)
            continue;
        if (LockStep::SeparationBound::Refuses(p.x - q.x, p.z - q.z, BodyWidth(other), other.m_type, BodyWidth(u),
                                               u.m_type))
            continue;
        pairs.push_back(static_cast<std::int32_t>(j));
    }
    return pairs;
}

// Records, when it looks for overlaps, the team manager's pairs and the plain
// pass's; `onPrepare` runs before its own pass.
class Recorder : public UnitSoldier {
public:
    void AdjustPositionPrepare(const std::vector<BattleUnitObject*>& list) override
    {
        const auto pairs = GameData::g_troopManager->SeparationCandidates(*this, list);
        indexed.reset();
        if (pairs)
            indexed.emplace(pairs->begin(), pairs->end());
        asked = SeparatesAsLater();
        if (asked)
            plain = PlainPairs(*this, list);
        if (onPrepare)
            onPrepare();
        UnitSoldier::AdjustPositionPrepare(list);
    }
    bool asked = false;
    std::optional<std::vector<std::int32_t>> indexed;
    std::vector<std::int32_t> plain;
    std::function<void()> onPrepare;
};

struct Lcg {
    std::uint64_t state;
    std::int32_t below(std::int32_t n)
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::int32_t>((state >> 33) % static_cast<std::uint64_t>(n));
    }
};

// OneTooWide, OneTooNarrow: one body at the snapshot's width limit (2^29 raw)
// either way, the plain pass's; OneJustNarrowEnough: one a raw step inside it.
enum class Widths { Mixed, Equal, WithZeroAndNegative, OneTooWide, OneTooNarrow, OneJustNarrowEnough };

struct Crowd {
    const char* name;
    std::uint64_t seed;
    Widths widths;
    bool outside;          // some units far outside the indexed area
    bool kinds;            // heroes, buildings, walkers, the dead and the held
    std::int32_t changeAt; // the recorder that grows the weight list in its pass, or -1
};

void PrintTo(const Crowd& crowd, std::ostream* os) { *os << crowd.name; }

class SeparationPass : public ::testing::TestWithParam<Crowd> {};

TEST_P(SeparationPass, NamesThePlainPassesPairsInItsOrder)
{
    const Crowd& crowd = GetParam();
    World world;
    TroopManager& tm = *GameData::g_troopManager;
    Lcg lcg{crowd.seed};
    std::vector<Recorder*> units;
    // 160 units on 7 x 7: the lowest at z = -3 exactly, so the snapshot's
    // rows start there and every 0.5 from it is a row edge for some widths.
    for (std::int32_t i = 0; i < 160; ++i) {
        UnitSetup s = NamedUnit("u" + std::to_string(i));
        switch (crowd.widths) {
        case Widths::Mixed:
            s.bodyWidth = Fix64::FromRaw(1228 + lcg.below(1640)); // 0.3 to 0.7
            break;
        case Widths::Equal:
            s.bodyWidth = Fix64::ZeroPointFive;
            break;
        case Widths::WithZeroAndNegative:
            s.bodyWidth = i % 7 == 0 ? Fix64::Zero : i % 11 == 0 ? Fix64::FromRaw(-400) : Fix64::FromRaw(2048);
            break;
        case Widths::OneTooWide:
            s.bodyWidth = i == 40 ? Fix64::FromRaw(std::int64_t{1} << 29) : Fix64::ZeroPointFive;
            break;
        case Widths::OneTooNarrow:
            s.bodyWidth = i == 40 ? Fix64::FromRaw(-(std::int64_t{1} << 29)) : Fix64::ZeroPointFive;
            break;
        case Widths::OneJustNarrowEnough:
            s.bodyWidth = i == 40 ? Fix64::FromRaw((std::int64_t{1} << 29) - 1)
                : i == 41         ? Fix64::FromRaw(1 - (std::int64_t{1} << 29))
                                  : Fix64::ZeroPointFive;
            break;
        }
        if (crowd.kinds && i % 13 == 5)
            s.type = CardType::Hero;
        if (crowd.kinds && i % 17 == 3)
            s.type = CardType::Building;
        FixVector3 at(Fix64::FromRaw(-3 * 4096 + lcg.below(7 * 4096)), Fix64::Zero,
                      Fix64::FromRaw(-3 * 4096 + lcg.below(7 * 4096)));
        const std::int32_t place = lcg.below(10);
        if (i == 0)
            at.z = Fix64(-3);
        else if (place == 0) // on a row edge, or a raw step either side
            at.z = Fix64::FromRaw(-3 * 4096 + 2048 * lcg.below(14) + lcg.below(3) - 1);
        else if (place == 1 && !units.empty()) // on another's spot, or its x
            at = lcg.below(2) == 0 ? units.back()->m_fixv3LogicPosition
                                   : FixVector3(units.back()->m_fixv3LogicPosition.x, Fix64::Zero, at.z);
        if (crowd.outside && i % 20 == 7) // far away: beside each other, or alone
            at = FixVector3(Fix64(50000) + Fix64::FromRaw(i % 40 == 7 ? 0 : 1000), Fix64::Zero, Fix64(i % 3));
        Recorder& u = world.unit<Recorder>(i % 2 == 0 ? world.team1() : world.team2(), at, s);
        u.m_nDelayInBattle = 0;
        u.m_nDelayToAttack = 0;
        if (crowd.kinds && i % 19 == 4)
            u.m_fixCurrentMoveSpeed = Fix64::One; // walking: neither earlier nor later
        if (crowd.kinds && i % 23 == 6)
            u.m_bKilled = true;
        if (crowd.kinds && i % 29 == 8)
            u.m_movable = false; // held: stands as an earlier unit only if it stands firm
        units.push_back(&u);
    }
    std::vector<BattleUnitObject*>& list = tm.m_listUnitsOrderByWeight;
    ASSERT_GE(list.size(), 150U);
    if (crowd.changeAt >= 0)
        // A building: the pass does not visit it again at the end.
        units[static_cast<std::size_t>(crowd.changeAt)]->onPrepare = [&list, &units] { list.push_back(units[3]); };

    tm.BeginSpatialIndex();
    tm.AdjustPositionPrepareAll();
    tm.EndSpatialIndex();
    if (crowd.changeAt >= 0)
        list.pop_back();

    const bool tooWide = crowd.widths == Widths::OneTooWide || crowd.widths == Widths::OneTooNarrow;
    std::size_t asked = 0;
    std::size_t indexed = 0;
    std::size_t pairs = 0;
    bool changed = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto* u = dynamic_cast<const Recorder*>(list[i]);
        ASSERT_NE(u, nullptr);
        // After the unit that changed the list, the rest take the plain scan.
        const bool plainPass = tooWide || changed;
        if (crowd.changeAt >= 0 && u == units[static_cast<std::size_t>(crowd.changeAt)])
            changed = true;
        if (!u->asked) {
            // Looking for no overlaps, it has none in the snapshot.
            if (!plainPass && u->m_type != CardType::Building) {
                EXPECT_EQ(u->indexed, std::optional<std::vector<std::int32_t>>(std::vector<std::int32_t>{}))
                    << u->m_strUniqueId;
            }
            continue;
        }
        ++asked;
        pairs += u->plain.size();
        if (plainPass) {
            EXPECT_FALSE(u->indexed.has_value()) << u->m_strUniqueId;
            continue;
        }
        ASSERT_TRUE(u->indexed.has_value()) << u->m_strUniqueId;
        ++indexed;
        EXPECT_EQ(*u->indexed, u->plain) << u->m_strUniqueId;
    }
    EXPECT_GT(asked, 100U);
    EXPECT_GT(pairs, 50U) << "the crowd overlaps";
    if (!tooWide) {
        EXPECT_GT(indexed, crowd.changeAt >= 0 ? 5U : 100U);
    }
}

INSTANTIATE_TEST_SUITE_P(Crowds, SeparationPass,
                         ::testing::Values(Crowd{"mixed", 1, Widths::Mixed, false, false, -1},
                                           Crowd{"mixedKinds", 2, Widths::Mixed, true, true, -1},
                                           Crowd{"equal", 3, Widths::Equal, true, false, -1},
                                           Crowd{"zeroAndNegative", 4, Widths::WithZeroAndNegative, true, true, -1},
                                           Crowd{"oneTooWide", 5, Widths::OneTooWide, false, false, -1},
                                           Crowd{"oneTooNarrow", 7, Widths::OneTooNarrow, false, true, -1},
                                           Crowd{"oneJustNarrowEnough", 8, Widths::OneJustNarrowEnough, true, true, -1},
                                           Crowd{"listChanged", 6, Widths::Mixed, true, true, 30}),
                         [](const ::testing::TestParamInfo<Crowd>& info) { return std::string(info.param.name); });

} // namespace
} // namespace SkillTest

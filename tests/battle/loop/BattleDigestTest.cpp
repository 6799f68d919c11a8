// The one digest of a battle: FNV-1a (64-bit) over fields written
// little-endian, each part seeing its own state and no other, teams and
// players in id order whatever order they joined in.

#include "ModelScenario.h"

#include "battle/loop/BattleDigest.h"
#include "battle/loop/BattleSession.h"
#include "battle/model/bullet/BulletObject.h"
#include "lockstep/SRandom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace HotFix_Common;
using LockStep::Fix64;

// FNV-1a as its definition gives it, byte by byte.
struct Fnv {
    std::uint64_t value = 14695981039346656037ULL;
    // Feeds the lowest `count` bytes of v, least significant first: 0x01020304 with count 4 goes
    // in as 04, 03, 02, 01. The XOR comes before the multiplication, as the 1a variant requires,
    // and the unsigned product wraps modulo 2^64 by design.
    void bytes(std::uint64_t v, int count)
    {
        for (int i = 0; i < count; ++i) {
            value ^= (v >> (8 * i)) & 0xFF;
            value *= 1099511628211ULL;
        }
    }
};

class BattleDigestTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ModelScenario::LoadScenarioTables()); }
    // The battle lives in globals, so it is reset here to keep one test's teams and bullets out of
    // the next.
    void TearDown() override { ResetBattle(Packet::ROOM_SINGLE); }

    // Players 2001 and 2002 in teams 1 and 2, their seats in `order`.
    static Packet::GameInitPacket Seats(const std::vector<std::int32_t>& order)
    {
        // Entry i of `order` becomes player 2001 + i in team 1 + i with race 1 + i, so {0, 1}
        // seats 2001 first and then 2002.
        Packet::GameInitPacket start = ModelScenario::ScenarioStart(Packet::ROOM_SINGLE, 5u);
        for (const std::int32_t i : order) {
            Packet::PlayerPacket& p = *start.add_players();
            p.set_playerid(2001 + i);
            p.set_team(1 + i);
            p.set_race(1 + i);
            p.set_energy(10);
            for (const std::int32_t card : {101, 102, 103})
                p.add_cards()->set_cardid(card);
        }
        return start;
    }
};

TEST_F(BattleDigestTest, AnEmptyBattleIsItsFieldsWrittenLittleEndian)
{
    ResetBattle(Packet::ROOM_SINGLE);
    // Nearly all bytes of these values differ, so a field written in the wrong byte order or width
    // changes the digest.
    GameData::g_uGameLogicFrame = 0x01020304;
    GameData::g_fixGameLogicTime = Fix64::FromRaw(0x0A0B0C0D0E0F1011LL);
    GameData::g_bPause = true;
    LockStep::SRandom::randSeed = 0x1122334455667788ULL;
    Fnv expected;
    expected.bytes(0x01020304, 4);
    expected.bytes(0x0A0B0C0D0E0F1011ULL, 8);
    expected.bytes(0, 1); // not ended
    expected.bytes(1, 1); // paused
    expected.bytes(0x1122334455667788ULL, 8);
    // Empty lists still write their zero count. A zero byte leaves the XOR unchanged but is
    // multiplied all the same, so leaving out a count would change the result. The whole empty
    // battle is 39 bytes.
    expected.bytes(0, 4); // no team
    expected.bytes(0, 4); // an empty weight list
    expected.bytes(0, 4); // no bullet
    expected.bytes(0, 4); // no halo
    expected.bytes(0, 1); // no map
    EXPECT_EQ(BattleDigest::Of(), expected.value);
}

TEST_F(BattleDigestTest, EachPartSeesItsOwnStateAndNoOther)
{
    // Each case pairs one change of state with the single flag that should notice it; the pointer
    // to member lets the loop switch that flag without knowing its name.
    const struct {
        const char* name;
        std::function<void()> change;
        bool DigestParts::*part;
    } cases[]{
        {"the logic frame", [] { ++GameData::g_uGameLogicFrame; }, &DigestParts::frame},
        {"the random stream", [] { static_cast<void>(LockStep::SRandom::Range(0, 100)); }, &DigestParts::random},
        {"a player's energy counter", [] { ++GameData::g_troopManager->getPlayer(2002)->m_nTotalAddEnergy; },
         &DigestParts::players},
        {"a deck card", [] { GameData::g_troopManager->getPlayer(2001)->m_listDecks.pop_back(); },
         &DigestParts::players},
        {"a unit's hit points", [] { GameData::g_troopManager->getPlayer(2001)->m_hero->m_fixHp -= Fix64::One; },
         &DigestParts::units},
        {"a unit's status", [] { GameData::g_troopManager->getPlayer(2002)->m_hero->setStatus(Status::Invisible, 1); },
         &DigestParts::units},
        {"a bullet in flight", [] { BulletFactory::g_listBullets.push_back(std::make_shared<BulletObject>()); },
         &DigestParts::bullets},
        {"the poison ring", [] { ++MapObject::Current()->m_fixPoisonHurtTime; }, &DigestParts::map},
        {"a map stop", [] { MapObject::Current()->AIStop = true; }, &DigestParts::map},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new session for each case, so that changes do not pile up from one to the next.
        BattleSession session;
        ModelScenario::StartOrThrow(session, Seats({0, 1}), ModelScenario::ScenarioContent());
        DigestParts without;
        without.*c.part = false;
        // One false for each of the six parts: frame, random, players, units, bullets and map. A
        // part added to DigestParts needs its own entry here if it is on by default.
        DigestParts only{false, false, false, false, false, false};
        only.*c.part = true;
        // All three digests must be taken before the change. Afterwards the whole and the part's
        // own digest have to differ, while the digest of everything else stays equal.
        const std::uint64_t whole = session.Digest();
        const std::uint64_t rest = session.Digest(without);
        const std::uint64_t own = session.Digest(only);
        c.change();
        EXPECT_NE(session.Digest(), whole);
        EXPECT_NE(session.Digest(only), own);
        EXPECT_EQ(session.Digest(without), rest) << "another part does not see it";
    }
}

TEST_F(BattleDigestTest, TeamsAndPlayersGoInIdOrderWhateverOrderTheyJoinedIn)
{
    // Teams 1 and 2 with players 2001 and 2003, and 2002, joined in one order and the other.
    const auto digest = [](bool reversed) {
        ResetBattle(Packet::ROOM_SINGLE);
        const std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>> teams{{1, {2001, 2003}}, {2, {2002}}};
        for (std::size_t t = 0; t < teams.size(); ++t) {
            // Reversed, index t becomes size - 1 - t, so team 2 joins before team 1, and below
            // player 2003 joins before 2001.
            const auto& [id, players] = teams[reversed ? teams.size() - 1 - t : t];
            Troop& troop = *GameData::g_troopManager->addTroop(std::make_unique<Troop>(id));
            for (std::size_t p = 0; p < players.size(); ++p) {
                const std::int32_t player = players[reversed ? players.size() - 1 - p : p];
                // The counters become 1, 3 and 2 for players 2001, 2003 and 2002, so the players
                // differ in more than their ids.
                troop.addPlayer(std::make_unique<Player>(player, 0))->m_nTotalAddEnergy = player % 10;
            }
        }
        return BattleDigest::Of();
    };
    const std::uint64_t joined = digest(false);
    EXPECT_EQ(digest(true), joined);
    // Relies on digest(true) having run last, as its battle is the one still in the globals. Team
    // 2 at the front shows that the troop list keeps the joining order, so the equal digests come
    // from the digest's own ordering.
    EXPECT_EQ(GameData::g_troopManager->listTroops().front()->m_troopId, 2) << "the second joined in the other order";
}

} // namespace

// A seeded battle of a computer player against a scripted human player on
// the base rules: the computer player builds its own operations (card pass
// with holds, draws and changes, placement rows, the chase of its hero)
// while the human's come from a seeded script through the frame records;
// every unit fights by the scripted rule of battle. 900 logic frames through
// BattleLogic::frameLockLogic; the battle's digest (BattleDigest) and the
// computer player's decision state beside it (its own, no state of the
// battle) must equal the pinned constant with every compiler and build type,
// and two runs must agree. A
// second battle runs the same script on card-choice rows that count and
// weigh units and cards, and placement rows of every point choice.

#include "ModelScenario.h"
#include "OpenGrid.h"
#include "PinnedState.h"
#include "ScriptedFighters.h"
#include "SkillRowsSupport.h"
#include "StateHasher.h"

#include "NetPacket.pb.h"
#include "battle/loop/BattleDigest.h"
#include "battle/model/ai/AIManager.h"
#include "battle/modes/ai/PlayerAI.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <vector>

namespace {

using namespace HotFix_Common;
using LockStep::Fix64;
using LockStep::FixVector3;
using nlohmann::json;

// The scenario's unit rows, each with one damaging skill cast at a target in
// vision (reach 150 table units, cool-down 2 s), so that units fight.
std::string UnitTableWithSkills()
{
    json rows = json::parse(ModelScenario::kUnitTable);
    for (json& row : rows) {
        const std::int32_t id = row[0].get<std::int32_t>();
        const std::int32_t damage = id >= 3000 ? -30 : -12;
        row[25] = json::array({SkillRows::Cast(
            5000 + id, json::array({SkillRows::Node({{5, SkillRows::Effects({{1, damage}})}})}), 0.5, 2, 150)});
    }
    return rows.dump();
}

// Type 0 rows: soldiers first (by preference 103, 101), the building when
// there are 6 points, then any card; placement rows aim at the enemies.
const char* kSelectRows = R"([
  [0, 1, [], 0, 0, [101, 102, 103, 104], [103, 101], 0, 0, 0, 0, "soldiers"],
  [0, 2, [], 0, 0, [201], [], 0, 1, 6, 0, "building"],
  [0, 3, [], 0, 0, [], [], 0, 0, 0, 0, "any"]
])";
const char* kPlacementRows = R"([
  [101, "s101", [[0, 2, 0, 0, "", 0, 0]]],
  [102, "s102", [[0, 2, 0, 0, "", 0, 0]]],
  [103, "s103", [[0, 2, 0, 0, "[[3002], [3001]]", 0, 0]]],
  [201, "b201", [[0, 1, 0, 0, "", 0, 0]]],
  [301, "m301", [[0, 2, 0, 0, "", 0, 0]]]
])";

// Type 0 rows that count: enemies in vision weighed against friends, the
// cards in hand, and a row that names the gathered enemy's position; then
// any card.
const char* kCountingSelectRows = R"([
  [0, 1, [[0, 3, 2, 0, 0, 0, 2, 1, 0, 0], [0, 2, 4, 0, 0, 0, 2, 1, 2, 2]], 0, 0, [101, 103], [103], 1, 0, 0, 0, "answer in vision"],
  [0, 2, [[0, 1, 1, 0, 0, 0, 3, 3, 0, 0]], 0, 0, [201], [], 0, 1, 6, 0, "few friends: build"],
  [0, 3, [[2, 2, 3, 0, 0, 0, 2, 1, 0, 0, 0, 17]], 0, 0, [301], [], 1, 0, 0, 0, "spell on what comes near"],
  [0, 4, [], 0, 0, [], [], 0, 0, 0, 0, "any"]
])";
// Every point choice, ring and offset kind over the rows.
const char* kEveryKindPlacementRows = R"([
  [101, "s101", [[0, 2, 0, 1, "", 1, 2], [0, 2, 0, 0, "", 2, 6], [0, 1, 0, 0, "", 0, 10]]],
  [102, "s102", [[0, 2, 0, 2, "", 3, 8], [0, 1, 0, 3, "", 4, 3]]],
  [103, "s103", [[0, 2, 0, 6, "[[3002], [3001]]", 5, 1], [0, 0, 0, 0, "", 0, 0]]],
  [201, "b201", [[0, 1, 0, 4, "", 1, 5], [0, 1, 0, 0, "", 0, 10]]],
  [301, "m301", [[0, 2, 0, 5, "", 0, 4], [0, 2, 0, 0, "", 2, 9]]]
])";

struct Options {
    const char* selectRows = kSelectRows;
    const char* placementRows = kPlacementRows;
};

struct Result {
    std::uint64_t hash = 0;
    std::vector<std::uint64_t> checkpoints;
    // What the battle went through, so that it keeps covering what it claims.
    int holds = 0;      // frames whose computer operation began a hold
    int placements = 0; // computer operations that wrote a card
    int draws = 0;
    int changes = 0;
    int chases = 0; // frames the computer hero moved
};

// The battle's digest, then what the computer player decided last.
std::uint64_t Hash(const PlayerAI& ai)
{
    TestCommon::StateHasher h;
    BattleDigest::Add(h);
    h.addFix(ai.m_fixNextPlaceCard);
    h.add32(static_cast<std::int32_t>(ai.m_aiNextPlaceCardType));
    h.addText(ai.m_lockTarget ? ai.m_lockTarget->m_strUniqueId : "-");
    h.addText(ai.AIPlaceCardDebugText);
    const Packet::GameOpToClient op = ai.m_lastOpt ? *ai.m_lastOpt : Packet::GameOpToClient();
    h.add32(op.cardid());
    h.add32(op.slotid());
    h.add64(op.placecardx());
    h.add64(op.placecardy());
    h.add32(op.changecard());
    h.add32(op.command());
    return h.value();
}

Result RunBattle(const Options& options = {})
{
    // The computer hero walks its chases on an open grid.
    const PathTest::OpenGrid grid;
    EXPECT_EQ(CardManager::Instance().InitAsync(ModelScenario::kCardTable), std::nullopt);
    EXPECT_EQ(UnitManager::Instance().InitAsync(UnitTableWithSkills()), std::nullopt);
    AIManager& tables = AIManager::Instance();
    tables.Clear();
    EXPECT_EQ(tables.Init1(options.selectRows), std::nullopt);
    EXPECT_EQ(tables.Init2(options.placementRows), std::nullopt);
    EXPECT_EQ(tables.Init3("{}"), std::nullopt);
    EXPECT_EQ(tables.Init4("{}"), std::nullopt);
    ModelScenario::Lcg lcg{0xA1A1A1A1ULL};

    const std::int32_t pool[] = {101, 102, 103, 104, 201, 301};
    Packet::GameInitPacket start = ModelScenario::ScenarioStart(Packet::ROOM_SINGLE, 20261229u);
    const auto entry = [&](std::int32_t id, std::int32_t team, std::int32_t race) -> Packet::PlayerPacket& {
        Packet::PlayerPacket& p = *start.add_players();
        p.set_playerid(id);
        p.set_team(team);
        p.set_race(race);
        p.set_energy(4);
        p.set_energyfreq(60);
        // Decks of six: the computer player also runs its deck empty and draws.
        for (int c = 0; c < 6; ++c) {
            Packet::CardPacket* card = p.add_cards();
            card->set_cardid(pool[lcg.below(6)]);
            card->set_level(1);
        }
        return p;
    };
    Packet::PlayerPacket& computer = entry(3001, 1, 1);
    computer.set_aiopen(1);
    computer.set_aitime(150);
    computer.set_aienergyremain("0 1");
    entry(3002, 2, 2);
    BattleSession session;
    ModelScenario::StartOrThrow(session, start, ModelScenario::ScenarioContent());
    auto& ai = dynamic_cast<PlayerAI&>(*session.Seats()[0]);
    Player& scripted = *session.Seats()[1];

    Result result;
    for (std::int32_t f = 0; f < 900; ++f) {
        Packet::SingleFramePacket frame;
        frame.set_frame(GameData::g_uGameLogicFrame);
        Packet::GameOpToClient op;
        op.set_playerid(scripted.m_nPlayerId);
        op.set_packetid(f + 1);
        const auto& hand = scripted.m_cardsInHands.m_listNormalCard;
        if (!hand.empty() && scripted.m_hero && lcg.below(25) == 0) {
            const CardData& card = *hand[static_cast<std::size_t>(lcg.below(static_cast<std::int32_t>(hand.size())))];
            const FixVector3 at = scripted.m_hero->m_fixv3LogicPosition +
                FixVector3{Fix64::FromRaw(-lcg.below(4 * 4096)), Fix64::Zero,
                           Fix64::FromRaw(lcg.below(6 * 4096) - 3 * 4096)};
            // An honest client sends only cards it can pay for.
            if (card.m_cardBase->m_nCardEnergy <= scripted.Energy()) {
                op.set_cardid(card.m_cardBase->m_nCardId);
                op.set_slotid(card.m_nSlotId);
                op.set_placecardx(at.x.RawValue());
                op.set_placecardy(at.z.RawValue());
            }
        }
        if (lcg.below(120) == 0)
            op.set_changecard(op.changecard() | 2);
        // The script's human steps its hero toward the computer's side now and then.
        if (lcg.below(3) == 0) {
            op.set_x(-100);
            op.set_y(lcg.below(41) - 20);
        }
        *frame.add_ops() = op;
        const FixVector3 heroBefore = ai.m_hero ? ai.m_hero->m_fixv3LogicPosition : FixVector3::Zero;
        session.RunFrame(frame);
        if (ai.m_lastOpt) {
            const Packet::GameOpToClient& mine = *ai.m_lastOpt;
            result.placements += mine.cardid() > 0 ? 1 : 0;
            result.draws += (mine.changecard() & 2) != 0 ? 1 : 0;
            result.changes += (mine.changecard() & 1) != 0 ? 1 : 0;
        }
        if (ai.m_hero && ai.m_hero->m_fixv3LogicPosition != heroBefore)
            ++result.chases;
        result.holds += ai.AIPlaceCardDebugText.ends_with("D#") && ai.m_lastOpt &&
                (ai.m_lastOpt->command() & Packet::HandleCard) != 0 &&
                ai.AIPlaceCardDebugText.starts_with(std::to_string(GameData::g_uGameLogicFrame - 1) + "-")
            ? 1
            : 0;
        TestCommon::StepScriptedFighters(Fix64(2), TestCommon::FighterStep::SetLogical);
        if ((f + 1) % 100 == 0)
            result.checkpoints.push_back(Hash(ai));
    }
    result.hash = Hash(ai);
    session.Reset();
    tables.Clear();
    return result;
}

// Re-pinned only in a commit of its own that says why.
constexpr std::uint64_t kPinnedHash = 0x865b28ca65524f4dULL;
const std::vector<std::uint64_t> kPinnedCheckpoints{
    0xe26c7939d6ac1d7bULL, 0x7ea27cfcdc7080cfULL, 0x42e478a724a37abdULL, 0xc01a09a7a66e9434ULL, 0x0aa217fb3e576438ULL,
    0x3b1118fbed7aabd1ULL, 0x8c9544bdce69d0faULL, 0x0d6c179b6d730133ULL, 0x865b28ca65524f4dULL};

TEST(AIDeterminism, AComputerPlayerAgainstAScriptedOneEndsInThePinnedState)
{
    const Result first = RunBattle();
    const Result second = RunBattle();
    EXPECT_EQ(first.hash, second.hash) << "the same battle ran twice in one process differs";
    EXPECT_GE(first.holds, 5);
    EXPECT_GE(first.placements, 5);
    EXPECT_GE(first.chases, 15);
    EXPECT_GE(first.draws, 1);
    TestCommon::ExpectPinnedState(first.hash, first.checkpoints, kPinnedHash, kPinnedCheckpoints, 100);
}

} // namespace

namespace {

// Re-pinned only in a commit of its own that says why.
constexpr std::uint64_t kCountingPinnedHash = 0x634f9d189845d638ULL;
const std::vector<std::uint64_t> kCountingPinnedCheckpoints{
    0x3ac73c2de11db4aeULL, 0x7eca59c11cb63487ULL, 0x34b4d66560efb722ULL, 0xfd0ff118335ab634ULL, 0x8d09b66dc8cb21c2ULL,
    0x8e9044132eb134f7ULL, 0xe436039bd8d90e44ULL, 0x216e6b1fc0337261ULL, 0x634f9d189845d638ULL};

TEST(AIDeterminism, CountingRulesAndEveryPlacementKindEndInThePinnedState)
{
    const Options options{kCountingSelectRows, kEveryKindPlacementRows};
    const Result first = RunBattle(options);
    const Result second = RunBattle(options);
    EXPECT_EQ(first.hash, second.hash) << "the same battle ran twice in one process differs";
    EXPECT_GE(first.placements, 5);
    EXPECT_GE(first.holds, 5);
    TestCommon::ExpectPinnedState(first.hash, first.checkpoints, kCountingPinnedHash, kCountingPinnedCheckpoints, 100);
}

} // namespace

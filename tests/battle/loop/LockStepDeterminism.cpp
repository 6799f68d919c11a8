// A seeded script of rendered frames and local input runs through the real
// loop of a local battle (BattleLogic, LockStepLogic, UDPManager building the
// frame records). The state after it, hashed with FNV-1a over fields written
// little-endian in a fixed order, must equal the pinned constant with every
// compiler and build type. Checkpoints every 100 logic frames name the first
// stretch that diverged.

#include "LocalBattle.h"
#include "StateHasher.h"

#include "battle/core/GameData.h"
#include "battle/loop/BattleLogic.h"
#include "battle/loop/BattleWorld.h"
#include "battle/loop/LockStepLogic.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/player/PlayerLocal.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/net/UDPManager.h"
#include "lockstep/SRandom.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using namespace HotFix_Common;

using TestCommon::StateHasher;

// Hashes the operation it is handed in every logic frame, with the frame number.
class HashingPlayer : public PlayerLocal {
public:
    HashingPlayer(StateHasher& hash, std::vector<std::uint64_t>& checkpoints)
        : PlayerLocal(1001, 0), m_hash(hash), m_checkpoints(checkpoints)
    {}
    void SetLastLogicOpt(const Packet::GameOpToClient* op) override
    {
        PlayerLocal::SetLastLogicOpt(op);
        m_hash.add32(GameData::g_uGameLogicFrame);
        m_hash.add64(GameData::g_fixGameLogicTime.RawValue());
        m_hash.add32(op ? 1 : 0);
        if (op) {
            m_hash.add32(op->playerid());
            m_hash.add32(op->packetid());
            m_hash.add32(op->x());
            m_hash.add32(op->y());
            m_hash.add32(op->cardid());
            m_hash.add64(op->placecardx());
            m_hash.add64(op->placecardy());
            m_hash.add32(op->slotid());
            m_hash.add32(op->changecard());
            m_hash.add32(op->command());
        }
        if (GameData::g_uGameLogicFrame % 100 == 0)
            m_checkpoints.push_back(m_hash.value());
    }

private:
    StateHasher& m_hash;
    std::vector<std::uint64_t>& m_checkpoints;
};

struct Result {
    std::uint64_t hash;
    std::vector<std::uint64_t> checkpoints;
};

Result RunScript()
{
    TestCommon::LocalBattle battle;
    UDPManager& net = battle.net;
    BattleLogic& logic = battle.logic;

    StateHasher hash;
    Result result;
    LockStep::SRandom::seed(20240404u);

    auto troop = std::make_unique<Troop>(1);
    auto owned = std::make_unique<HashingPlayer>(hash, result.checkpoints);
    HashingPlayer* player = owned.get();
    player->m_bFromStartData = true;
    auto hero = std::make_shared<UnitHero>();
    hero->m_player = player;
    player->m_hero = hero;
    player->m_listUnits.push_back(hero);
    troop->addPlayer(std::move(owned));
    GameData::g_troopManager->addTroop(std::move(troop));
    player->OnInit(&net);
    const auto row = std::make_shared<const CardBase>(R"([3001,0,1,0,0,0,0,0,"",0,0,0,[],"",""])");
    const CardBase& card = *row;

    // 1500 rendered frames of 5 to 119 ms, with the joystick, a placement,
    // a change or a draw chosen by the seeded stream.
    for (int rendered = 0; rendered < 1500; ++rendered) {
        const std::int32_t ms = LockStep::SRandom::Range(5, 120);
        const std::int32_t input = LockStep::SRandom::Range(0, 100);
        if (input < 40)
            player->SetJoystick(static_cast<float>(input - 20) / 20.0F, static_cast<float>(input % 7 - 3) / 3.0F);
        else if (input < 50)
            player->SetJoystick(0.0F, 0.0F);
        else if (input < 55)
            net.PlacedCard.emplace(input, &card, std::int64_t{4096} * input, -8192);
        else if (input < 58)
            net.ChangedCard = true;
        else if (input < 61)
            net.DrawCard = true;
        else if (input < 63)
            net.gameCommand ^= Packet::HandleCard;
        logic.lockStepLogic()->updateLogic(static_cast<float>(ms) / 1000.0F);
        hash.addFloat(logic.lockStepLogic()->Interpolation());
    }
    hash.add32(GameData::g_uGameLogicFrame);
    hash.add64(GameData::g_fixGameLogicTime.RawValue());
    hash.add32(net.HandledFrame());
    hash.add32(net.PacketId);
    hash.add32(net.SendMoveCommandCount);
    hash.addFloat(logic.lockStepLogic()->AccumilatedTime());
    hash.addFloat(logic.lockStepLogic()->NextGameTime());
    hash.addFloat(logic.lockStepLogic()->NextSendCommand());
    result.hash = hash.value();
    GameData::g_troopManager->Clear();
    return result;
}

// Re-pinned only in a commit of its own that says why.
constexpr std::uint64_t kPinnedHash = 0xf91ff14ee72c9c03ULL;
const std::vector<std::uint64_t> kPinnedCheckpoints = {
    0x19adbf2443bbcd80ULL, 0xd018c86a5b21ab14ULL, 0x7aa340fb3129f6e0ULL, 0x23f179a145492446ULL,
    0x3073c4a8e2328c53ULL, 0x305d584fd6bc1102ULL, 0x112ab24b97420848ULL, 0x508f20a96a388b23ULL,
    0x0a217d2898efac23ULL, 0xd2e1a9c1891ec6e2ULL, 0xce3328f441c312dcULL};

TEST(LockStepDeterminism, SeededScriptGivesThePinnedHash)
{
    const Result first = RunScript();
    const Result second = RunScript();
    EXPECT_EQ(first.hash, second.hash) << "the same script ran twice in one process differs";
    for (std::size_t i = 0; i < kPinnedCheckpoints.size() && i < first.checkpoints.size(); ++i) {
        if (first.checkpoints[i] != kPinnedCheckpoints[i]) {
            ADD_FAILURE() << "first divergence within logic frames " << i * 100 + 1 << ".." << (i + 1) * 100
                          << ": checkpoint 0x" << std::hex << first.checkpoints[i];
            break;
        }
    }
    EXPECT_EQ(first.checkpoints.size(), kPinnedCheckpoints.size());
    EXPECT_EQ(first.hash, kPinnedHash) << "hash 0x" << std::hex << first.hash;
}

} // namespace

// sim-float: view scales, table values read as floats, joystick hundredths in single precision, result scores, developer colour
#include "battle/model/unit/UnitHero.h"

#include "battle/core/GameData.h"
#include "battle/core/PendingCommands.h"
#include "battle/model/player/Player.h"
#include "battle/model/player/PlayerLocal.h"

#include "packet/PacketChecks.h"

namespace HotFix_Common {

using LockStep::Fix64;
using LockStep::FixVector3;

void UnitHero::SetLogicLastDirection(const Packet::GameOpToClient* op)
{
    if (!op || (m_player && m_player->m_bAiOpen))
        return;
    if (auto* local = dynamic_cast<PlayerLocal*>(m_player)) {
        GameData::g_nCurrentLogicPacketId = op->packetid();
        if (PendingCommands* manager = local->Manager()) {
            const auto start = manager->gameInitPacket();
            const std::int32_t currentFrame = start ? start->currentframe() : 0;
            if ((op->x() != 0 || op->y() != 0) && GameData::g_uGameLogicFrame > currentFrame)
                ++manager->RecvMoveCommandCount;
        }
    }
    if (op->x() != 0 || op->y() != 0) {
        // Components as whole hundredths, divided in single precision as
        // every client divides them. A peer's component beyond the joystick's
        // range is held at the edge, as on every client: unclamped, 10^8 or
        // 2^31 overflows the normalisation and ends the frame part-applied.
        const std::int32_t x = Packet::clampJoystick(op->x());
        const std::int32_t y = Packet::clampJoystick(op->y());
        const FixVector3 direction{Fix64(static_cast<float>(x) / 100.0F), Fix64::Zero,
                                   Fix64(static_cast<float>(y) / 100.0F)};
        m_v3CurrentFaceDirection = direction.GetNormalized();
        m_fixCurrentMoveSpeed = m_fixBaseMoveSpeed;
        stopSkill();
    } else {
        m_v3CurrentFaceDirection = FixVector3::Zero;
        m_fixCurrentMoveSpeed = Fix64::Zero;
    }
}

void UnitHero::RecordHurt() {}

bool UnitHero::CanAttack() const
{
    return !(m_player && (m_player->m_bHandleCard || m_player->m_nHandleCardLockedFrame > 0));
}

} // namespace HotFix_Common

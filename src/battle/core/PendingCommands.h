#pragma once
// The local player's commands waiting for the next operation record, and the
// little the players read of the battle network manager: the one interface
// through which the simulation reaches the network side, so that no model file
// includes the manager. UDPManager implements it; Default() is the run's
// manager. Main thread only.

#include "battle/core/PlacedCardData.h"

#include "packet/Fwd.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace HotFix_Common {

class PlayerLocal;

class PendingCommands {
public:
    // The battle network manager of the run (UDPManager::Instance).
    [[nodiscard]] static PendingCommands& Default();

    PendingCommands(const PendingCommands&) = delete;
    PendingCommands& operator=(const PendingCommands&) = delete;

    // The player id of this client.
    [[nodiscard]] virtual std::int32_t PlayerId() const noexcept = 0;
    // The local player whose commands are sent, or none.
    [[nodiscard]] virtual PlayerLocal* Player() const noexcept = 0;
    virtual void Player(PlayerLocal* player) noexcept = 0;
    // The battle's start packet, or none yet.
    [[nodiscard]] virtual std::shared_ptr<const Packet::GameInitPacket> gameInitPacket() const = 0;
    // Wall clock (ms since 1970) and the delay summary, for the player's report.
    [[nodiscard]] virtual std::int64_t NowMs() const = 0;
    [[nodiscard]] virtual std::string GetUDPDelayString() const = 0;
    // Every operation this client issued in the battle, in order (packet id = index + 1).
    [[nodiscard]] virtual const std::vector<Packet::GameOpToServer>& LocalRenderCommands() const = 0;

    // --- Pending input, filled by the views and the local player's commands ---
    std::optional<PlacedCardData> PlacedCard;
    bool ChangedCard = false;
    bool DrawCard = false;
    std::int32_t RecvMoveCommandCount = 0;

protected:
    PendingCommands() = default;
    ~PendingCommands() = default;
};

} // namespace HotFix_Common

#pragma once
// What the end-of-battle exchange reads and does through the battle network
// manager and the battle globals. Owned by UDPManager, beside its exchange.

#include "battle/net/BattleEndExchange.h"

namespace HotFix_Common {

class UDPManager;

class UDPManagerEndHost final : public BattleEndExchange::Host {
public:
    explicit UDPManagerEndHost(UDPManager& manager) noexcept : m_manager(manager) {}

    [[nodiscard]] bool IsReplayMode() const override;
    [[nodiscard]] std::optional<std::int32_t> MatchedGameId() const override;
    void ClearMatchedGame() override;
    [[nodiscard]] std::int32_t LocalPlayerId() const override;
    [[nodiscard]] std::int32_t LogicFrame() const override;
    [[nodiscard]] std::string LocalPlayerData() const override;
    [[nodiscard]] Packet::RoomType GameType() const override;
    [[nodiscard]] bool IsLoadingClosed() const override;
    void CloseLoading() override;
    void SendData(const google::protobuf::MessageLite& message, Packet::OpCode opCode) override;
    void SetBattleEnd() override;
    [[nodiscard]] InterpreterDomain* Domain() const override;

private:
    UDPManager& m_manager;
};

} // namespace HotFix_Common

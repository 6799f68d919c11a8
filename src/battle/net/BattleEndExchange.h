#pragma once
// The end-of-battle exchange of the battle network manager: builds the local
// result once, announces the end to the battle server, sends the result once the
// server has taken the end, accepts the server's final result, hands the outcome
// to the hot-fix assembly ("Save" of "HotFix_Common.BattleResultUpload") and
// confirms. Owned by UDPManager, which forwards its end-of-battle calls here.
//
// Threads: GameToEnd, GameToExit, EndGame and the hot-fix call run on the main
// thread; OnGameResult and OnGameEnd on the battle socket's receiving thread. The
// step only ever rises (an atomic maximum) and the result is published whole, so
// neither thread can undo the other: a result the server sent is never replaced
// by the local one.

#include "NetPacket.pb.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class InterpreterDomain;

namespace HotFix_Common {

class BattleEndExchange {
public:
    using PlayerScorePacket = Packet::GameResultPacket::PlayerScorePacket;
    using ResultPtr = std::shared_ptr<const Packet::GameResultPacket>;

    // Steps of the exchange (m_EndStep).
    static constexpr int kStepNotAgreed = 0;  // no end agreed yet
    static constexpr int kStepServerTook = 1; // the server has taken the end
    static constexpr int kStepFinal = 2;      // the result is final
    static constexpr int kStepDone = 3;       // outcome handed over and confirmed

    // What the exchange reads of the battle and the manager. Main thread unless
    // noted; implemented by UDPManager.
    class Host {
    public:
        virtual ~Host() = default;
        [[nodiscard]] virtual bool IsReplayMode() const = 0;
        // The matched game's id; none while offline.
        [[nodiscard]] virtual std::optional<std::int32_t> MatchedGameId() const = 0;
        virtual void ClearMatchedGame() = 0;
        [[nodiscard]] virtual std::int32_t LocalPlayerId() const = 0;
        [[nodiscard]] virtual std::int32_t LogicFrame() const = 0;
        // The local player's result line (UTF-8).
        [[nodiscard]] virtual std::string LocalPlayerData() const = 0;
        // The start packet's room type.
        [[nodiscard]] virtual Packet::RoomType GameType() const = 0;
        [[nodiscard]] virtual bool IsLoadingClosed() const = 0;
        // Sends the close notification to the first registered load mediator,
        // without marking the loading screen closed.
        virtual void CloseLoading() = 0;
        virtual void SendData(const google::protobuf::MessageLite& message, Packet::OpCode opCode) = 0;
        // Receiving thread: the battle has ended (GameData::g_bBattleEnd).
        virtual void SetBattleEnd() = 0;
        // The interpreter domain holding the hot-fix assembly; none before it is made.
        [[nodiscard]] virtual InterpreterDomain* Domain() const = 0;
    };

    explicit BattleEndExchange(Host& host) : m_host(host) {}
    BattleEndExchange(const BattleEndExchange&) = delete;
    BattleEndExchange& operator=(const BattleEndExchange&) = delete;

    // A new battle: step 0, no result, score 0, result not to be shown.
    void Reset();
    // A replay's recorded result.
    void SetRecordedResult(Packet::GameResultPacket result);

    // The map ends the battle with its score list (none: only repeat the notice).
    void GameToEnd(const std::vector<PlayerScorePacket>* list, int score);
    void GameToEnd(const std::vector<PlayerScorePacket>* list) { GameToEnd(list, Score()); }
    // The local player leaves the battle.
    void GameToExit(const std::vector<PlayerScorePacket>* list);
    // One step of the exchange; called once per frame length after the end.
    void EndGame();
    void SendResult();
    void GameEndConfirm();

    // Receiving thread: the server's final result / its taking of the end.
    void OnGameResult(Packet::GameResultPacket packet);
    void OnGameEnd();

    [[nodiscard]] std::optional<PlayerScorePacket> GetPlayerScore(std::int32_t playerId) const;
    [[nodiscard]] ResultPtr GameResult() const { return m_gameResultPacket.load(); }
    [[nodiscard]] int Score() const noexcept { return m_nScore.load(); }
    [[nodiscard]] int EndStep() const noexcept { return m_EndStep.load(); }
    // Raises the step to `step`; a lower value changes nothing.
    void SetEndStep(int step) noexcept;
    [[nodiscard]] bool ShowResult() const noexcept { return bShowResult.load(); }

private:
    [[nodiscard]] Packet::GameResultPacket BuildResult(const std::vector<PlayerScorePacket>& list,
                                                       bool withScore) const;
    void PublishLocalResult(Packet::GameResultPacket result);
    void SendEndNotice(Packet::OpCode opCode, bool logIt);
    void SaveOutcome(const Packet::GameResultPacket& result);

    Host& m_host;
    std::atomic<ResultPtr> m_gameResultPacket;
    std::atomic<int> m_nScore{0};
    std::atomic<int> m_EndStep{kStepNotAgreed};
    std::atomic<bool> bShowResult{false};
    bool m_bLoadingWarned = false; // main thread: "LOADING IS NOT CLOSING" once per battle
};

} // namespace HotFix_Common

#pragma once
// The battle network manager: one instance for the whole run (Instance), set up
// for each battle by Init. Three modes: replay (player id 0), online (a matched
// game is set: operation records go to the battle server over UDPClientUtils and
// frame records come back) and local (frame records built here from the local
// player's records). Once per frame length the lockstep loop makes and sends an
// operation record and takes the frame records in frame order; the manager also
// measures the delay, watches for silence and reopens the socket.
//
// Threads: everything runs on the main thread except OnUDPClientReceiveData,
// which runs on the socket's thread. m_lock guards the unacknowledged records,
// the frame queue with m_nCachedFrame, and the delay samples; it is held only
// for that list work. The start packet, the map descriptor and the result are
// replaced whole and published atomically; the receive stamps are atomic.
// Notifications raised on the socket's thread reach the main thread through
// the dispatcher, in arrival order.

#include "battle/core/PendingCommands.h"
#include "battle/net/BattleEndExchange.h"
#include "battle/net/NetworkReachability.h"
#include "battle/net/RecordQueue.h"
#include "battle/net/UDPManagerEndHost.h"

#include "NetPacket.pb.h"
#include "net/UDPClientUtils.h"
#include "packet/Fwd.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace HotFix_Common {

class MapInfo;
class PlayerLocal;

class UDPManager final : public PendingCommands {
public:
    // The clocks the manager reads. Tests replace them; the defaults are the
    // system clock and a monotonic clock counted from the start of the run.
    struct Clocks {
        std::function<std::int64_t()> wallClockMs; // ms since 1970-01-01 UTC: the wire's stamps
        std::function<double()> monotonicSeconds;  // seconds since application start: silence and reconnection pace
    };

    // Silence after which the error view is requested and the socket reopened.
    static constexpr std::int64_t kSilenceMs = 3000;
    // Seconds between two reconnection attempts.
    static constexpr double kReconnectInterval = 3.0;
    // Unacknowledged records at most; beyond, no record is made.
    static constexpr std::size_t kMaxWaitingRecords = 4;
    // Records copied into one GamePacketToServer at most.
    static constexpr int kMaxRecordsPerPacket = 24;
    // Local operation records a battle makes at most: one per frame length
    // (273/4096 s) for an hour, the longest the lockstep loop's float clock
    // counts frames exactly. Room for them is made when a battle with a local
    // player is set up, so that the battle's record history never grows its
    // buffer as it runs (a longer battle still grows it). About 4 MB of
    // address space, whose pages are touched only as records come.
    static constexpr std::size_t kLocalRecordsReserved = 3600 * 4096 / 273 + 1;
    // Delay samples kept: between these bounds, inclusive (ms).
    static constexpr std::int64_t kMinDelaySample = 1;
    static constexpr std::int64_t kMaxDelaySample = 459;

    static UDPManager& Instance();

    // Instance() is the one of the run; tools and tests may make their own.
    UDPManager();
    ~UDPManager();
    UDPManager(const UDPManager&) = delete;
    UDPManager& operator=(const UDPManager&) = delete;

    void SetClocks(Clocks clocks);
    void SetReachability(std::shared_ptr<const INetworkReachability> reachability);

    // --- Battle set-up (main thread) ---
    // `gameInitPacket` none for an online battle (the server sends it); `mapInfo`
    // none for a new empty descriptor. Closes the socket of an earlier battle
    // first, and takes the matched game's id as the battle's (0 without a match):
    // a GAME_RESULT of another game is dropped.
    void Init(std::int32_t playerId, const Packet::GameInitPacket* gameInitPacket,
              std::shared_ptr<const MapInfo> mapInfo);
    void InitLogData(const Packet::GameInitPacket& gameInitPacket);
    // Called when the battle starts: a start packet that arrives afterwards no
    // longer changes the room type.
    void OnBattleStarted() noexcept;

    // --- Per frame length (main thread, from the lockstep loop) ---
    void AddCommand();
    void SendCommand();
    [[nodiscard]] std::optional<Packet::SingleFramePacket> PopFirstPacket();
    // The same into `into` (false, `into` cleared, when there is none): a
    // caller that keeps its packet from frame to frame lets the local
    // frame record reuse its operation records.
    [[nodiscard]] bool PopFirstPacket(Packet::SingleFramePacket& into);
    void OnUDPUpdate();

    // --- Local battles that seat several players on this machine ---
    // Called on each frame record built here without a server (local mode, not
    // a replay), before the loop runs it: a tool that plays the other seats
    // (the headless battle runner) adds their operations. Init clears it.
    using LocalFrameFiller = std::function<void(Packet::SingleFramePacket&)>;
    void SetLocalFrameFiller(LocalFrameFiller filler) { m_localFrameFiller = std::move(filler); }

    // --- End of the battle (main thread; GAME_RESULT and GAME_END arrive on the
    // receive handler). The exchange itself is BattleEndExchange. ---
    using PlayerScorePacket = Packet::GameResultPacket::PlayerScorePacket;
    // The map ends the battle with its scores (none: repeat the notice only).
    void GameToEnd(const std::vector<PlayerScorePacket>* list, std::int32_t score)
    {
        m_endExchange.GameToEnd(list, score);
    }
    void GameToEnd(const std::vector<PlayerScorePacket>* list) { m_endExchange.GameToEnd(list); }
    // The local player leaves the battle.
    void GameToExit(const std::vector<PlayerScorePacket>* list) { m_endExchange.GameToExit(list); }
    // One step of the exchange, once per frame length after the end.
    void EndGame() { m_endExchange.EndGame(); }
    void SendResult() { m_endExchange.SendResult(); }
    void GameEndConfirm() { m_endExchange.GameEndConfirm(); }
    [[nodiscard]] std::optional<PlayerScorePacket> GetPlayerScore(std::int32_t playerId) const
    {
        return m_endExchange.GetPlayerScore(playerId);
    }

    // --- Sending ---
    // Wraps `message` in an envelope under `opCode`; dropped without a connected socket.
    void SendData(const google::protobuf::MessageLite& message, Packet::OpCode opCode);

    // --- Socket callbacks ---
    // The receive handler; runs on the socket's thread.
    void OnUDPClientReceiveData(const Packet::NetPacket& netPacket);
    void OnUDPClientInited();
    void OnUDPClientReconnected();
    void UDPReconnect();
    void CloseUdpConnection();

    // --- Delay ---
    // Mean of the last 30 samples (ms); 0 while fewer exist.
    [[nodiscard]] std::int64_t GetUDPDelay() const;
    // "mean,largest,mean of the largest 1%" of all samples, two decimals each.
    [[nodiscard]] std::string GetUDPDelayString() const override;

    // --- Accessors ---
    [[nodiscard]] std::int32_t PlayerId() const noexcept override { return m_nPlayerId; }
    [[nodiscard]] PlayerLocal* Player() const noexcept override { return m_player; }
    void Player(PlayerLocal* player) noexcept override { m_player = player; }
    [[nodiscard]] std::shared_ptr<const HotFix_Common::MapInfo> MapInfo() const { return m_mapInfo.load(); }
    [[nodiscard]] std::shared_ptr<const Packet::GameInitPacket> gameInitPacket() const override
    {
        return m_gameInitPacket.load();
    }
    void gameInitPacket(std::shared_ptr<const Packet::GameInitPacket> packet)
    {
        m_gameInitPacket.store(std::move(packet));
    }
    [[nodiscard]] std::shared_ptr<const Packet::GameResultPacket> GameResult() const
    {
        return m_endExchange.GameResult();
    }
    [[nodiscard]] std::int32_t Score() const noexcept { return m_endExchange.Score(); }
    [[nodiscard]] int EndStep() const noexcept { return m_endExchange.EndStep(); }
    // Only ever raises the step.
    void EndStep(int step) noexcept { m_endExchange.SetEndStep(step); }
    // The result may be shown (bShowResult).
    [[nodiscard]] bool ShowResult() const noexcept { return m_endExchange.ShowResult(); }
    [[nodiscard]] double ReconnectTime() const noexcept { return m_fReconnectTime; }
    [[nodiscard]] std::int32_t HeartBeatId() const noexcept { return m_nHeartBeatId; }
    void HeartBeatId(std::int32_t id) noexcept { m_nHeartBeatId = id; }
    [[nodiscard]] std::int32_t HandledFrame() const noexcept { return m_nHandledFrame; }
    void HandledFrame(std::int32_t frame) noexcept { m_nHandledFrame = frame; }
    [[nodiscard]] const std::vector<Packet::GameOpToServer>& CachedLocalRenderCommand() const noexcept
    {
        return m_listCachedLocalRenderCommand;
    }
    [[nodiscard]] const std::vector<Packet::GameOpToServer>& LocalRenderCommands() const override
    {
        return m_listCachedLocalRenderCommand;
    }
    // Length of the received-frame queue, read under m_lock.
    [[nodiscard]] std::size_t ListCachedCommandCount() const;
    // Copies, under m_lock.
    [[nodiscard]] std::vector<Packet::SingleFramePacket> ListCachedCommand() const;
    [[nodiscard]] std::vector<Packet::GameOpToServer> CachedSendCommand() const;
    [[nodiscard]] std::vector<std::int64_t> DelaySamples() const;
    [[nodiscard]] std::int32_t CachedFrame() const;
    [[nodiscard]] std::int64_t LastUDPReceiveStamp() const noexcept { return m_lLastUDPReceiveStamp.load(); }
    [[nodiscard]] bool IsSocketConnected() const;
    [[nodiscard]] std::int64_t NowMs() const override { return m_clocks.wallClockMs(); }

    // The matched game, set by the hot-fix lobby; while set the battle is online.
    static inline std::shared_ptr<const Packet::GameMatchedPacket> g_gameMatchedPacket;

    // --- Pending input, filled by the views and the local player's commands;
    // PlacedCard, ChangedCard, DrawCard and RecvMoveCommandCount are PendingCommands' ---
    std::int32_t gameCommand = 0; // GameCommand bits
    std::int32_t PacketId = 0;    // packet id of the last local record; 1 for the first of a battle
    std::int32_t SendMoveCommandCount = 0;

private:
    bool IsOnline() const;
    void OpenSocket(bool reconnect);
    void HandleGame(const Packet::NetPacket& netPacket, std::int64_t receivedAt);
    void HandleGameInit(const Packet::NetPacket& netPacket);
    void HandleGameInitProgress(const Packet::NetPacket& netPacket);

    Clocks m_clocks;
    std::shared_ptr<const INetworkReachability> m_reachability;

    std::unique_ptr<UDPClientUtils> m_UDPClientUtils;
    std::optional<asio::ip::address_v4> m_serverAddress; // resolved when the battle's socket first opened
    std::int32_t m_nPlayerId = 0;
    PlayerLocal* m_player = nullptr;
    std::atomic<std::shared_ptr<const HotFix_Common::MapInfo>> m_mapInfo;
    std::atomic<std::shared_ptr<const Packet::GameInitPacket>> m_gameInitPacket;
    double m_fReconnectTime = 0.0;
    // The result, the score, the end step and bShowResult live in the exchange.
    UDPManagerEndHost m_endHost{*this};
    BattleEndExchange m_endExchange{m_endHost};
    std::int32_t m_nHeartBeatId = 0;
    std::atomic<bool> m_bBattleBegun{false};
    // The game id that results of this battle carry, set by Init; read on the
    // socket's thread. A replay takes no result from a server.
    static constexpr std::int64_t kNoBattleGame = std::numeric_limits<std::int64_t>::min();
    std::atomic<std::int64_t> m_nBattleGameId{kNoBattleGame};

    mutable std::mutex m_lock;
    std::int32_t m_nHandledFrame = 0;
    RecordQueue<Packet::GameOpToServer, kMaxWaitingRecords> m_listCachedSendCommand; // under m_lock
    std::vector<Packet::GameOpToServer> m_listCachedLocalRenderCommand;              // main thread
    std::int32_t m_nCachedFrame = 0;                                                 // under m_lock
    std::deque<Packet::SingleFramePacket> m_listCachedCommand;                       // under m_lock
    std::vector<std::int64_t> m_listDelay;                                           // under m_lock

    std::atomic<std::int64_t> m_lLastUDPReceiveStamp{0};
    // The same arrival on the monotonic clock; the silence watch compares this.
    std::atomic<double> m_lastReceiveSeconds;
    std::int32_t m_cachedGameCommand = 0;
    LocalFrameFiller m_localFrameFiller; // main thread

    // Reused on their threads so that steady traffic does not allocate.
    Packet::NetPacket m_sendEnvelope;  // main thread
    Packet::GamePacket m_receivedGame; // socket thread
};

} // namespace HotFix_Common

#pragma once
// A small battle server for the client's tests, on 127.0.0.1. It takes every
// player's operation records from `GAME` packets, acknowledges them, and once
// per frame period makes one frame record holding at most one operation of each
// player it knows (in player-id order). Every frame period it sends each player
// a `GamePacket` with its acknowledgement, the time stamps and the frame records
// after the last one that player reported as run. Datagrams can be
// lost (each way), held back behind the next one, or sent twice; the relay can also go
// silent. Once the expected number of players have sent `GAME_PREPARED` it
// answers each of them with `GAME_START`. A player's address is the sender of its latest datagram, so a client
// that reopens its socket is found again.
//
// Runs on its own thread; every public call is thread-safe.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace BattleRelay {

struct RelayConfig {
    std::int32_t gameId = 1;          // only datagrams whose prefix matches this id are taken
    int expectedPlayers = 1;          // GAME_START goes out once this many sent GAME_PREPARED
    int framePeriodMs = 67;           // one frame record per period (a logic frame is about 66.65 ms)
    int maxFramesPerPacket = 32;      // frame records per `GamePacket`
    int maxFrames = 0;                // stop making frame records after this many; 0: no limit
    double dropRate = 0.0;            // share of datagrams lost, each way
    double reorderRate = 0.0;         // share held back and sent after the next one
    double duplicateRate = 0.0;       // share sent twice
    std::uint32_t seed = 1;           // of the loss, reorder and duplication draws
};

// One operation as it went into a frame record.
struct RelayedOp {
    std::int32_t playerId = 0;
    std::int32_t packetId = 0;
    std::int32_t x = 0, y = 0;
    std::int32_t cardId = 0;
    std::int32_t command = 0;
    bool operator==(const RelayedOp&) const = default;
};

class Relay {
public:
    explicit Relay(RelayConfig config);
    ~Relay();
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;

    // Binds 127.0.0.1 on an ephemeral port and starts the thread.
    void Start();
    void Stop();
    [[nodiscard]] int Port() const;

    // While silent nothing is sent; frame records are still made.
    void SetSilent(bool silent);
    // Sets the three shares of outgoing datagrams.
    void SetFaults(double dropRate, double reorderRate, double duplicateRate);

    [[nodiscard]] int FrameCount() const;
    // The operations of frame record `frame` (1-based), as sent.
    [[nodiscard]] std::vector<RelayedOp> FrameOps(int frame) const;
    // Datagrams taken from a player, by operation code.
    [[nodiscard]] int ReceivedCount(std::int32_t playerId, int opCode) const;
    // The highest operation record taken from a player.
    [[nodiscard]] std::int32_t AckOf(std::int32_t playerId) const;
    // How many different sender ports a player has used.
    [[nodiscard]] int EndpointChanges(std::int32_t playerId) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace BattleRelay

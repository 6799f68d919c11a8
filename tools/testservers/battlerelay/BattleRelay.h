#pragma once
// A battle server for the client's tests, on 127.0.0.1: the whole battle as a
// client sees it.
//
// Start-up: a player that has not yet shown that it holds the start data (by a
// loading report or by readiness) gets the configured `GameInitPacket` under
// `GAME_INIT` in answer to each of its datagrams, a `GameEnterPacket` under
// `GAME_ENTER` being the hello of the lobby side; a player first heard after the
// start gets it with `currentFrame` set to the frames made so far. Every loading
// report (`GAME_INIT` up) is broadcast to every player as a
// `PlayerInitProgressPacket` under `GAME_INIT_PROGRESS`, in player-id order.
// Once the expected number of players have sent `GAME_PREPARED` the battle
// starts and each of them gets `GAME_START`; a `GAME_PREPARED` after the start is
// answered with `GAME_START` again, since the client repeats it until one arrives.
//
// Frames, only after the start: the relay takes every player's operation
// records from `GAME` packets and once per frame period makes one frame record
// holding at most one operation of each player it knows (in player-id order).
// Every frame period it sends each player a `GamePacket` with its
// acknowledgement, the time stamps and the frame records after the last one that
// player reported as run.
//
// The end: `GAME_TO_END` is answered with `GAME_END` (every time: the client
// repeats it until the answer arrives) and no frame record is made after it; a
// `GAME_TO_EXIT` is answered the same way, and that player's operations are no
// longer taken. The first `GAME_RESULT` a player sends becomes the battle's
// final result, with this game's id and the ranking figures added to each entry
// (below); every `GAME_RESULT` up is answered with that final result. The
// client's closing `GAME_END` is counted (ReceivedCount).
//
// Datagrams can be lost (each way), held back behind the next one, or sent
// twice; the relay can also go silent. A player's address is the sender of its
// latest datagram, so a client that reopens its socket is found again.
//
// Runs on its own thread; every public call is thread-safe.

#include "NetPacket.pb.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace BattleRelay {

struct RelayConfig {
    std::int32_t gameId = 1;      // only datagrams whose prefix matches this id are taken
    int expectedPlayers = 1;      // GAME_START goes out once this many sent GAME_PREPARED
    int framePeriodMs = 67;       // one frame record per period (a logic frame is about 66.65 ms)
    int maxFramesPerPacket = 32;  // frame records per `GamePacket`
    int maxFrames = 0;            // stop making frame records after this many; 0: no limit
    double dropRate = 0.0;        // share of datagrams lost, each way
    double reorderRate = 0.0;     // share held back and sent after the next one
    double duplicateRate = 0.0;   // share sent twice
    std::uint32_t seed = 1;       // of the loss, reorder and duplication draws
    Packet::GameInitPacket start; // the start data sent under GAME_INIT
    // Ranking figures of the final result, for every entry: `ladder` and `star`
    // before the battle; a win gains a star and one ladder place (a lower number
    // is a better place), a loss gives them back.
    std::int32_t ladder = 10;
    std::int32_t star = 3;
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

    // Every expected player was ready: the battle runs.
    [[nodiscard]] bool Started() const;
    // A player asked to end the battle: no more frame records are made.
    [[nodiscard]] bool EndTaken() const;
    [[nodiscard]] int FrameCount() const;
    // The operations of frame record `frame` (1-based), as sent.
    [[nodiscard]] std::vector<RelayedOp> FrameOps(int frame) const;
    // Datagrams taken from a player, by operation code.
    [[nodiscard]] int ReceivedCount(std::int32_t playerId, int opCode) const;
    // Waits until `count` datagrams of `opCode` have been taken from a player,
    // for at most `bound`; false when the bound passed first.
    [[nodiscard]] bool WaitReceived(std::int32_t playerId, int opCode, int count,
                                    std::chrono::milliseconds bound) const;
    // Datagrams sent to a player (before the faults), by operation code.
    [[nodiscard]] int SentCount(std::int32_t playerId, int opCode) const;
    // The highest operation record taken from a player.
    [[nodiscard]] std::int32_t AckOf(std::int32_t playerId) const;
    // How many different sender ports a player has used.
    [[nodiscard]] int EndpointChanges(std::int32_t playerId) const;
    // The latest loading progress a player reported; none before its first report.
    [[nodiscard]] std::optional<std::int32_t> ProgressOf(std::int32_t playerId) const;
    // Every loading progress a player reported, in the order taken.
    [[nodiscard]] std::vector<std::int32_t> ProgressReports(std::int32_t playerId) const;
    // The first result a player sent.
    [[nodiscard]] std::optional<Packet::GameResultPacket> ResultOf(std::int32_t playerId) const;
    // The battle's final result, once a player has sent its own.
    [[nodiscard]] std::optional<Packet::GameResultPacket> FinalResult() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace BattleRelay

/*
 * Runs a battle server over UDP on one background thread, where a receive handler and a frame
 * timer take turns. Take filters an incoming datagram, files it under its player and answers at
 * once, while Tick turns queued operations into numbered frame records and sends the players those
 * they have yet to report as run. An outgoing message is counted in SendTo, meets the random
 * faults in Send and reaches the socket in Raw. One mutex covers the players, the frames and the
 * random draws, because the public queries read that state from other threads.
 */
#include "BattleRelay.h"

#include "packet/BattleDatagram.h"
#include "packet/PacketCodec.h"

#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <thread>
#include <utility>

namespace BattleRelay {

namespace {

using asio::ip::udp;

// Wall-clock time rather than a steady count, so the stamps can jump when the system clock is set.
std::int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

struct Relay::Impl {
    // What the relay knows of one player. Take creates the entry at the first datagram naming the
    // id, and it is kept until the relay is destroyed, even after the player leaves.
    struct Peer {
        udp::endpoint endpoint;
        bool known = false;
        int endpointChanges = 0;
        // Serves both as the acknowledgement sent back and as the duplicate filter. It starts at
        // 0, so operation ids have to start at 1 or higher.
        std::int32_t lastTaken = 0;
        // Operations taken but not yet in a frame record; Tick moves out at most one per frame.
        std::deque<Packet::GameOpToClient> pending;
        std::int64_t lastClientStamp = 0;
        std::int64_t lastRecvStamp = 0;
        // The client's own count of frames run; Tick resends from here, so a lost frame packet
        // repairs itself.
        std::int32_t reportedFrame = 0;
        std::map<int, int> received;
        std::map<int, int> sent;
        bool loaded = false; // has shown that it holds the start data
        bool prepared = false;
        bool left = false; // sent GAME_TO_EXIT
        // None means no report so far, which differs from a reported 0.
        std::optional<std::int32_t> progress;
        std::vector<std::int32_t> progressReports; // every loading report taken, in order
        std::optional<Packet::GameResultPacket> result;
    };

    explicit Impl(RelayConfig c) : config(std::move(c)), rng(config.seed) {}

    // SetFaults changes the three shares under the mutex. The other fields stay as constructed,
    // which is why gameId and framePeriodMs are read without it.
    RelayConfig config;
    // Declared before the socket and the timer, which are built on it and must be destroyed before
    // it.
    asio::io_context io;
    udp::socket socket{io};
    asio::steady_timer timer{io};
    std::thread thread;
    bool stopping = false; // set on the relay's thread; read only there
    // Larger than any UDP payload over IPv4 (65507 bytes), so no datagram is cut short. One buffer
    // is enough because the next receive is armed only after Take has returned.
    std::uint8_t receiveBuffer[65536];
    udp::endpoint sender;
    // Written before the thread starts and not changed by it, so Port reads it without the lock.
    int port = 0;

    // Guards everything below; held by the relay's thread while it works and by
    // the test's queries.
    mutable std::mutex mutex;
    // Told after every datagram taken (for the tests' waits).
    mutable std::condition_variable taken;
    std::map<std::int32_t, Peer> peers; // ordered by player id: the order of a frame's operations
    // Index i holds frame number i + 1. Records are only appended, so the size is also the number
    // of the latest frame.
    std::vector<Packet::SingleFramePacket> frames;
    std::mt19937 rng;
    bool silent = false;
    bool started = false;
    bool endTaken = false;
    std::optional<Packet::GameResultPacket> finalResult;
    // At most one datagram waits here, with the address it was meant for when it was held.
    std::optional<std::pair<std::string, udp::endpoint>> heldBack;

    void Receive()
    {
        socket.async_receive_from(asio::buffer(receiveBuffer), sender,
                                  [this](const std::error_code& ec, std::size_t n) {
                                      // Stop closes the socket, which completes the pending
                                      // receive with an error. Without this check the handler
                                      // would keep arming receives on a closed socket.
                                      if (stopping)
                                          return;
                                      if (!ec) {
                                          Take(n);
                                          taken.notify_all();
                                      }
                                      // Armed again after an error too, so one failed receive does
                                      // not end the listening.
                                      Receive();
                                  });
    }

    // The player id a datagram names, from its message; none when it does not parse.
    static std::optional<std::int32_t> PlayerOf(const Packet::NetPacket& envelope)
    {
        // Each call passes an empty message of the type its operation carries; all these types
        // have a player id field.
        const auto id = [&envelope](auto message) -> std::optional<std::int32_t> {
            if (!Packet::parseOpData(envelope, message))
                return std::nullopt;
            return message.playerid();
        };
        switch (envelope.opcode()) {
        case Packet::GAME:
            return id(Packet::GamePacketToServer{});
        case Packet::GAME_INIT:
            return id(Packet::PlayerInitPacket{});
        case Packet::GAME_ENTER: // the hot-fix side's hello before it holds the start data
        case Packet::GAME_PREPARED:
        case Packet::GAME_RECONNECTED:
            return id(Packet::GameEnterPacket{});
        case Packet::GAME_TO_END:
        case Packet::GAME_TO_EXIT:
        case Packet::GAME_END:
            return id(Packet::GameEndPacket{});
        case Packet::GAME_RESULT:
            return id(Packet::GameResultPacket{});
        default:
            return std::nullopt;
        }
    }

    void Take(std::size_t n)
    {
        std::uint16_t gameIdLow = 0;
        Packet::NetPacket envelope;
        if (!Packet::parseClientDatagram(std::span<const std::uint8_t>(receiveBuffer, n), gameIdLow, envelope))
            return;
        if (gameIdLow != Packet::datagramGameId(config.gameId))
            return;
        // Stamped before waiting for the mutex, so a query holding it does not make the datagram
        // look later than it was.
        const std::int64_t received = nowMs();
        std::lock_guard lock(mutex);
        // The draw lies in [0, 1), so a share of 0 loses nothing. It comes after the lock because
        // the generator is shared state.
        if (std::uniform_real_distribution<double>(0.0, 1.0)(rng) < config.dropRate)
            return; // lost on the way in
        const std::optional<std::int32_t> playerId = PlayerOf(envelope);
        if (!playerId)
            return;
        Peer& peer = peers[*playerId];
        // Counts moves, not distinct addresses: the first address adds nothing, and going from A
        // to B and back to A gives 2.
        if (!peer.known || peer.endpoint != sender) {
            if (peer.known)
                ++peer.endpointChanges;
            peer.endpoint = sender;
            peer.known = true;
        }
        const Packet::OpCode op = envelope.opcode();
        ++peer.received[static_cast<int>(op)];
        switch (op) {
        case Packet::GAME:
            // The handlers below ignore the parse result because PlayerOf has already parsed the
            // same body as the same type.
            TakeGame(*playerId, peer, envelope, received);
            break;
        case Packet::GAME_INIT: {
            Packet::PlayerInitPacket report;
            (void)Packet::parseOpData(envelope, report);
            // Set before the check at the end of Take, so the report itself is not answered with
            // the start data.
            peer.loaded = true;
            peer.progress = report.progress();
            peer.progressReports.push_back(report.progress());
            // Comes after the new progress is stored, so the broadcast includes it.
            BroadcastProgress();
            break;
        }
        case Packet::GAME_PREPARED:
            peer.loaded = true;
            peer.prepared = true;
            if (started) {
                SendTo(peer, Packet::GAME_START, nullptr); // the one sent at the start may be lost
            } else if (AllPrepared()) {
                started = true;
                // More players than expected may be known. With two expected and three known, the
                // third gets its GAME_START from the branch above, once it reports ready itself.
                for (auto& [id, p] : peers)
                    if (p.prepared)
                        SendTo(p, Packet::GAME_START, nullptr);
            }
            break;
        case Packet::GAME_TO_END:
        case Packet::GAME_TO_EXIT: {
            // Ending stops frame making for the whole battle, while leaving affects this player
            // alone: its queued operations are dropped and the others play on.
            if (op == Packet::GAME_TO_END)
                endTaken = true;
            else {
                peer.left = true;
                peer.pending.clear();
            }
            Packet::GameEndToClientPacket taken;
            taken.set_gameid(config.gameId);
            taken.set_frame(static_cast<std::int32_t>(frames.size()));
            SendTo(peer, Packet::GAME_END, &taken);
            break;
        }
        case Packet::GAME_RESULT: {
            Packet::GameResultPacket result;
            (void)Packet::parseOpData(envelope, result);
            // A repeated result is answered but changes nothing, so a client may resend it until
            // the answer arrives.
            if (!peer.result)
                peer.result = result;
            if (!finalResult)
                finalResult = Ranked(std::move(result));
            SendTo(peer, Packet::GAME_RESULT, &*finalResult);
            break;
        }
        default:
            break; // GAME_ENTER, GAME_RECONNECTED and the closing GAME_END: counted, the address noted
        }
        // Checked after the switch, so a datagram that has just shown the player to be loaded does
        // not trigger it.
        if (!peer.loaded)
            SendStart(peer);
    }

    void TakeGame(std::int32_t playerId, Peer& peer, const Packet::NetPacket& envelope, std::int64_t received)
    {
        Packet::GamePacketToServer packet;
        (void)Packet::parseOpData(envelope, packet);
        // The stamps and the reported frame are updated even for a player that has left, since
        // Tick still sends it frame packets.
        peer.lastClientStamp = packet.clientsendstamp();
        peer.lastRecvStamp = received;
        peer.reportedFrame = packet.currentframe();
        if (peer.left)
            return;
        for (const Packet::GameOpToServer& op : packet.ops()) {
            // A client can resend operations until they are acknowledged. With 3 as the last
            // taken, a packet holding 2, 3 and 4 queues only 4. Ids must rise within a packet, or
            // the lower one is skipped.
            if (op.packetid() <= peer.lastTaken)
                continue;
            Packet::GameOpToClient out;
            out.set_playerid(playerId);
            out.set_x(op.x());
            out.set_y(op.y());
            out.set_cardid(op.cardid());
            out.set_placecardx(op.placecardx());
            out.set_placecardy(op.placecardy());
            out.set_slotid(op.slotid());
            out.set_changecard(op.changecard());
            out.set_packetid(op.packetid());
            out.set_command(op.command());
            peer.pending.push_back(std::move(out));
            peer.lastTaken = op.packetid();
        }
    }

    // The start data; a player that joins a running battle learns how far it got.
    void SendStart(Peer& peer)
    {
        // A copy, so the frame count set for a late joiner does not stay in the configured start
        // data.
        Packet::GameInitPacket start = config.start;
        if (started)
            start.set_currentframe(static_cast<std::int32_t>(frames.size()));
        SendTo(peer, Packet::GAME_INIT, &start);
    }

    void BroadcastProgress()
    {
        Packet::PlayerInitProgressPacket progress;
        for (const auto& [id, p] : peers) {
            // Players without a report are left out rather than listed with 0.
            if (!p.progress)
                continue;
            Packet::PlayerInitPacket* entry = progress.add_players();
            entry->set_gameid(config.gameId);
            entry->set_playerid(id);
            entry->set_progress(*p.progress);
        }
        for (auto& [id, p] : peers)
            if (p.known)
                SendTo(p, Packet::GAME_INIT_PROGRESS, &progress);
    }

    // The final result: this game's id and the figures only the server knows.
    Packet::GameResultPacket Ranked(Packet::GameResultPacket result) const
    {
        result.set_gameid(config.gameId);
        for (Packet::GameResultPacket::PlayerScorePacket& entry : *result.mutable_scores()) {
            // Any win value other than 1 counts as a loss. With ladder 10 and star 3, a win gives
            // star 4 and ladder 9, a loss star 2 and ladder 11.
            const std::int32_t change = entry.win() == 1 ? 1 : -1;
            entry.set_ladder(config.ladder);
            entry.set_star(config.star);
            entry.set_changestars(change);
            entry.set_newstar(config.star + change);
            entry.set_newladder(config.ladder - change);
        }
        return result;
    }

    bool AllPrepared() const
    {
        int prepared = 0;
        for (const auto& [id, p] : peers)
            prepared += p.prepared ? 1 : 0;
        // Players that prepared and then left still count.
        return prepared >= config.expectedPlayers;
    }

    void Arm()
    {
        // Counted from the end of the previous tick, so the real period is the configured one plus
        // the time the tick took.
        timer.expires_after(std::chrono::milliseconds(config.framePeriodMs));
        timer.async_wait([this](const std::error_code& ec) {
            // A wait that had already expired when Stop ran still completes
            // without error: the flag, not the error, ends the ticking.
            if (ec || stopping)
                return;
            Tick();
            Arm();
        });
    }

    void Tick()
    {
        std::lock_guard lock(mutex);
        if (!started)
            return; // no frame record before the start
        // After the end or the frame limit no record is added, but the sending below goes on, so
        // players can still fetch frames they missed.
        if (!endTaken && (config.maxFrames == 0 || static_cast<int>(frames.size()) < config.maxFrames)) {
            Packet::SingleFramePacket frame;
            frame.set_frame(static_cast<std::int32_t>(frames.size()) + 1);
            // A record is made even when nobody has an operation queued. A player with three
            // queued operations has them spread over three frames.
            for (auto& [id, peer] : peers) {
                if (peer.pending.empty())
                    continue;
                *frame.add_ops() = std::move(peer.pending.front());
                peer.pending.pop_front();
            }
            frames.push_back(std::move(frame));
        }
        if (silent)
            return;
        for (auto& [id, peer] : peers) {
            if (!peer.known)
                continue;
            Packet::GamePacket packet;
            packet.set_ackpacketid(peer.lastTaken);
            packet.set_clientsendstamp(peer.lastClientStamp);
            packet.set_serverrecvstamp(peer.lastRecvStamp);
            packet.set_serversendstamp(nowMs());
            // The reported frame number equals the index of the next frame to send. With 40
            // frames, 5 reported and a limit of 32, indices 5 to 36 go out, which are frames 6 to
            // 37. The clamp keeps a negative or too high report inside the list; a player that is
            // up to date gets a packet with no frames but with its acknowledgement.
            const int first = std::clamp(peer.reportedFrame, 0, static_cast<int>(frames.size()));
            const int last = std::min(static_cast<int>(frames.size()), first + config.maxFramesPerPacket);
            for (int i = first; i < last; ++i)
                *packet.add_frames() = frames[static_cast<std::size_t>(i)];
            SendTo(peer, Packet::GAME, &packet);
        }
        // Lets a held datagram go at the end of the tick if nothing sent since has released it.
        if (heldBack) {
            Raw(heldBack->first, heldBack->second);
            heldBack.reset();
        }
    }

    // One envelope to a player, through the faults; `message` none for an
    // operation whose body is not read.
    void SendTo(Peer& peer, Packet::OpCode op, const google::protobuf::MessageLite* message)
    {
        // Silent messages are not counted as sent, unlike those lost in Send.
        if (silent)
            return;
        ++peer.sent[static_cast<int>(op)];
        Packet::NetPacket envelope;
        envelope.set_opcode(op);
        if (message)
            envelope.set_opdata(message->SerializeAsString());
        Send(envelope.SerializeAsString(), peer.endpoint);
    }

    // Applies the configured faults to one outgoing datagram.
    void Send(const std::string& bytes, const udp::endpoint& to)
    {
        std::uniform_real_distribution<double> share(0.0, 1.0);
        if (share(rng) < config.dropRate)
            return;
        // With A held and B next, B goes out first and A follows it. While one is held no second
        // can be, and a lost datagram does not release it.
        if (!heldBack && share(rng) < config.reorderRate) {
            heldBack.emplace(bytes, to);
            return;
        }
        Raw(bytes, to);
        if (share(rng) < config.duplicateRate)
            Raw(bytes, to);
        if (heldBack) {
            Raw(heldBack->first, heldBack->second);
            heldBack.reset();
        }
    }

    void Raw(const std::string& bytes, const udp::endpoint& to)
    {
        // A send error is dropped like a lost datagram; the overload without an error code would
        // throw on the relay's thread.
        std::error_code ignored;
        socket.send_to(asio::buffer(bytes), to, 0, ignored);
    }

    // The caller must hold the mutex for as long as it uses the pointer. Unlike the lookup in
    // Take, this does not create an entry for an unknown player.
    const Peer* Find(std::int32_t playerId) const
    {
        const auto peer = peers.find(playerId);
        return peer == peers.end() ? nullptr : &peer->second;
    }
};

Relay::Relay(RelayConfig config) : m_impl(std::make_unique<Impl>(config)) {}

// Stop has to join the thread first, as destroying a joinable std::thread ends the program.
Relay::~Relay() { Stop(); }

// Throws when the socket cannot be opened or bound. The receive and the timer are queued before
// the thread starts, because run returns at once when it has no work.
void Relay::Start()
{
    Impl& s = *m_impl;
    s.socket.open(udp::v4());
    s.socket.bind(udp::endpoint(asio::ip::make_address_v4("127.0.0.1"), 0));
    s.port = s.socket.local_endpoint().port();
    s.Receive();
    s.Arm();
    s.thread = std::thread([&s] { s.io.run(); });
}

void Relay::Stop()
{
    Impl& s = *m_impl;
    // Makes Stop do nothing before Start or when called a second time, as the destructor does
    // after an explicit Stop.
    if (!s.thread.joinable())
        return;
    // Posted to the relay's thread because the socket and the timer must not be used from two
    // threads at once. Cancelling and closing end the pending waits, so run is left without work
    // and the join returns.
    asio::post(s.io, [&s] {
        std::error_code ignored;
        s.stopping = true;
        s.timer.cancel();
        s.socket.close(ignored);
    });
    s.thread.join();
}

int Relay::Port() const { return m_impl->port; }

void Relay::SetSilent(bool silent)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->silent = silent;
}

void Relay::SetFaults(double dropRate, double reorderRate, double duplicateRate)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->config.dropRate = dropRate;
    m_impl->config.reorderRate = reorderRate;
    m_impl->config.duplicateRate = duplicateRate;
}

bool Relay::Started() const
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->started;
}

bool Relay::EndTaken() const
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->endTaken;
}

int Relay::FrameCount() const
{
    std::lock_guard lock(m_impl->mutex);
    return static_cast<int>(m_impl->frames.size());
}

std::vector<RelayedOp> Relay::FrameOps(int frame) const
{
    std::lock_guard lock(m_impl->mutex);
    std::vector<RelayedOp> out;
    // Frame 0, a negative number or a frame not yet made gives an empty list, the same as a frame
    // without operations.
    if (frame < 1 || frame > static_cast<int>(m_impl->frames.size()))
        return out;
    for (const Packet::GameOpToClient& op : m_impl->frames[static_cast<std::size_t>(frame - 1)].ops())
        out.push_back(
            {op.playerid(), op.packetid(), op.x(), op.y(), op.cardid(), static_cast<std::int32_t>(op.command())});
    return out;
}

int Relay::ReceivedCount(std::int32_t playerId, int opCode) const
{
    std::lock_guard lock(m_impl->mutex);
    const Impl::Peer* peer = m_impl->Find(playerId);
    if (!peer)
        return 0;
    const auto count = peer->received.find(opCode);
    return count == peer->received.end() ? 0 : count->second;
}

bool Relay::WaitReceived(std::int32_t playerId, int opCode, int count, std::chrono::milliseconds bound) const
{
    std::unique_lock lock(m_impl->mutex);
    // The count runs from the relay's start, not from this call: to wait for one more datagram,
    // pass the current ReceivedCount plus 1. Take counts and handles a datagram under one lock, so
    // its effects are visible once this returns true.
    return m_impl->taken.wait_for(lock, bound, [&] {
        const Impl::Peer* peer = m_impl->Find(playerId);
        if (!peer)
            return false;
        const auto taken = peer->received.find(opCode);
        return taken != peer->received.end() && taken->second >= count;
    });
}

int Relay::SentCount(std::int32_t playerId, int opCode) const
{
    std::lock_guard lock(m_impl->mutex);
    const Impl::Peer* peer = m_impl->Find(playerId);
    if (!peer)
        return 0;
    const auto count = peer->sent.find(opCode);
    return count == peer->sent.end() ? 0 : count->second;
}

std::int32_t Relay::AckOf(std::int32_t playerId) const
{
    std::lock_guard lock(m_impl->mutex);
    const Impl::Peer* peer = m_impl->Find(playerId);
    // 0 stands both for an unknown player and for one with no operation taken.
    return peer ? peer->lastTaken : 0;
}

int Relay::EndpointChanges(std::int32_t playerId) const
{
    std::lock_guard lock(m_impl->mutex);
    const Impl::Peer* peer = m_impl->Find(playerId);
    return peer ? peer->endpointChanges : 0;
}

std::optional<std::int32_t> Relay::ProgressOf(std::int32_t playerId) const
{
    std::lock_guard lock(m_impl->mutex);
    const Impl::Peer* peer = m_impl->Find(playerId);
    return peer ? peer->progress : std::nullopt;
}

std::vector<std::int32_t> Relay::ProgressReports(std::int32_t playerId) const
{
    std::lock_guard lock(m_impl->mutex);
    const Impl::Peer* peer = m_impl->Find(playerId);
    return peer ? peer->progressReports : std::vector<std::int32_t>{};
}

std::optional<Packet::GameResultPacket> Relay::ResultOf(std::int32_t playerId) const
{
    std::lock_guard lock(m_impl->mutex);
    const Impl::Peer* peer = m_impl->Find(playerId);
    return peer ? peer->result : std::nullopt;
}

std::optional<Packet::GameResultPacket> Relay::FinalResult() const
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->finalResult;
}

} // namespace BattleRelay

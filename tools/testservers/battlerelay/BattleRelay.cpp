#include "BattleRelay.h"

#include "NetPacket.pb.h"
#include "packet/BattleDatagram.h"
#include "packet/PacketCodec.h"

#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>

#include <algorithm>
#include <chrono>
#include <span>
#include <deque>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

namespace BattleRelay {

namespace {

using asio::ip::udp;

std::int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

struct Relay::Impl {
    struct Peer {
        udp::endpoint endpoint;
        bool known = false;
        int endpointChanges = 0;
        std::int32_t lastTaken = 0;
        std::deque<Packet::GameOpToClient> pending;
        std::int64_t lastClientStamp = 0;
        std::int64_t lastRecvStamp = 0;
        std::int32_t reportedFrame = 0;
        std::map<int, int> received;
        bool prepared = false;
    };

    explicit Impl(RelayConfig c) : config(c), rng(c.seed) {}

    RelayConfig config;
    asio::io_context io;
    udp::socket socket{io};
    asio::steady_timer timer{io};
    std::thread thread;
    bool stopping = false; // set on the relay's thread; read only there
    std::uint8_t receiveBuffer[65536];
    udp::endpoint sender;
    int port = 0;

    // Guards everything below; held by the relay's thread while it works and by
    // the test's queries.
    mutable std::mutex mutex;
    std::map<std::int32_t, Peer> peers; // ordered by player id: the order of a frame's operations
    std::vector<Packet::SingleFramePacket> frames;
    std::mt19937 rng;
    bool silent = false;
    std::optional<std::pair<std::string, udp::endpoint>> heldBack;

    void Receive()
    {
        socket.async_receive_from(asio::buffer(receiveBuffer), sender, [this](const std::error_code& ec, std::size_t n) {
            if (stopping)
                return;
            if (!ec)
                Take(n);
            Receive();
        });
    }

    void Take(std::size_t n)
    {
        std::uint16_t gameIdLow = 0;
        Packet::NetPacket envelope;
        if (!Packet::parseClientDatagram(std::span<const std::uint8_t>(receiveBuffer, n), gameIdLow, envelope))
            return;
        if (gameIdLow != Packet::datagramGameId(config.gameId))
            return;
        const std::int64_t received = nowMs();
        std::lock_guard lock(mutex);
        if (std::uniform_real_distribution<double>(0.0, 1.0)(rng) < config.dropRate)
            return; // lost on the way in
        std::int32_t playerId = 0;
        switch (envelope.opcode()) {
        case Packet::GAME: {
            Packet::GamePacketToServer packet;
            if (!Packet::parseOpData(envelope, packet))
                return;
            playerId = packet.playerid();
            Peer& peer = peers[playerId];
            peer.lastClientStamp = packet.clientsendstamp();
            peer.lastRecvStamp = received;
            peer.reportedFrame = packet.currentframe();
            for (const Packet::GameOpToServer& op : packet.ops()) {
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
            break;
        }
        case Packet::GAME_RECONNECTED:
        case Packet::GAME_PREPARED: {
            Packet::GameEnterPacket packet;
            if (!Packet::parseOpData(envelope, packet))
                return;
            playerId = packet.playerid();
            break;
        }
        case Packet::GAME_INIT: {
            Packet::PlayerInitPacket packet;
            if (!Packet::parseOpData(envelope, packet))
                return;
            playerId = packet.playerid();
            break;
        }
        default:
            return;
        }
        Peer& peer = peers[playerId];
        if (!peer.known || peer.endpoint != sender) {
            if (peer.known)
                ++peer.endpointChanges;
            peer.endpoint = sender;
            peer.known = true;
        }
        ++peer.received[static_cast<int>(envelope.opcode())];
        if (envelope.opcode() == Packet::GAME_PREPARED)
            peer.prepared = true;
        if (envelope.opcode() == Packet::GAME_PREPARED && AllPrepared()) {
            // The start handshake: every expected player is ready.
            Packet::NetPacket start;
            start.set_opcode(Packet::GAME_START);
            const std::string bytes = start.SerializeAsString();
            for (auto& [id, p] : peers)
                if (p.prepared && !silent)
                    Send(bytes, p.endpoint);
        }
    }

    bool AllPrepared() const
    {
        int prepared = 0;
        for (const auto& [id, p] : peers)
            prepared += p.prepared ? 1 : 0;
        return prepared >= config.expectedPlayers;
    }

    void Arm()
    {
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
        if (config.maxFrames == 0 || static_cast<int>(frames.size()) < config.maxFrames) {
            Packet::SingleFramePacket frame;
            frame.set_frame(static_cast<std::int32_t>(frames.size()) + 1);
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
            const int first = std::clamp(peer.reportedFrame, 0, static_cast<int>(frames.size()));
            const int last = std::min(static_cast<int>(frames.size()), first + config.maxFramesPerPacket);
            for (int i = first; i < last; ++i)
                *packet.add_frames() = frames[static_cast<std::size_t>(i)];
            Packet::NetPacket envelope;
            envelope.set_opcode(Packet::GAME);
            envelope.set_opdata(packet.SerializeAsString());
            Send(envelope.SerializeAsString(), peer.endpoint);
        }
        if (heldBack) {
            Raw(heldBack->first, heldBack->second);
            heldBack.reset();
        }
    }

    // Applies the configured faults to one outgoing datagram.
    void Send(const std::string& bytes, const udp::endpoint& to)
    {
        std::uniform_real_distribution<double> share(0.0, 1.0);
        if (share(rng) < config.dropRate)
            return;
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
        std::error_code ignored;
        socket.send_to(asio::buffer(bytes), to, 0, ignored);
    }
};

Relay::Relay(RelayConfig config) : m_impl(std::make_unique<Impl>(config)) {}

Relay::~Relay() { Stop(); }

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
    if (!s.thread.joinable())
        return;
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

int Relay::FrameCount() const
{
    std::lock_guard lock(m_impl->mutex);
    return static_cast<int>(m_impl->frames.size());
}

std::vector<RelayedOp> Relay::FrameOps(int frame) const
{
    std::lock_guard lock(m_impl->mutex);
    std::vector<RelayedOp> out;
    if (frame < 1 || frame > static_cast<int>(m_impl->frames.size()))
        return out;
    for (const Packet::GameOpToClient& op : m_impl->frames[static_cast<std::size_t>(frame - 1)].ops())
        out.push_back({op.playerid(), op.packetid(), op.x(), op.y(), op.cardid(), static_cast<std::int32_t>(op.command())});
    return out;
}

int Relay::ReceivedCount(std::int32_t playerId, int opCode) const
{
    std::lock_guard lock(m_impl->mutex);
    const auto peer = m_impl->peers.find(playerId);
    if (peer == m_impl->peers.end())
        return 0;
    const auto count = peer->second.received.find(opCode);
    return count == peer->second.received.end() ? 0 : count->second;
}

std::int32_t Relay::AckOf(std::int32_t playerId) const
{
    std::lock_guard lock(m_impl->mutex);
    const auto peer = m_impl->peers.find(playerId);
    return peer == m_impl->peers.end() ? 0 : peer->second.lastTaken;
}

int Relay::EndpointChanges(std::int32_t playerId) const
{
    std::lock_guard lock(m_impl->mutex);
    const auto peer = m_impl->peers.find(playerId);
    return peer == m_impl->peers.end() ? 0 : peer->second.endpointChanges;
}

} // namespace BattleRelay

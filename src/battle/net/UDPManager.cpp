// The battle network manager (UDPManager.h has its contract and threads).
//
// Sections: local helpers | instance and clocks | battle set-up and the socket |
// operation records out | frame records in | socket callbacks, silence and
// reconnection | delay | copies under the lock

#include "battle/net/UDPManager.h"

#include "battle/core/GameData.h"
#include "battle/core/IMapObject.h"
#include "battle/core/MapInfo.h"
#include "battle/detail/BattleHost.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/player/PlayerLocal.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/net/NetErrorViewRequest.h"
#include "battle/net/SystemNetworkReachability.h"

#include "packet/PacketChecks.h"
#include "packet/PacketCodec.h"
#include "services/config/GameConfig.h"
#include "services/config/NotificationConfig.h"
#include "services/util/EngineTools.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <string_view>

namespace HotFix_Common {

// ---- Local helpers ----------------------------------------------------------

namespace {

// Steady rather than system time, so that an adjusted wall clock can neither fake a silence nor
// hide one.
const std::chrono::steady_clock::time_point g_runStart = std::chrono::steady_clock::now();

UDPManager::Clocks systemClocks()
{
    // Filled by position: the first entry becomes wallClockMs, the second monotonicSeconds.
    return {
        [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        },
        [] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_runStart).count(); },
    };
}

// The battle scene listens for it by this plain name.
constexpr std::string_view kGameStart = "GAME_START";

// Minus infinity makes the measured silence infinite until the first packet arrives, so
// OnUDPUpdate needs no separate case for a battle that has heard nothing yet.
constexpr double kNeverReceived = -std::numeric_limits<double>::infinity();

// The load screens, in the order in which the first registered one is served.
struct LoadScreen {
    std::string_view mediator;
    std::string_view progress;
};
constexpr std::array<LoadScreen, 4> kLoadScreens = {{
    {NotificationConfig::Battle1V1LoadMediator_NAME, NotificationConfig::Battle1V1LoadMediator_GAME_INIT_PROGRESS},
    {NotificationConfig::BattleLoadMediator_NAME, NotificationConfig::BattleLoadMediator_GAME_INIT_PROGRESS},
    {NotificationConfig::Battle3V3LoadMediator_NAME, NotificationConfig::Battle3V3LoadMediator_GAME_INIT_PROGRESS},
    {NotificationConfig::Battle2V2LoadMediator_NAME, NotificationConfig::Battle2V2LoadMediator_GAME_INIT_PROGRESS},
}};

// The joystick component times 100, truncated toward zero. A component outside
// [-1, 1] is held at the edge and a NaN counts as 0, so that no record carries
// a course that the other clients could not normalise.
std::int32_t joystickComponent(float v)
{
    // Only a NaN differs from itself. The test comes before the clamp, which would let a NaN
    // through to an integer conversion with undefined behaviour.
    if (!(v == v))
        return 0;
    v = std::clamp(v, -1.0F, 1.0F);
    // 0.707 becomes 70 and -0.999 becomes -99.
    return static_cast<std::int32_t>(v * 100.0F);
}

// Writes value / 100, rounded half away from zero, with exactly two decimals.
void appendHundredths(std::string& text, std::int64_t hundredths)
{
    // The callers pass non-negative values: 1205 gives 12, then the remainder 5, padded to 12.05.
    text += std::to_string(hundredths / 100);
    text += '.';
    const std::int64_t cents = hundredths % 100;
    if (cents < 10)
        text += '0';
    text += std::to_string(cents);
}

// Mean of `count` non-negative samples summing to `sum`, in hundredths, rounded half up.
std::int64_t meanHundredths(std::int64_t sum, std::int64_t count) { return (sum * 200 + count) / (2 * count); }

} // namespace

// ---- Instance and clocks ----------------------------------------------------

PendingCommands& PendingCommands::Default() { return UDPManager::Instance(); }

UDPManager& UDPManager::Instance()
{
    static UDPManager instance; // thread-safe creation on first use
    return instance;
}

// The descriptor starts empty rather than null because HandleGameInit dereferences the current one
// in order to copy it.
UDPManager::UDPManager()
    : m_clocks(systemClocks()), m_reachability(std::make_shared<SystemNetworkReachability>()),
      m_mapInfo(std::make_shared<const HotFix_Common::MapInfo>()), m_lastReceiveSeconds(kNeverReceived)
{}

UDPManager::~UDPManager()
{
    // The socket's thread calls back into this object: end it first.
    if (m_UDPClientUtils)
        m_UDPClientUtils->Disconnect();
}

// Both clocks are called without a check, wallClockMs and monotonicSeconds also from the receive
// handler on the socket's thread. m_clocks has no lock, so replace them while no socket is open.
void UDPManager::SetClocks(Clocks clocks)
{
    if (!clocks.wallClockMs || !clocks.monotonicSeconds)
        throw std::invalid_argument("UDPManager::SetClocks: both clocks are required");
    m_clocks = std::move(clocks);
}

// UDPReconnect dereferences the pointer unchecked, hence the refusal of null.
void UDPManager::SetReachability(std::shared_ptr<const INetworkReachability> reachability)
{
    if (!reachability)
        throw std::invalid_argument("UDPManager::SetReachability: none given");
    m_reachability = std::move(reachability);
}

// ---- Battle set-up and the socket -------------------------------------------

bool UDPManager::IsOnline() const { return g_gameMatchedPacket != nullptr && !GameData::g_bReplayMode; }

// Sets up one battle: ends the old socket, resets the state, publishes the descriptor, loads a
// given start packet and opens a socket last, if this battle needs one. The order matters, because
// the receive handler shares much of this state.
void UDPManager::Init(std::int32_t playerId, const Packet::GameInitPacket* gameInitPacket,
                      std::shared_ptr<const HotFix_Common::MapInfo> mapInfo)
{
    // The socket of an earlier battle goes first, whatever this battle is: its
    // server's late packets would otherwise reach the state reset below (an
    // acknowledgement empties the pending records, a result ends the battle).
    // Disconnect waits for a receive handler that is under way.
    if (m_UDPClientUtils) {
        m_UDPClientUtils->Disconnect();
        m_UDPClientUtils.reset();
    }
    const auto matched = g_gameMatchedPacket;
    // Player id 0 takes precedence over a match that is still set, so a replay gets kNoBattleGame
    // in any case. Stored before the new socket opens, so that its first result is compared with
    // the new id.
    m_nBattleGameId.store(playerId == 0 ? kNoBattleGame : matched ? matched->gameid() : 0);
    m_endExchange.Reset();
    m_nPlayerId = playerId;
    m_nHeartBeatId = 0;
    m_nHandledFrame = 0;
    {
        std::lock_guard lock(m_lock);
        // Zero means that the first frame record HandleGame accepts from the server is number 1.
        m_nCachedFrame = 0;
        m_listCachedSendCommand.clear();
        m_listCachedCommand.clear();
        m_listDelay.clear();
    }
    // Clearing a vector keeps its capacity, so a later battle reuses the room for 54014 records
    // (3600 * 4096 / 273 + 1) made by an earlier one.
    m_listCachedLocalRenderCommand.clear();
    if (playerId != 0)
        m_listCachedLocalRenderCommand.reserve(kLocalRecordsReserved);
    m_localFrameFiller = nullptr;
    PlacedCard.reset();
    PacketId = 0;
    gameCommand = Packet::Normal;
    m_lLastUDPReceiveStamp.store(0);
    m_lastReceiveSeconds.store(kNeverReceived);
    // Lets the next GAME_INIT set the room type again, until OnBattleStarted is called.
    m_bBattleBegun.store(false);

    // The descriptor is completed before it is published and is const from then on; a reader that
    // still holds the previous one keeps a whole object.
    if (!mapInfo) {
        auto fresh = std::make_shared<HotFix_Common::MapInfo>();
        if (gameInitPacket)
            fresh->MapSkin = gameInitPacket->map();
        mapInfo = std::move(fresh);
    }
    m_mapInfo.store(std::move(mapInfo));

    // Has to follow the clearing above, since it fills the frame queue and may give the exchange a
    // result.
    if (gameInitPacket)
        InitLogData(*gameInitPacket);

    if (playerId == 0) {
        // This flag makes IsOnline false even while a matched game is set, so a replay never waits
        // for a server.
        GameData::g_bReplayMode = true;
        return;
    }
    GameData::g_bReplayMode = false;

    if (!gameInitPacket && matched && !matched->ip().empty()) {
        m_serverAddress.reset(); // a new battle resolves the host again
        // Last, because packets may arrive as soon as the socket is open and must find the state
        // already reset.
        OpenSocket(false);
    }
}

// Loads a start packet that is already at hand: room type, the first recorded result if there is
// one, and the recorded frames, which PopFirstPacket then hands out in order.
void UDPManager::InitLogData(const Packet::GameInitPacket& gameInitPacket)
{
    // An own copy, since readers may keep the shared pointer longer than the caller keeps its
    // packet.
    auto packet = std::make_shared<const Packet::GameInitPacket>(gameInitPacket);
    GameData::g_GameType.store(packet->gametype());
    if (packet->gameresult_size() > 0)
        m_endExchange.SetRecordedResult(packet->gameresult(0));
    {
        std::lock_guard lock(m_lock);
        for (const Packet::SingleFramePacket& frame : packet->frames())
            m_listCachedCommand.push_back(frame);
        // The first recorded frame is not played: a packet with 100 frames leaves 99 in the queue.
        // The test covers a packet without frames.
        if (!m_listCachedCommand.empty())
            m_listCachedCommand.pop_front();
    }
    // Published after the queue is filled, so whoever sees the new packet finds its frames
    // waiting.
    m_gameInitPacket.store(std::move(packet));
}

void UDPManager::OnBattleStarted() noexcept { m_bBattleBegun.store(true); }

// Opens a socket to the matched game's server, for a first connection and for a reopening alike.
// The flag only selects the ready callback: the first open raises a notification, a reopening
// announces the player to the server again.
void UDPManager::OpenSocket(bool reconnect)
{
    const auto matched = g_gameMatchedPacket;
    if (!matched)
        return;
    if (!Packet::checkPort(matched->port())) {
        EngineTools::LogError("UDPManager: GameMatchedPacket.port " + std::to_string(matched->port()) +
                              " outside 1..65535, no battle socket");
        return;
    }
    UDPClientUtils::Target target;
    target.host = GameConfig::TcpClient;
    // Unset on a battle's first open; a reopening passes the address kept from the last open that
    // succeeded.
    target.address = m_serverAddress;
    target.port = matched->port();
    target.gameId = matched->gameid();
    target.ip = matched->ip();
    target.replayMode = GameData::g_bReplayMode;

    // The new socket is in place before it opens: its ready callback sends at once.
    m_UDPClientUtils = std::make_unique<UDPClientUtils>();
    // The callbacks capture this, so the socket has to be disconnected before the manager goes
    // away; the destructor does so.
    try {
        m_UDPClientUtils->InitSocket(
            target, [this, reconnect] { reconnect ? OnUDPClientReconnected() : OnUDPClientInited(); },
            [this](const Packet::NetPacket& packet) { OnUDPClientReceiveData(packet); });
        // Not reached when InitSocket throws, so a failed open leaves the earlier address in
        // place.
        m_serverAddress = m_UDPClientUtils->ServerAddress();
    } catch (const std::exception& e) {
        // The silence watch tries again on its own schedule.
        EngineTools::LogError(std::string("UDPManager: battle socket not opened: ") + e.what());
    }
}

// ---- Operation records out --------------------------------------------------

void UDPManager::AddCommand()
{
    // With a start frame of 10, the first record is made at logic frame 11. The early returns in
    // this method leave the pending card and flags untouched for a later call.
    if (GameData::g_uGameLogicFrame <= GameData::g_uGameStartFrame || !m_player)
        return;
    const Packet::RoomType room = GameData::g_GameType.load();
    const bool heroless = room == Packet::ROOM_3V3_TREASURE || room == Packet::ROOM_2V2 ||
        (GameData::g_map && GameData::g_map->Catalog == MapCatalog::AdventureMagic);
    // In the modes picked out above, a player without a living hero still makes records; in the
    // others a missing or killed hero stops them.
    if (!heroless && (!m_player->m_hero || m_player->m_hero->m_bKilled))
        return;
    {
        // Whatever is pending stays pending until a record can be made.
        std::lock_guard lock(m_lock);
        // The lock is released between this check and the push below, yet the push finds room: the
        // socket's thread only removes records, and additions come from this method on the main
        // thread.
        if (m_listCachedSendCommand.size() >= kMaxWaitingRecords)
            return;
    }

    Packet::GameOpToServer op;
    op.set_status(m_player->GetStatus());
    // Copied but not cleared, unlike the card and the two flags below: the bits go into later
    // records too, until gameCommand is changed elsewhere or by Init.
    m_cachedGameCommand = gameCommand;
    const PlayerLocal::Joystick joystick = m_player->JoystickPosition();
    // The engine's vector equality: a squared length below 1e-10 is zero.
    if (joystick.x * joystick.x + joystick.y * joystick.y >= 1e-10F) {
        // A component of 0.5 is sent as 50. A centred stick sets neither field and does not count
        // as a move.
        op.set_x(joystickComponent(joystick.x));
        op.set_y(joystickComponent(joystick.y));
        ++SendMoveCommandCount;
    }
    if (PlacedCard) {
        op.set_cardid(PlacedCard->cardBase() ? PlacedCard->cardBase()->m_nCardId : 0);
        op.set_placecardx(PlacedCard->X());
        op.set_placecardy(PlacedCard->Y());
        op.set_slotid(PlacedCard->SlotId());
        // Consumed here, so that one placement goes into one record only.
        PlacedCard.reset();
    }
    // Two flags in one number: 1 for a changed card, 2 for a drawn one, 3 for both.
    std::int32_t changeCard = 0;
    if (ChangedCard) {
        changeCard = 1;
        ChangedCard = false;
    }
    if (DrawCard) {
        changeCard += 2;
        DrawCard = false;
    }
    op.set_changecard(changeCard);
    {
        std::lock_guard lock(m_lock);
        // Numbered only once the record is certain, so the ids of a battle run 1, 2, 3 without
        // gaps. The acknowledgement in HandleGame relies on their rising order.
        ++PacketId;
        op.set_packetid(PacketId);
        op.set_command(static_cast<Packet::GameCommand>(m_cachedGameCommand));
        m_listCachedSendCommand.push_back(op);
    }
    // The copy in the send queue goes once it is acknowledged or used locally; this one stays in
    // the battle's record history until the next Init.
    m_listCachedLocalRenderCommand.push_back(std::move(op));
}

// Repeats the waiting records on every call until the server acknowledges them, so a lost datagram
// is made good by the next one. With nothing waiting the packet still goes out, carrying the
// heartbeat id and the handled frame.
void UDPManager::SendCommand()
{
    const auto matched = g_gameMatchedPacket;
    if (!matched)
        return;
    ++m_nHeartBeatId;
    Packet::GamePacketToServer packet;
    packet.set_heartid(m_nHeartBeatId);
    packet.set_clientsendstamp(m_clocks.wallClockMs());
    packet.set_playerid(m_nPlayerId);
    packet.set_gameid(matched->gameid());
    packet.set_currentframe(m_nHandledFrame);
    {
        std::lock_guard lock(m_lock);
        // At most 4 records can wait, so the packet limit of 24 does not cut anything off. They
        // are copied, not moved, because they stay queued until acknowledged.
        const std::size_t n = std::min<std::size_t>(m_listCachedSendCommand.size(), kMaxRecordsPerPacket);
        for (std::size_t i = 0; i < n; ++i)
            *packet.add_ops() = m_listCachedSendCommand[i];
    }
    // Sent after the lock is released, so that the receive handler does not wait for the send.
    SendData(packet, Packet::GAME);
}

// The envelope is a single reused member without a lock, so calls must not overlap.
void UDPManager::SendData(const google::protobuf::MessageLite& message, Packet::OpCode opCode)
{
    if (!m_UDPClientUtils || !m_UDPClientUtils->IsConnected())
        return;
    Packet::buildEnvelope(opCode, message, m_sendEnvelope);
    m_UDPClientUtils->SocketSend(m_sendEnvelope);
}

// ---- Frame records in -------------------------------------------------------

std::optional<Packet::SingleFramePacket> UDPManager::PopFirstPacket()
{
    // Constructed in place so that the other overload has a packet to fill; reset again when there
    // is no frame.
    std::optional<Packet::SingleFramePacket> frame(std::in_place);
    if (!PopFirstPacket(*frame))
        frame.reset();
    return frame;
}

// Queued frames come first in every mode. Once the queue is empty, an online battle gets false,
// while a local battle, or a replay whose recorded frames have run out, gets a frame built here.
bool UDPManager::PopFirstPacket(Packet::SingleFramePacket& into)
{
    into.Clear();
    {
        std::lock_guard lock(m_lock);
        if (!m_listCachedCommand.empty()) {
            // Swapping avoids a copy of the frame under the lock; the queue's entry receives the
            // cleared packet and is then dropped.
            into.Swap(&m_listCachedCommand.front());
            m_listCachedCommand.pop_front();
            return true;
        }
    }
    if (IsOnline())
        return false; // the loop waits for the server
    // No server: the frame record is built here, with the oldest waiting record.
    Packet::SingleFramePacket* frame = &into;
    // At logic frame 41 this builds frame 42.
    frame->set_frame(GameData::g_uGameLogicFrame + 1);
    std::optional<Packet::GameOpToServer> record;
    {
        std::lock_guard lock(m_lock);
        if (!m_listCachedSendCommand.empty()) {
            // No server acknowledges records here, so taking one out per frame is what keeps the
            // queue below its limit and lets AddCommand go on.
            record.emplace(std::move(m_listCachedSendCommand.front()));
            m_listCachedSendCommand.pop_front();
        }
    }
    if (record) {
        // The outgoing and incoming record types differ: the player id is added here, and the
        // status is not carried over.
        Packet::GameOpToClient* op = frame->add_ops();
        op->set_playerid(m_nPlayerId);
        op->set_x(record->x());
        op->set_y(record->y());
        op->set_cardid(record->cardid());
        op->set_placecardx(record->placecardx());
        op->set_placecardy(record->placecardy());
        op->set_slotid(record->slotid());
        op->set_changecard(record->changecard());
        op->set_packetid(record->packetid());
        op->set_command(record->command());
    }
    // Called without m_lock, which is not recursive, so the filler may use the manager's locking
    // accessors.
    if (m_localFrameFiller && !GameData::g_bReplayMode)
        m_localFrameFiller(*frame);
    return true;
}

void UDPManager::OnUDPClientReceiveData(const Packet::NetPacket& netPacket)
{
    // Read before any parsing or waiting for the lock, so that neither is counted as network
    // delay.
    const std::int64_t receivedAt = m_clocks.wallClockMs();
    m_lLastUDPReceiveStamp.store(receivedAt);
    // Stored for each packet before its opcode is looked at: even one with an unknown opcode or an
    // unreadable body ends the silence.
    m_lastReceiveSeconds.store(m_clocks.monotonicSeconds());
    switch (netPacket.opcode()) {
    case Packet::GAME:
        HandleGame(netPacket, receivedAt);
        break;
    case Packet::GAME_INIT:
        HandleGameInit(netPacket);
        break;
    case Packet::GAME_INIT_PROGRESS:
        HandleGameInitProgress(netPacket);
        break;
    case Packet::GAME_START:
        detail::QueueOnMainThread([] { detail::SendNotification(kGameStart); });
        break;
    case Packet::GAME_RESULT: {
        Packet::GameResultPacket result;
        if (!Packet::parseOpData(netPacket, result))
            break;
        if (const std::int64_t battle = m_nBattleGameId.load(); result.gameid() != battle) {
            EngineTools::LogWarning("UDPManager: GAME_RESULT of game " + std::to_string(result.gameid()) +
                                    (battle == kNoBattleGame ? std::string(" in a replay")
                                                             : " in the battle of game " + std::to_string(battle)) +
                                    " dropped");
            break;
        }
        m_endExchange.OnGameResult(std::move(result));
        break;
    }
    case Packet::GAME_END:
        m_endExchange.OnGameEnd(); // its body is not read
        break;
    default:
        // Other operations only refresh the receive time.
        break;
    }
}

void UDPManager::HandleGame(const Packet::NetPacket& netPacket, std::int64_t receivedAt)
{
    Packet::GamePacket& packet = m_receivedGame;
    if (!Packet::parseOpData(netPacket, packet))
        return;
    {
        std::lock_guard lock(m_lock);
        // One acknowledgement covers all ids up to its own: with 5, 6 and 7 waiting, an
        // ackpacketid of 6 removes 5 and 6, and SendCommand repeats 7.
        while (!m_listCachedSendCommand.empty() && m_listCachedSendCommand.front().packetid() <= packet.ackpacketid())
            m_listCachedSendCommand.pop_front();
        // With m_nCachedFrame at 10, a packet holding frames 10, 11, 12 and 14 adds 11 and 12.
        // Frame 14 is taken only if it comes again after 13.
        for (Packet::SingleFramePacket& frame : *packet.mutable_frames()) {
            // Strictly in order: a repeat or a record beyond a gap is dropped.
            if (frame.frame() != m_nCachedFrame + 1)
                continue;
            m_listCachedCommand.push_back(std::move(frame));
            ++m_nCachedFrame;
        }
    }
    const std::int64_t clientSend = packet.clientsendstamp();
    const std::int64_t serverRecv = packet.serverrecvstamp();
    // Packets without these stamps give no delay sample; their acknowledgement and frames have
    // already been taken above.
    if (clientSend <= 0 || serverRecv <= 0)
        return;
    // Peer-given stamps: an overflowing difference is no sample.
    std::int64_t roundTrip = 0, held = 0, sample = 0;
    // The sample is the round trip less the time the server held the packet: sent at 1000,
    // received at 1080, held from 5000 to 5020 gives 80 - 20 = 60 ms. Each difference uses stamps
    // of one side, so an offset between the two clocks cancels out.
    if (__builtin_sub_overflow(receivedAt, clientSend, &roundTrip) ||
        __builtin_sub_overflow(packet.serversendstamp(), serverRecv, &held) ||
        __builtin_sub_overflow(roundTrip, held, &sample))
        return;
    // Samples outside the bounds are left out, not clamped: 459 counts, 460 does not and leaves
    // the averages unchanged.
    if (sample < kMinDelaySample || sample > kMaxDelaySample)
        return;
    std::lock_guard lock(m_lock);
    m_listDelay.push_back(sample);
}

void UDPManager::HandleGameInit(const Packet::NetPacket& netPacket)
{
    auto packet = std::make_shared<Packet::GameInitPacket>();
    if (!Packet::parseOpData(netPacket, *packet))
        return;
    // The main thread may be reading the current descriptor: publish a new one whole.
    auto info = std::make_shared<HotFix_Common::MapInfo>(*m_mapInfo.load());
    // The rest of the copied descriptor stays as it was, apart from the map data set below.
    info->MapSkin = packet->map();
    // After the start only the room type is protected; the skin, the map data and the start packet
    // are still replaced.
    if (m_bBattleBegun.load())
        EngineTools::LogWarning("UDPManager: GAME_INIT after the battle began; room type " +
                                std::to_string(static_cast<int>(GameData::g_GameType.load())) + " kept");
    else
        GameData::g_GameType.store(packet->gametype());
    info->SetTdMapData(packet->has_mapdata() ? &packet->mapdata() : nullptr);
    m_mapInfo.store(std::move(info));
    // Last: whoever sees the start data sees its room type and descriptor too.
    m_gameInitPacket.store(packet);
    detail::QueueOnMainThread([] { detail::SendNotification(NotificationConfig::UDP_ENTER_GAME); });
}

void UDPManager::HandleGameInitProgress(const Packet::NetPacket& netPacket)
{
    auto packet = std::make_shared<Packet::PlayerInitProgressPacket>();
    if (!Packet::parseOpData(netPacket, *packet))
        return;
    // Shared as const: the queued call holds its own reference, which keeps the body alive until
    // delivery.
    std::shared_ptr<const Packet::PlayerInitProgressPacket> body = std::move(packet);
    // Which load screen is registered is asked on the main thread, at delivery.
    detail::QueueOnMainThread([body] {
        // The first registered screen takes the notification and ends the search; with none
        // registered, the progress is dropped.
        for (const LoadScreen& screen : kLoadScreens) {
            if (detail::HasMediator(screen.mediator)) {
                detail::SendNotification(screen.progress, body);
                return;
            }
        }
    });
}

// ---- Socket callbacks, silence and reconnection -----------------------------

void UDPManager::OnUDPClientInited()
{
    EngineTools::Log("OnUDPClientInited");
    // Sent directly instead of through the dispatcher, so this callback has to run on the main
    // thread.
    detail::SendNotification(NotificationConfig::UDP_INITED);
}

// Tells the server which game and player the new socket belongs to. No notification is raised,
// unlike after the first open.
void UDPManager::OnUDPClientReconnected()
{
    const auto matched = g_gameMatchedPacket;
    Packet::GameEnterPacket packet;
    packet.set_gameid(matched ? matched->gameid() : 0);
    packet.set_playerid(m_nPlayerId);
    SendData(packet, Packet::GAME_RECONNECTED);
}

void UDPManager::OnUDPUpdate()
{
    if (!IsOnline())
        return;
    const double now = m_clocks.monotonicSeconds();
    // With the last packet at 10.0 s, a call at 12.9 s measures 2900 ms and hides the error view;
    // one at 13.1 s measures 3100 ms and goes on to the reconnection check.
    const double silentMs = (now - m_lastReceiveSeconds.load()) * 1000.0;
    if (silentMs <= static_cast<double>(kSilenceMs)) {
        NetErrorViewRequest::Hide();
        return;
    }
    // An attempt does not touch the receive time, so attempts repeat at this interval until a
    // packet really arrives.
    if (now - m_fReconnectTime >= kReconnectInterval)
        UDPReconnect();
}

void UDPManager::UDPReconnect()
{
    // Set before the reachability test, so that a device without a network is also asked once per
    // interval and not on every call.
    m_fReconnectTime = m_clocks.monotonicSeconds();
    NetErrorViewRequest::Show();
    if (m_reachability->internetReachability() == NetworkReachability::NotReachable)
        return;
    EngineTools::LogError("udp re init+++++++++++++++++++++++++++++++++++++++++++++++++++++++");
    // The old receive handler has to end before a new socket starts, since both would parse into
    // m_receivedGame, which has no lock.
    if (m_UDPClientUtils)
        m_UDPClientUtils->Disconnect();
    // Queued frame records, unacknowledged records and m_nCachedFrame stay.
    OpenSocket(true);
}

// The socket object stays in place. While the battle counts as online, OnUDPUpdate can still
// reopen the connection once the silence limit has passed.
void UDPManager::CloseUdpConnection()
{
    if (m_UDPClientUtils)
        m_UDPClientUtils->Disconnect();
}

// ---- Delay ------------------------------------------------------------------

std::int64_t UDPManager::GetUDPDelay() const
{
    constexpr std::size_t kWindow = 30;
    std::lock_guard lock(m_lock);
    if (m_listDelay.size() < kWindow)
        return 0;
    std::int64_t sum = 0;
    // With 45 samples this sums indexes 15 to 44, the latest 30.
    for (std::size_t i = m_listDelay.size() - kWindow; i < m_listDelay.size(); ++i)
        sum += m_listDelay[i];
    // Whole milliseconds, with the fraction dropped: a sum of 1799 gives 59.
    return sum / static_cast<std::int64_t>(kWindow);
}

std::string UDPManager::GetUDPDelayString() const
{
    std::vector<std::int64_t> samples;
    {
        std::lock_guard lock(m_lock);
        // Copied under the lock and evaluated outside it, so that the sort does not hold up the
        // receive handler.
        samples = m_listDelay;
    }
    if (samples.empty())
        return "0.00,0.00,0.00";
    // A sorted copy: sorting the samples themselves would make the next
    // GetUDPDelay average the largest samples instead of the latest.
    std::sort(samples.begin(), samples.end());
    const auto count = static_cast<std::int64_t>(samples.size());
    std::int64_t sum = 0;
    for (std::int64_t s : samples)
        sum += s;
    // One hundredth of the samples, but at least one: 250 samples give 2, and 40 give 1.
    const std::int64_t k = std::max<std::int64_t>(1, count / 100);
    std::int64_t topSum = 0;
    for (std::int64_t i = count - k; i < count; ++i)
        topSum += samples[static_cast<std::size_t>(i)];
    std::string text;
    // Samples 1, 2 and 2 give (5 * 200 + 3) / 6 = 167, written as 1.67.
    appendHundredths(text, meanHundredths(sum, count));
    text += ',';
    // Samples are whole milliseconds, so 87 becomes 8700 and is written as 87.00.
    appendHundredths(text, samples.back() * 100);
    text += ',';
    appendHundredths(text, meanHundredths(topSum, k));
    return text;
}

// ---- Copies under the lock --------------------------------------------------

std::size_t UDPManager::ListCachedCommandCount() const
{
    std::lock_guard lock(m_lock);
    return m_listCachedCommand.size();
}

std::vector<Packet::SingleFramePacket> UDPManager::ListCachedCommand() const
{
    std::lock_guard lock(m_lock);
    // The copy is made while the lock is held; the queue may have changed by the time the caller
    // reads it.
    return {m_listCachedCommand.begin(), m_listCachedCommand.end()};
}

std::vector<Packet::GameOpToServer> UDPManager::CachedSendCommand() const
{
    std::lock_guard lock(m_lock);
    std::vector<Packet::GameOpToServer> copy;
    copy.reserve(m_listCachedSendCommand.size());
    // The ring offers no iterators; index 0 is the oldest record, so the copy keeps the sending
    // order.
    for (std::size_t i = 0; i < m_listCachedSendCommand.size(); ++i)
        copy.push_back(m_listCachedSendCommand[i]);
    return copy;
}

std::vector<std::int64_t> UDPManager::DelaySamples() const
{
    std::lock_guard lock(m_lock);
    return m_listDelay;
}

std::int32_t UDPManager::CachedFrame() const
{
    std::lock_guard lock(m_lock);
    return m_nCachedFrame;
}

// Main thread only: m_UDPClientUtils is replaced there without a lock. False before a first socket
// exists.
bool UDPManager::IsSocketConnected() const { return m_UDPClientUtils && m_UDPClientUtils->IsConnected(); }

} // namespace HotFix_Common

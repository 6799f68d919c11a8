#pragma once
// sim-float: an online rendered frame's engine time, for the loop's float clock
// The one door through which a battle is run: every caller (the headless
// runner, the battle scene, the card preview, the test bench, the tests)
// starts a battle from a start packet and its content through a session,
// installs one view set, steps it, takes its digest (BattleDigest) and resets
// it. Start runs the set-up in the one order every battle has: the battle
// globals reset, the network manager given the start packet, the map made and
// its level loaded (the map size and centre from its grid), the battle logic
// started, the random stream seeded, one player per seat, the map's
// battle-ready step. The session owns the battle's network manager and its
// battle logic; the battle globals are the session's from Start to Reset, so
// one session runs at a time. Main thread only.

#include "battle/loop/BattleDigest.h"
#include "battle/modes/maps/MapLoader.h"
#include "battle/view/BattleViews.h"

#include "lockstep/FixVector2.h"
#include "packet/Fwd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Runtime;
} // namespace Engine

namespace HotFix_Common {

class BattleLogic;
class MapInfo;
class MapObject;
class Player;
class Troop;
class UDPManager;

class BattleSession {
public:
    // Where the map's level (its markers and navigation grid) comes from.
    enum class Level {
        Bundle, // the map's own templates and grid data, through MapLoader (the shipped maps)
        Given,  // Content::levelObject, made by the caller and handed to MapObject::Init
        None,   // no level: the map runs on its rules alone
    };
    // One seat's player made from its start-packet entry in `troop`, as
    // PlayerFactory::create makes it (the default).
    using SeatMaker =
        std::function<Player*(const Packet::PlayerPacket& seat, Troop& troop, std::int32_t index, UDPManager& net)>;

    // What a battle starts from beside its start packet.
    struct Content {
        // The seat this client plays; 0: none (a replay).
        std::int32_t localPlayerId = 0;
        // The map descriptor; none: DefaultMapInfo.
        std::shared_ptr<MapInfo> info;
        // A map the caller made (a test's own rules); none: the map of the
        // room type (MapFactory), with the energy cap of its mode.
        std::shared_ptr<MapObject> map;
        Level level = Level::Bundle;
        Engine::GameObject* levelObject = nullptr; // with Level::Given
        // Without a loaded grid (Level::Given and Level::None): the map's
        // size in cells and its centre.
        LockStep::FixVector2 mapSize;
        LockStep::FixVector2 mapCenter;
        // Hooks of a caller that makes part of the battle itself: before the
        // seats (after the seed) and after them (before the map's
        // battle-ready step).
        std::function<void()> beforeSeats;
        std::function<void()> afterSeats;
        // None: PlayerFactory::create.
        SeatMaker makeSeat;
        // An online battle: the network manager is already connected to the
        // battle server (UDPManager::g_gameMatchedPacket) and holds the
        // server's start data, which `start` is; Begin keeps the connection
        // and the descriptor the start data gave it.
        bool online = false;
    };

    BattleSession();
    // Reset.
    ~BattleSession();
    BattleSession(const BattleSession&) = delete;
    BattleSession& operator=(const BattleSession&) = delete;

    // Every seat of `start` as PlayerFactory would make it: the first fault
    // found, or none.
    [[nodiscard]] static std::optional<std::string> CheckStart(const Packet::GameInitPacket& start);

    // The descriptor of `start` when the content names none: the packet's map
    // as skin, and a tower-defence battle's bases.
    [[nodiscard]] static std::shared_ptr<MapInfo> DefaultMapInfo(const Packet::GameInitPacket& start);

    // Starts the battle of `start` (kept by the network manager) on
    // `content`; `runtime` holds the map's objects and must outlive the
    // battle (required with Level::Bundle: std::invalid_argument without
    // one). None when it started; else why not (a seat that does not check,
    // a room without a map this client plays, a map that does not load), and
    // the battle is left to Reset.
    [[nodiscard]] std::optional<std::string> Start(const Packet::GameInitPacket& start, Content content,
                                                   Engine::Runtime* runtime);

    // Start in two halves, for a caller that loads the map's level itself
    // over several frames (the battle scene): Begin checks the seats, resets
    // the battle globals, gives the network manager `start` (which must
    // outlive the battle) and makes the map (GameData::g_map), and keeps
    // `content` for Finish; the caller then loads the level of Map() and
    // calls MapObject::Init on it. Finish takes the map's size and centre
    // from `level`'s grid (none: the content's mapSize and mapCenter), then
    // starts the battle logic, seeds the random stream, seats the players
    // and runs the map's battle-ready step. Start is Begin, the level of
    // Content::level, then Finish. Each: none when it went on; else why not,
    // and the battle is left to Reset.
    [[nodiscard]] std::optional<std::string> Begin(const Packet::GameInitPacket& start, Content content);
    [[nodiscard]] std::optional<std::string> Finish(const MapLoader::Loaded* level);
    // Between Begin and Finish.
    [[nodiscard]] bool Begun() const noexcept { return m_pending.has_value(); }

    // The view set of the battle, installed now and again after Start's
    // reset, until Reset; the views must outlive the session's battle.
    void InstallViews(const BattleViewSet& views);

    // One rendered frame of one frame length through the lockstep loop: the
    // frame records the network manager holds run as they are due.
    void Step();
    // One rendered frame of `seconds` (an online battle keeps the server's
    // pace: the rendered frame's own time).
    void Step(float seconds);
    // One logic frame for `frame` run at once, as the loop runs a frame
    // record (BattleLogic::frameLockLogic), then the frame number and the
    // logic time one frame on: a caller that feeds its own records.
    void RunFrame(const Packet::SingleFramePacket& frame);

    // The digest of the battle's state (BattleDigest): whole, or the named
    // subset a caller needs.
    [[nodiscard]] std::uint64_t Digest(DigestParts parts = BattleDigest::kWhole) const
    {
        return BattleDigest::Of(parts);
    }

    // The battle globals back to an empty battle: the logic gone, the teams
    // (and with them the local player, which leaves the network manager),
    // the bullets, the map and the view set.
    void Reset();

    // The session whose battle holds the battle globals, from its Begin to
    // its Reset; none. Begin refuses while another session holds them.
    [[nodiscard]] static const BattleSession* Holder() noexcept { return s_holder; }

    [[nodiscard]] UDPManager& Net() noexcept { return *m_net; }
    [[nodiscard]] const UDPManager& Net() const noexcept { return *m_net; }
    [[nodiscard]] BattleLogic& Logic();
    // The battle logic while a battle runs (after Finish); none otherwise.
    [[nodiscard]] BattleLogic* LogicOrNull() const noexcept { return m_logic.get(); }
    [[nodiscard]] MapObject& Map();
    // The players made for the seats, in seat order.
    [[nodiscard]] const std::vector<Player*>& Seats() const noexcept { return m_seats; }

private:
    [[nodiscard]] std::optional<std::string> MakeMap(const Packet::GameInitPacket& start, Content& content);
    [[nodiscard]] std::optional<std::string> LoadLevel(Engine::Runtime* runtime,
                                                       std::optional<MapLoader::Loaded>& level);

    struct Pending {
        const Packet::GameInitPacket* start = nullptr;
        Content content;
    };

    std::unique_ptr<UDPManager> m_net; // before the logic: the logic keeps its address
    std::unique_ptr<BattleLogic> m_logic;
    std::vector<Player*> m_seats; // owned by their teams
    BattleViewSet m_views;
    std::optional<Pending> m_pending; // from Begin to Finish
    static inline const BattleSession* s_holder = nullptr;
};

} // namespace HotFix_Common

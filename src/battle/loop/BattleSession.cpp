// sim-float: the map centre is read from the grid object's engine position
// Sections: set-up | stepping | reset
#include "battle/loop/BattleSession.h"

#include "battle/core/GameData.h"
#include "battle/core/MapInfo.h"
#include "battle/detail/BattleHost.h"
#include "battle/loop/BattleLogic.h"
#include "battle/loop/BattleWorld.h"
#include "battle/loop/LockStepLogic.h"
#include "battle/model/nav/Terrain.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/modes/PlayerFactory.h"
#include "battle/modes/maps/MapFactory.h"
#include "battle/modes/maps/MapLoader.h"
#include "battle/modes/maps/MapObject.h"
#include "battle/net/UDPManager.h"

#include "NetPacket.pb.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "lockstep/Assert.h"
#include "lockstep/Fix64.h"
#include "lockstep/SRandom.h"

#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

namespace HotFix_Common {

using LockStep::Fix64;

// The manager exists before any Begin, so an online battle can connect and receive its start data
// through Net() first.
BattleSession::BattleSession() : m_net(std::make_unique<UDPManager>()) {}

// Without this Reset, s_holder would still point at the destroyed session and every later Begin of
// another session would be refused.
BattleSession::~BattleSession() { Reset(); }

// ---- Set-up -----------------------------------------------------------------------

std::optional<std::string> BattleSession::CheckStart(const Packet::GameInitPacket& start)
{
    for (const Packet::PlayerPacket& seat : start.players())
        if (std::optional<std::string> fault = PlayerFactory::CheckStartData(seat))
            return fault;
    return std::nullopt;
}

std::shared_ptr<MapInfo> BattleSession::DefaultMapInfo(const Packet::GameInitPacket& start)
{
    auto info = std::make_shared<MapInfo>();
    info->MapSkin = start.map();
    if (start.has_mapdata())
        info->SetTdMapData(&start.mapdata());
    return info;
}

std::optional<std::string> BattleSession::Start(const Packet::GameInitPacket& start, Content content,
                                                Engine::Runtime* runtime)
{
    // Both are read before content is moved into Begin, which leaves its members unspecified.
    const Level level = content.level;
    Engine::GameObject* levelObject = content.levelObject;
    if (std::optional<std::string> fault = Begin(start, std::move(content)))
        return fault;
    std::optional<MapLoader::Loaded> loaded;
    switch (level) {
    case Level::Given:
        Map().Init(levelObject);
        break;
    case Level::None:
        break;
    case Level::Bundle:
        if (std::optional<std::string> fault = LoadLevel(runtime, loaded))
            return fault;
        break;
    }
    // Only Level::Bundle fills loaded; the other two pass null, so Finish takes the size and
    // centre from the content.
    return Finish(loaded ? &*loaded : nullptr);
}

std::optional<std::string> BattleSession::Begin(const Packet::GameInitPacket& start, Content content)
{
    m_pending.reset();
    // The holder itself passes, so a session may begin again without a Reset between.
    if (s_holder && s_holder != this)
        return std::string("another battle holds the battle globals: one battle runs at a time");
    // Checked before the holder and the globals change: a bad seat leaves the logic and the teams
    // of this session's earlier battle as they were.
    if (std::optional<std::string> fault = CheckStart(start))
        return fault;
    s_holder = this;
    // The arctangent table is built on its first use (about 0.3 ms): here,
    // rather than in whichever logic frame first turns a unit.
    static_cast<void>(LockStep::Fix64::Atan(LockStep::Fix64::One));
    // m_seats holds bare pointers to players that their teams own, so it is emptied before
    // ResetBattle destroys the teams.
    m_logic.reset();
    m_seats.clear();
    ResetBattle(start.gametype());
    // ResetBattle ends by clearing the installed views, so the set kept by InstallViews goes in
    // again after it.
    BattleViews::Install(m_views);
    // Either branch must leave a map descriptor in the manager, because MakeMap dereferences it.
    // Offline, Init hands it over; online, it has to be there already.
    if (!content.online) {
        UDPManager::g_gameMatchedPacket = nullptr;
        m_net->Init(content.localPlayerId, &start, content.info ? content.info : DefaultMapInfo(start));
    } else if (!m_net->gameInitPacket() || !m_net->MapInfo()) {
        return std::string("an online battle starts from the battle server's start data, and none has come");
    }
    if (std::optional<std::string> fault = MakeMap(start, content))
        return fault;
    // Only the address of start is kept, for Finish to read. The content moves last, after MakeMap
    // has taken its map out.
    m_pending = Pending{&start, std::move(content)};
    return std::nullopt;
}

std::optional<std::string> BattleSession::Finish(const MapLoader::Loaded* level)
{
    if (!m_pending)
        throw std::logic_error("BattleSession::Finish: no battle begun");
    // Taken out before any work, so each Begin allows one Finish, even one that fails; a second
    // call throws.
    Pending pending = std::move(*m_pending);
    m_pending.reset();
    const Packet::GameInitPacket& start = *pending.start;
    Content& content = pending.content;
    if (level && level->terrain && level->grid) {
        const Terrain& grid = *level->terrain;
        GameData::g_v2MapSize = {grid.gridWidth, grid.gridHeight};
        // The grid object's position is the grid's centre, through Fix64's own
        // conversion (each coordinate times 4096 truncated, the range guarded).
        const Engine::Vector3& centre = level->grid->transform().localPosition();
        // The engine's x and z become the map's x and y, and the height is dropped. A grid at
        // (12.5, 0, 8) gives the raw values 51200 and 32768.
        GameData::g_v2MapCenter = {Fix64(centre.x), Fix64(centre.z)};
    } else {
        GameData::g_v2MapSize = content.mapSize;
        GameData::g_v2MapCenter = content.mapCenter;
    }

    m_logic = std::make_unique<BattleLogic>(m_net.get());
    m_logic->init();
    m_logic->startBattle();
    // Seeded before the first hook and the first player, so that whatever they draw comes from the
    // packet's seed.
    LockStep::SRandom::seed(static_cast<std::uint32_t>(start.randomseed()));
    if (content.beforeSeats)
        content.beforeSeats();
    try {
        TroopManager& teams = *GameData::g_troopManager;
        for (int i = 0; i < start.players_size(); ++i) {
            const Packet::PlayerPacket& seat = start.players(i);
            // Seats of one team share a troop: teams 1, 2, 1 make two troops, and the third seat
            // joins the first. The index i counts through all seats, not within a team.
            Troop* troop = teams.getTroop(seat.team());
            if (!troop)
                troop = teams.addTroop(std::make_unique<Troop>(seat.team()));
            m_seats.push_back(content.makeSeat ? content.makeSeat(seat, *troop, i, *m_net)
                                               : PlayerFactory::create(&seat, *troop, i, m_net.get()));
        }
    } catch (const std::exception& e) {
        // Only a throw while seating becomes a message; one from either hook goes through to the
        // caller. Players seated before the throw stay until Reset.
        return std::string(e.what());
    }
    if (content.afterSeats)
        content.afterSeats();
    GameData::g_map->OnBattleInited();
    return std::nullopt;
}

std::optional<std::string> BattleSession::MakeMap(const Packet::GameInitPacket& start, Content& content)
{
    std::shared_ptr<MapObject> map = std::move(content.map);
    if (!map) {
        const auto room = static_cast<Packet::RoomType>(start.gametype());
        MapFactory::Made made = MapFactory::Create(room, *m_net->MapInfo(), m_net.get());
        // An empty error means the factory gave no reason, so the room type is named instead.
        if (!made.map)
            return made.error.empty()
                ? "room type " + std::to_string(start.gametype()) + " has no map this client plays"
                : made.error;
        // Set only for a factory map; a caller's own map leaves the energy cap alone.
        GameData::g_nMaxEnergy = made.maxEnergy;
        map = std::move(made.map);
    }
    GameData::g_map = map;
    return std::nullopt;
}

std::optional<std::string> BattleSession::LoadLevel(Engine::Runtime* runtime, std::optional<MapLoader::Loaded>& level)
{
    if (!runtime)
        throw std::invalid_argument("BattleSession::Start: a map loaded from its bundle needs the runtime that holds "
                                    "its objects, and none was given");
    MapObject& map = Map();
    MapLoader::RegisterComponents(detail::ComponentsOf(*runtime));
    std::string fault = "no reason given";
    // The loader names what is missing in a log line: that line becomes the message.
    const std::vector<detail::HeldLogLine> lines = detail::HoldLogLines([&] { level = MapLoader::LoadNow(map); });
    for (const detail::HeldLogLine& line : lines) {
        // The last error line wins, and with none the default text stands. If the load fails, no
        // held line is written here; only this text goes back, inside the returned message.
        if (line.error)
            fault = line.text;
        // A map that loads with flaws (a gap in a marker list, a missing lane
        // list) plays; its warnings and errors are shown all the same.
        if (level && line.shown)
            detail::WriteHeldLine(line);
    }
    if (!level)
        return "map " + std::to_string(m_net->MapInfo()->MapSkin) + " does not load: " + fault;
    return std::nullopt;
}

void BattleSession::InstallViews(const BattleViewSet& views)
{
    m_views = views;
    BattleViews::Install(m_views);
}

// ---- Stepping -------------------------------------------------------------------

void BattleSession::Step()
{
    // With the clocks as the loop's init leaves them, the accumulator goes from -2 frame lengths
    // to -1, then 0, then 1. The test is strictly greater, so the third Step is the first that can
    // run a frame.
    LockStepLogic& loop = *Logic().lockStepLogic();
    loop.updateLogic(loop.FrameLen());
}

void BattleSession::Step(float seconds) { Logic().lockStepLogic()->updateLogic(seconds); }

void BattleSession::RunFrame(const Packet::SingleFramePacket& frame)
{
    // Goes round the loop: its clocks stand still, nothing is sent, and neither the pause nor the
    // battle-end flag is looked at here.
    Logic().frameLockLogic(frame);
    // Raised after the run, so the logic sees the number of its own frame: frame 1 runs as 1 and
    // leaves 2.
    ++GameData::g_uGameLogicFrame;
    GameData::g_fixGameLogicTime = GameData::g_fixGameLogicTime + GameData::g_fixFrameLen;
}

BattleLogic& BattleSession::Logic()
{
    CLIENT_ASSERT(m_logic, "the battle logic exists from a started battle to its reset");
    return *m_logic;
}

MapObject& BattleSession::Map()
{
    // Usable from Begin on, before any logic exists, since the level is loaded between Begin and
    // Finish.
    MapObject* map = MapObject::Current();
    CLIENT_ASSERT(map, "the map exists from a started battle to its reset");
    return *map;
}

// ---- Reset ----------------------------------------------------------------------

void BattleSession::Reset()
{
    // A session that holds nothing leaves another's battle alone.
    if (s_holder && s_holder != this)
        return;
    m_pending.reset();
    m_logic.reset();
    m_seats.clear();
    m_views = BattleViewSet{};
    UDPManager::g_gameMatchedPacket = nullptr;
    ResetBattle(Packet::ROOM_SINGLE);
    // The map goes after ResetBattle, so it still exists while the teams and bullets are emptied.
    GameData::g_map.reset();
    s_holder = nullptr;
}

} // namespace HotFix_Common

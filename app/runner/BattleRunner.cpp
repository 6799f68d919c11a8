// Sections: options | start packet | state hash and progress | the battle
#include "runner/BattleRunner.h"
#include "battle/core/GameData.h"
#include "battle/core/MapInfo.h"
#include "battle/loop/BattleLogic.h"
#include "battle/loop/BattleWorld.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardData.h"
#include "battle/model/player/Player.h"
#include "battle/model/player/PlayerLocal.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/modes/PlayerFactory.h"
#include "battle/net/UDPManager.h"
#include "engine/Runtime.h"
#include "lockstep/SRandom.h"
#include "lockstep/StateHasher.h"
#include "runner/AdventureStart.h"
#include "runner/BattleContent.h"
#include "runner/BattleMap.h"
#include "runner/ReplayFile.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <system_error>

namespace BattleRunner {

namespace {

using HotFix_Common::GameData;
using LockStep::Fix64;

// ---- Options ------------------------------------------------------------------

bool ParseSeed(const std::string& text, std::uint32_t& seed)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, seed);
    return ec == std::errc() && ptr == end && !text.empty();
}

bool ParseSeconds(const std::string& text, double& seconds)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, seconds);
    return ec == std::errc() && ptr == end && std::isfinite(seconds) && seconds > 0.0 && seconds <= kMaxBattleSeconds;
}

// ---- Start packet ---------------------------------------------------------------

constexpr std::int32_t kBluePlayer = 1001;
constexpr std::int32_t kRedPlayer = 1002;

// A seat of a computer player (BattleContent's AddSeat and MakeComputerPlayer).
Packet::PlayerPacket& AddPlayer(Packet::GameInitPacket& start, std::int32_t id, std::int32_t team, std::int32_t race,
                                const char* name, std::initializer_list<std::pair<std::int32_t, std::int32_t>> deck)
{
    Packet::PlayerPacket& p = AddSeat(start, id, team, race, name, deck);
    MakeComputerPlayer(p);
    return p;
}

// The modes --mode names, with their room type and map.
struct Mode {
    const char* name;
    Packet::RoomType room;
    std::int32_t map;
};
constexpr Mode kModes[] = {{"1v1", Packet::ROOM_SINGLE, 1},
                           {"2v2", Packet::ROOM_2V2, 1},
                           {"3v3", Packet::ROOM_3V3, 1},
                           {"3v3-treasure", Packet::ROOM_3V3_TREASURE, 10},
                           {"td", Packet::ROOM_TD, 1}};

const Mode* FindMode(const std::string& name)
{
    for (const Mode& m : kModes)
        if (name == m.name)
            return &m;
    return nullptr;
}

// The tower-defence rounds: three rounds 20 s apart from towers 1 and 2.
void AddTdRounds(Packet::GameInitPacket& start)
{
    Packet::TDMapDataPacket& data = *start.mutable_mapdata();
    for (const std::int32_t tower : {1, 2}) {
        Packet::TDBasePacket& base = *data.add_bases();
        base.set_position(tower);
        for (std::int32_t round = 1; round <= 3; ++round) {
            Packet::TDRoundPacket& r = *base.add_rounds();
            r.set_id(round);
            r.set_time(20);
            r.set_cards(round == 3 ? "[[1003, 2], [1004, 1]]" : "[[1001, 1], [1003, 1]]");
        }
    }
}

// ---- State hash and progress ------------------------------------------------------

// Frame, time, every team, player, card and unit in list order, the random stream.
std::uint64_t StateHash()
{
    LockStep::StateHasher h;
    h.add32(GameData::g_uGameLogicFrame);
    h.addFix(GameData::g_fixGameLogicTime);
    const auto card = [&](const std::shared_ptr<HotFix_Common::CardData>& c) {
        h.add32(c ? c->m_nSlotId : -1);
        h.add32(c && c->m_cardBase ? c->m_cardBase->m_nCardId : -1);
    };
    for (const HotFix_Common::Troop* troop : GameData::g_troopManager->listTroops()) {
        h.add32(troop->troopId());
        for (const auto& p : troop->listPlayer()) {
            h.add32(p->m_nPlayerId);
            h.add32(p->Energy());
            h.add32(p->m_nTotalAddEnergy);
            h.add32(p->m_nTotalDecEnergy);
            h.add32(p->m_nCardSlotIndex);
            h.add32(p->m_nKillUnitAmount);
            for (const auto& c : p->m_cardsInHands.m_listNormalCard)
                card(c);
            h.add32(-2);
            for (const auto& c : p->m_listDecks)
                card(c);
            h.add32(-3);
            for (const auto& u : p->m_listUnits) {
                h.addText(u->m_strUniqueId);
                h.add32(static_cast<std::int32_t>(u->type()));
                h.addFix(u->m_fixv3LogicPosition.x);
                h.addFix(u->m_fixv3LogicPosition.y);
                h.addFix(u->m_fixv3LogicPosition.z);
                h.addFix(u->m_fixHp);
                h.add32(u->m_bKilled ? 1 : 0);
            }
        }
    }
    h.add(LockStep::SRandom::randSeed, 8);
    return h.value();
}

std::string Seconds(Fix64 time)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(time.RawValue()) / 4096.0);
    return text;
}

// "t=30.0s  hero 1001 1480/1500  hero 1002 1700/1700  units 3/2  energy 7/4"
std::string ProgressLine()
{
    std::string heroes;
    std::string units;
    std::string energy;
    for (const HotFix_Common::Troop* troop : GameData::g_troopManager->listTroops()) {
        if (troop->troopId() == HotFix_Common::TroopManager::TreasureTroopId)
            continue;
        for (const auto& p : troop->listPlayer()) {
            heroes += "  hero " + std::to_string(p->m_nPlayerId) + " ";
            if (p->m_hero && !p->m_hero->m_bKilled)
                heroes += std::to_string(static_cast<std::int32_t>(p->m_hero->m_fixHp)) + "/" +
                    std::to_string(static_cast<std::int32_t>(p->m_hero->m_fixOrignalHp));
            else
                heroes += "dead";
            std::int32_t alive = 0;
            for (const auto& u : p->m_listUnits)
                alive += u->m_bKilled ? 0 : 1;
            units += (units.empty() ? "" : "/") + std::to_string(alive);
            energy += (energy.empty() ? "" : "/") + std::to_string(p->Energy());
        }
    }
    return "t=" + Seconds(GameData::g_fixGameLogicTime) + "s" + heroes + "  units " + units + "  energy " + energy;
}

// `stop`: why a battle without a result stopped.
void PrintResult(std::ostream& out, const Packet::GameResultPacket* result, const std::string& stop)
{
    if (!result) {
        out << "result: none, " << stop << "\n";
        return;
    }
    std::string winners;
    for (const auto& s : result->scores())
        if (s.win() == 1)
            winners += (winners.empty() ? "" : ", ") + std::to_string(s.playerid());
    out << "result: " << (winners.empty() ? "no winner" : "won by player " + winners) << ", battle score "
        << result->score() << "\n";
    for (const auto& s : result->scores())
        out << "  player " << s.playerid() << ": " << (s.win() == 1 ? "win" : "loss") << ", units killed "
            << s.killunitamount() << "\n";
}

// The battle globals back to an empty battle whatever way a run ends: the
// teams (and with them the local player, which leaves the network manager)
// and the map, before the manager and the runtime that holds the map's
// objects go.
struct BattleCleanup {
    ~BattleCleanup()
    {
        HotFix_Common::UDPManager::g_gameMatchedPacket = nullptr;
        HotFix_Common::ResetBattle(Packet::ROOM_SINGLE);
        GameData::g_map.reset();
    }
};

} // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error)
{
    Options options;
    bool seedGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            options.headless = true;
        } else if (a == "--quiet") {
            options.quiet = true;
        } else if (a == "--seed") {
            if (!value(v))
                return std::nullopt;
            if (!ParseSeed(v, options.seed)) {
                error = "--seed " + v + ": not a whole number from 0 to 4294967295";
                return std::nullopt;
            }
            seedGiven = true;
        } else if (a == "--max-time") {
            if (!value(v))
                return std::nullopt;
            if (!ParseSeconds(v, options.maxTime)) {
                error = "--max-time " + v + ": not a number of seconds above 0 and at most 3600";
                return std::nullopt;
            }
        } else if (a == "--mode") {
            if (!value(options.mode))
                return std::nullopt;
            if (!FindMode(options.mode)) {
                error = "--mode " + options.mode + ": not one of 1v1, 2v2, 3v3, 3v3-treasure, td";
                return std::nullopt;
            }
        } else if (a == "--adventure") {
            std::uint32_t id = 0;
            if (!value(v))
                return std::nullopt;
            if (!ParseSeed(v, id) || id == 0 || id > 999999) {
                error = "--adventure " + v + ": not an adventure map id";
                return std::nullopt;
            }
            options.adventure = static_cast<std::int32_t>(id);
        } else if (a == "--tutorial") {
            options.tutorial = true;
        } else if (a == "--record") {
            if (!value(options.recordFile))
                return std::nullopt;
        } else if (a == "--replay") {
            if (!value(options.replayFile))
                return std::nullopt;
        } else {
            error = "unknown option: " + a;
            return std::nullopt;
        }
    }
    if (!options.replayFile.empty() && !options.recordFile.empty()) {
        error = "--record and --replay do not go together";
        return std::nullopt;
    }
    if (!options.replayFile.empty() && options.mode != "1v1") {
        error = "--mode does not go with --replay: the recording carries its mode";
        return std::nullopt;
    }
    if ((options.adventure != 0 || options.tutorial) &&
        (options.mode != "1v1" || !options.replayFile.empty() || (options.adventure != 0 && options.tutorial))) {
        error = "--adventure and --tutorial go with none of each other, --mode and --replay";
        return std::nullopt;
    }
    if (!options.replayFile.empty() && seedGiven) {
        error = "--seed does not go with --replay: the recording carries its seed";
        return std::nullopt;
    }
    return options;
}

std::string Usage()
{
    return "usage: client battle [--headless] [--mode M] [--seed N] [--max-time S] [--adventure ID | --tutorial] "
           "[--record FILE | --replay FILE] "
           "[--quiet]\n"
           "  --headless     run without a window (the only mode so far)\n"
           "  --mode M       1v1 (default), 2v2, 3v3, 3v3-treasure or td, each with computer players\n"
           "  --adventure ID the adventure map ID of the adventure table, to its end\n"
           "  --tutorial     the tutorial battle, its pages turned and its lessons played, to its end\n"
           "  --seed N       random seed of the battle (default 1)\n"
           "  --max-time S   stop after S seconds of battle time (default 600, at most 3600)\n"
           "  --record FILE  write the battle (start packet and frame records) to FILE\n"
           "  --replay FILE  replay a battle written by --record\n"
           "  --quiet        no progress lines\n";
}

Packet::GameInitPacket MakeStartPacket(std::uint32_t seed, const std::string& mode)
{
    const Mode& m = FindMode(mode) ? *FindMode(mode) : kModes[0];
    Packet::GameInitPacket start;
    start.set_gametype(m.room);
    start.set_map(m.map);
    start.set_randomseed(seed);
    // In tower defence both seats defend; the rounds attack.
    const std::int32_t redTeam = m.room == Packet::ROOM_TD ? 1 : 2;
    AddPlayer(start, kBluePlayer, 1, 1, "Blue",
              {{1001, 2}, {1002, 2}, {2006, 1}, {5001, 2}, {5003, 1}, {1006, 1}, {1005, 3}, {2005, 1}});
    AddPlayer(start, kRedPlayer, redTeam, 2, "Red",
              {{1003, 2}, {1004, 2}, {2004, 2}, {5002, 1}, {5004, 1}, {5005, 1}, {1001, 3}, {1002, 1}})
        .set_base(2);
    // The team modes fill each team with more computer players.
    const std::int32_t perTeam = m.room == Packet::ROOM_2V2                 ? 2
        : m.room == Packet::ROOM_3V3 || m.room == Packet::ROOM_3V3_TREASURE ? 3
                                                                            : 1;
    std::int32_t id = kRedPlayer;
    for (std::int32_t k = 1; k < perTeam; ++k)
        for (const std::int32_t team : {1, 2}) {
            Packet::PlayerPacket& p =
                AddPlayer(start, ++id, team, 3, team == 1 ? "Blue mate" : "Red mate",
                          {{1005, 1}, {1006, 1}, {1001, 1}, {1002, 1}, {5001, 1}, {5003, 1}, {1003, 1}, {1004, 1}});
            p.set_base(team);
        }
    if (m.room == Packet::ROOM_TD)
        AddTdRounds(start);
    return start;
}

int RunBattle(const Options& options, std::ostream& out, std::ostream& err, BattleReport* report)
{
    const auto wallStart = std::chrono::steady_clock::now();
    const bool replay = !options.replayFile.empty();
    std::string error;
    Packet::GameInitPacket start;
    if (replay) {
        std::optional<Packet::GameInitPacket> recorded = ReadReplayFile(options.replayFile, error);
        if (!recorded) {
            err << "client battle: " << error << "\n";
            return kExitBadInput;
        }
        start = std::move(*recorded);
    } else {
        start = MakeStartPacket(options.seed, options.mode);
    }

    std::unique_ptr<Engine::Runtime> runtime;
    try {
        runtime = std::make_unique<Engine::Runtime>();
    } catch (const std::exception& e) {
        err << "client battle: no engine runtime: " << e.what() << "\n";
        return kExitBadInput;
    }
    // Declared before the cleanup, so the teams (and the local player that
    // registered with it) are gone before the manager.
    HotFix_Common::UDPManager net;
    const BattleCleanup cleanup;
    if (std::optional<std::string> fault = LoadTables()) {
        err << "client battle: " << *fault << "\n";
        return kExitBadInput;
    }
    const AdventureCleanup adventureCleanup;
    if (IsAdventureRoom(start) || options.adventure != 0 || options.tutorial) {
        if (std::optional<std::string> fault = LoadAdventureTable()) {
            err << "client battle: " << *fault << "\n";
            return kExitBadInput;
        }
        if (replay && start.map() == kTutorialMapId) {
            err << "client battle: " << options.replayFile
                << ": a tutorial recording does not replay (the tutorial follows the local player, and a replay has "
                   "none)\n";
            return kExitBadInput;
        }
        if (options.tutorial)
            start = MakeTutorialStartPacket(options.seed);
        if (options.adventure != 0) {
            std::optional<Packet::GameInitPacket> made =
                MakeAdventureStartPacket(options.adventure, options.seed, error);
            if (!made) {
                err << "client battle: " << error << "\n";
                return kExitBadInput;
            }
            start = std::move(*made);
        }
    }
    const bool adventure = IsAdventureRoom(start);
    for (const Packet::PlayerPacket& p : start.players())
        if (std::optional<std::string> fault = HotFix_Common::PlayerFactory::CheckStartData(p)) {
            err << "client battle: " << *fault << "\n";
            return kExitBadInput;
        }
    if (start.players_size() < (adventure ? 1 : 2)) {
        err << "client battle: the start packet has " << start.players_size() << " players, a battle needs "
            << (adventure ? 1 : 2) << "\n";
        return kExitBadInput;
    }

    HotFix_Common::ResetBattle(start.gametype());
    HotFix_Common::UDPManager::g_gameMatchedPacket = nullptr;
    // The descriptor: the map skin, and a tower-defence battle's bases.
    auto info = std::make_shared<HotFix_Common::MapInfo>();
    info->MapSkin = start.map();
    if (start.has_mapdata())
        info->SetTdMapData(&start.mapdata());
    if (adventure && !FillAdventureInfo(start, *info, error)) {
        err << "client battle: " << error << "\n";
        return kExitBadInput;
    }
    net.Init(replay ? 0 : kBluePlayer, &start, info);
    GameData::g_map = MakeBattleMap(start, *net.MapInfo(), *runtime, net, error);
    if (!GameData::g_map) {
        err << "client battle: " << error << "\n";
        return kExitBadInput;
    }
    HotFix_Common::BattleLogic logic(&net);
    logic.init();
    logic.startBattle();
    LockStep::SRandom::seed(static_cast<std::uint32_t>(start.randomseed()));
    try {
        for (int i = 0; i < start.players_size(); ++i) {
            const Packet::PlayerPacket& p = start.players(i);
            HotFix_Common::TroopManager& teams = *GameData::g_troopManager;
            HotFix_Common::Troop* troop = teams.getTroop(p.team());
            if (!troop)
                troop = teams.addTroop(std::make_unique<HotFix_Common::Troop>(p.team()));
            HotFix_Common::PlayerFactory::create(&p, *troop, i, &net);
        }
    } catch (const std::exception& e) {
        err << "client battle: " << e.what() << "\n";
        return kExitBadInput;
    }
    OnPlayersMade(*GameData::g_map);

    // Every seat is a computer player deciding inside the simulation, so the
    // frame records stay empty; a recording keeps them for the replay.
    Packet::GameInitPacket recording = start;
    recording.clear_frames();
    recording.clear_gameresult();
    recording.add_frames()->set_frame(0);
    if (!replay && !options.recordFile.empty())
        net.SetLocalFrameFiller([&](Packet::SingleFramePacket& frame) { *recording.add_frames() = frame; });

    const std::int32_t recordedFrames = replay ? start.frames_size() - 1 : 0;
    const auto maxFrames = static_cast<std::int32_t>(std::ceil(options.maxTime * 4096.0 / 273.0));
    const float frameLen = logic.lockStepLogic()->FrameLen();
    Fix64 nextProgress(30);
    BattleReport local;
    BattleReport& r = report ? *report : local;
    r = BattleReport{};
    // A rendered frame runs at most one logic frame here; the bound only
    // guards against a loop that stopped taking frame records.
    // Pages on screen hold the tutorial without a logic frame: they get turns of their own.
    const std::int64_t maxRenderedFrames = std::int64_t{maxFrames} + 16 + (adventure ? 100000 : 0);
    for (std::int64_t rendered = 0;; ++rendered) {
        r.frames = GameData::g_uGameLogicFrame - 1;
        if (GameData::g_bBattleEnd.load() || r.frames >= maxFrames || (replay && r.frames >= recordedFrames) ||
            AdventureFinished())
            break;
        if (rendered > maxRenderedFrames) {
            err << "client battle: the lockstep loop stopped running frames at frame " << r.frames << "\n";
            return kExitBadInput;
        }
        if (adventure && AdventureBetweenFrames(rendered))
            continue;
        logic.lockStepLogic()->updateLogic(frameLen);
        if (GameData::g_fixGameLogicTime >= nextProgress) {
            nextProgress = nextProgress + Fix64(30);
            r.checkpoints.push_back(StateHash());
            if (!options.quiet)
                out << ProgressLine() << "\n";
        }
    }
    r.ended = GameData::g_bBattleEnd.load() || AdventureFinished();
    r.hash = StateHash();
    r.outcome = HotFix_Common::ModeOutcome::Of(*GameData::g_map);
    r.result = net.GameResult();
    net.SetLocalFrameFiller(nullptr);

    std::string stop;
    if (r.ended) {
        stop = "the map ended the battle without a result";
    } else if (replay && r.frames >= recordedFrames) {
        stop = "the recording ends here";
    } else {
        char text[64];
        std::snprintf(text, sizeof text, "stopped at the time limit of %.1f s", options.maxTime);
        stop = text;
    }
    PrintResult(out, r.result.get(), stop);
    char hash[48];
    std::snprintf(hash, sizeof hash, "state hash 0x%016llx", static_cast<unsigned long long>(r.hash));
    out << hash << " after " << r.frames << " logic frames\n";

    if (!options.recordFile.empty()) {
        if (r.result)
            *recording.add_gameresult() = *r.result;
        if (!WriteReplayFile(options.recordFile, recording, error)) {
            err << "client battle: " << error << "\n";
            return kExitBadInput;
        }
        out << "recorded " << recording.frames_size() - 1 << " frame records to " << options.recordFile << "\n";
    }

    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double battle = static_cast<double>(GameData::g_fixGameLogicTime.RawValue()) / 4096.0;
    char last[128];
    std::snprintf(last, sizeof last, "simulated %.1f s of battle in %.2f s of wall time (%.0fx)", battle, wall,
                  wall > 0.0 ? battle / wall : 0.0);
    out << last << "\n";
    return kExitOk;
}

int BattleCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::string error;
    const std::optional<Options> options = ParseOptions(args, error);
    if (!options) {
        err << "client battle: " << error << "\n" << Usage();
        return kExitBadInput;
    }
    return RunBattle(*options, out, err);
}

} // namespace BattleRunner

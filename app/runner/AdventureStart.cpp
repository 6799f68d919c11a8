/*
 * Builds the start packet and map descriptor of an adventure or tutorial battle, then stands in
 * for the player between logic frames. LoadAdventureTable has to run first for adventure maps,
 * because the packet and the descriptor both look up their row by map id in that shared table.
 * During the battle AdventureBetweenFrames works from the global pause flag, and its result tells
 * the caller whether to hold the logic. ResetAdventure clears this process-wide state so that
 * nothing carries over into the next battle.
 */
#include "runner/AdventureStart.h"
#include "battle/core/GameData.h"
#include "battle/core/MapCatalog.h"
#include "battle/core/MapInfo.h"
#include "battle/core/MapRespawnList.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitCreateParams.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/modes/maps/AdventureMapManager.h"
#include "battle/modes/maps/MapNavHelp.h"
#include "battle/modes/maps/MapObject.h"
#include "battle/modes/maps/NavHelpUtils.h"
#include "lockstep/CardType.h"
#include "lockstep/Fix64.h"
#include "runner/BattleContent.h"
#include "services/ui/MapSelectCardsUtils.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <vector>

namespace BattleRunner {

namespace {

using HotFix_Common::GameData;
using LockStep::Fix64;
using LockStep::FixVector3;

// The shipped adventure level ("MapLevel5", "Positions5", "AStarMap5"); the
// face-to-face map and the tutorial name their own.
constexpr std::int32_t kAdventureSkin = 5;
constexpr std::int32_t kLocalPlayer = 1001;
constexpr std::int32_t kSideTwoPlayer = 1002;

// The cast gives null when there is no map or the map is of another kind, which is how the callers
// tell that the tutorial is not running.
HotFix_Common::MapNavHelp* Tutorial() { return dynamic_cast<HotFix_Common::MapNavHelp*>(GameData::g_map.get()); }

FixVector3 At(const Engine::Vector3& v) { return {Fix64(v.x), Fix64(v.y), Fix64(v.z)}; }

// The player's part of the tutorial step that waits for it.
void PlayTutorialStep(HotFix_Common::MapNavHelp& map)
{
    // The tutorial's packet seats one player, so the first player of troop 1 is taken as the local
    // one. Without a troop, player or hero the step is left for a later call.
    const HotFix_Common::Troop* home = GameData::g_troopManager->getTroop(1);
    HotFix_Common::Player* local = home && !home->listPlayer().empty() ? home->listPlayer().front().get() : nullptr;
    if (!local || !local->m_hero)
        return;
    // The hero is put on the point outright rather than walked there, and again on each call while
    // the step lasts.
    if (map.Step() == 5)
        local->m_hero->m_fixv3LogicPosition = At(map.m_location0);
    if (map.Step() == 6)
        local->m_hero->m_fixv3LogicPosition = At(map.m_location1);
    // The killed check keeps later calls from killing the same enemy again while the step still
    // stands at 9.
    if (map.Step() == 9 && map.LoneEnemy() && !map.LoneEnemy()->bKilled())
        map.LoneEnemy()->killSelf();
    // Asking for no units keeps this to one soldier at a time; otherwise each call during the step
    // would add another.
    if (map.Step() == 16 && local->getUnitAmount() == 0) {
        HotFix_Common::UnitCreateParams soldier(615, CardType::Soldier);
        soldier.position = local->m_hero->m_fixv3LogicPosition + FixVector3{Fix64(2), Fix64::Zero, Fix64::Zero};
        static_cast<void>(local->createUnit(soldier, 1, nullptr, nullptr, 0));
    }
}

} // namespace

// Also true for the tutorial, whose packet has the same room type; only the map id tells them
// apart.
bool IsAdventureRoom(const Packet::GameInitPacket& start) { return start.gametype() == Packet::ROOM_ADVENTURE; }

std::optional<std::string> LoadAdventureTable()
{
    // Reset comes before Init so that a repeated load starts from an empty table. A throw becomes
    // the returned text; an empty result means success.
    try {
        HotFix_Common::AdventureMapManager::Instance().Reset();
        HotFix_Common::AdventureMapManager::Instance().Init();
    } catch (const std::exception& e) {
        return std::string("adventure table \"") + HotFix_Common::AdventureMapManager::kTablePath + "\": " + e.what();
    }
    return std::nullopt;
}

std::optional<Packet::GameInitPacket> MakeAdventureStartPacket(std::int32_t mapId, std::uint32_t seed,
                                                               std::string& error)
{
    const HotFix_Common::AdventureMapBase* row =
        HotFix_Common::AdventureMapManager::Instance().GetAdMapBaseByMapId(mapId);
    if (!row) {
        error = "adventure map " + std::to_string(mapId) + " has no row in \"" +
            HotFix_Common::AdventureMapManager::kTablePath + "\"";
        return std::nullopt;
    }
    Packet::GameInitPacket start;
    start.set_gametype(Packet::ROOM_ADVENTURE);
    start.set_map(mapId);
    start.set_randomseed(seed);
    // The local player, played from outside the battle (LocalSeat.h), and a
    // computer player on side 2.
    AddSeat(start, kLocalPlayer, 1, 1, "Blue",
            {{1001, 1}, {1002, 1}, {2006, 1}, {5001, 1}, {5003, 1}, {1006, 1}, {1005, 1}, {2005, 1}});
    // The tower-defence map makes its own side-2 player for its waves.
    if (row->Catalog != static_cast<std::int32_t>(HotFix_Common::MapCatalog::AdventureTD))
        MakeComputerPlayer(
            AddSeat(start, kSideTwoPlayer, 2, 2, "Red",
                    {{1003, 1}, {1004, 1}, {2004, 1}, {5002, 1}, {5004, 1}, {5005, 1}, {1001, 1}, {1002, 1}}));
    return start;
}

Packet::GameInitPacket MakeTutorialStartPacket(std::uint32_t seed)
{
    Packet::GameInitPacket start;
    start.set_gametype(Packet::ROOM_ADVENTURE);
    start.set_map(kTutorialMapId);
    start.set_randomseed(seed);
    // The tutorial makes its enemies itself, and hands out its own deck.
    Packet::PlayerPacket& p = AddSeat(start, kLocalPlayer, 1, 1, "Blue", {{1001, 1}});
    p.set_energy(10);
    p.set_energyfreq(60);
    return start;
}

bool FillAdventureInfo(const Packet::GameInitPacket& start, HotFix_Common::MapInfo& info, std::string& error)
{
    // These fields are set before the row lookup, so after a false return the descriptor is partly
    // filled.
    info.MapId = start.map();
    info.IsAdventure = true;
    info.MapSkin = kAdventureSkin;
    // Tested before the lookup, since the tutorial has no row and would otherwise fail there.
    if (start.map() == kTutorialMapId) {
        info.Catalog = HotFix_Common::MapCatalog::NavHelp;
        return true;
    }
    const HotFix_Common::AdventureMapBase* row =
        HotFix_Common::AdventureMapManager::Instance().GetAdMapBaseByMapId(start.map());
    if (!row) {
        error = "adventure map " + std::to_string(start.map()) + " has no row in \"" +
            HotFix_Common::AdventureMapManager::kTablePath + "\"";
        return false;
    }
    info.Catalog = static_cast<HotFix_Common::MapCatalog>(row->Catalog);
    // The waves the lobby gives a tower-defence adventure (side 2's, from its
    // bases) and a face-to-face one (each side's, along the lanes).
    const auto waves = [](std::initializer_list<const char*> rows) {
        // Each row parses to a four-element array whose third element stays a string: the first
        // tower-defence row gives 0, 10, the text "[[1001, 1], [1003, 1]]" and an empty array.
        std::vector<HotFix_Common::MapRespawnList> list;
        for (const char* row : rows)
            list.emplace_back(nlohmann::json::parse(row), Fix64::Zero);
        return list;
    };
    // Catalogs other than this one and the next leave both wave lists as the caller passed them.
    if (info.Catalog == HotFix_Common::MapCatalog::AdventureTD)
        info.RespawnList1 =
            waves({R"([0, 10, "[[1001, 1], [1003, 1]]", []])", R"([0, 25, "[[1003, 1], [1004, 1]]", []])",
                   R"([0, 40, "[[1003, 2], [1001, 2], [1002, 1]]", []])"});
    if (info.Catalog == HotFix_Common::MapCatalog::AdventureMagic) {
        info.RespawnList1 =
            waves({R"([0, 5, "[[1001, 1], [1002, 1]]", []])", R"([0, 30, "[[1001, 2], [1005, 1]]", []])",
                   R"([0, 60, "[[1001, 3], [1002, 3], [1006, 2]]", []])"});
        info.RespawnList2 =
            waves({R"([0, 5, "[[1003, 1], [1004, 1]]", []])", R"([0, 30, "[[1003, 2], [1004, 1]]", []])",
                   R"([0, 60, "[[1003, 2], [1004, 2], [1003, 2]]", []])"});
    }
    return true;
}

bool AdventureBetweenFrames(std::int64_t rendered)
{
    // While paused, the pages update on every rendered frame. This branch returns true even if the
    // pause ended within it, so logic resumes on the next call at the earliest.
    if (GameData::g_bPause) {
        HotFix_Common::NavHelpUtils& pages = HotFix_Common::NavHelpUtils::Instance();
        pages.Update();
        // The card pick of a catalog-5 map holds the battle once its pages
        // are over; its screen needs engine frames, which a headless run does
        // not run, so the stand-in closes it after a page turn's wait, with
        // no card picked.
        HotFix_Common::MapObject* map = HotFix_Common::MapObject::Current();
        // With 20 frames to a turn this holds at rendered 19, 39, 59 and so on: pages that finish
        // at 25 have the pick closed at 39.
        if (map && map->Catalog == HotFix_Common::MapCatalog::AdventureCardSelect && !pages.Busy() &&
            rendered % kPageTurnFrames == kPageTurnFrames - 1) {
            // Emptied before the map is told, so that no earlier pick is left in the list when the
            // selection closes.
            MapSelectCardsUtils::Instance().ListSelectCard.clear();
            map->OnCardSelectionClosed();
        }
        return true;
    }
    if (rendered % kPageTurnFrames == kPageTurnFrames - 1)
        HotFix_Common::NavHelpUtils::Instance().Update();
    if (HotFix_Common::MapNavHelp* map = Tutorial())
        PlayTutorialStep(*map);
    // Read again because the page update or the tutorial step may have just set the pause, which
    // then holds this same frame.
    return GameData::g_bPause;
}

bool AdventureFinished()
{
    // On maps other than the tutorial this is false, so their end has to come from elsewhere.
    const HotFix_Common::MapNavHelp* map = Tutorial();
    return map && map->WinScreenOpened();
}

void ResetAdventure()
{
    HotFix_Common::NavHelpUtils::Instance().Reset();
    HotFix_Common::AdventureMapManager::Instance().Reset();
    // If the flag stayed set, the next battle's first call would take the paused branch and hold
    // its logic.
    GameData::g_bPause = false;
}

} // namespace BattleRunner

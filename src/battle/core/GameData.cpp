// sim-float: float globals (time scale, camera), the loop's float clocks over engine frame time, render fraction, joystick vector
#include "battle/core/GameData.h"

#include "battle/core/IMapObject.h"
#include "battle/detail/LogOnce.h"
#include "battle/detail/TextNumbers.h"
#include "battle/view/BattleViews.h"

#include "NetPacket.pb.h"
#include "services/config/ConfigDataUtils.h"
#include "services/util/EngineTools.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

namespace HotFix_Common {

namespace {

using LockStep::Fix64;
using LockStep::FixVector3;

// Entry index of a by-room-type list: single 0, adventure 2, 2v2 3 (when the
// key has such an entry), any other room 1.
std::size_t roomEntry(Packet::RoomType room, bool has2v2Entry)
{
    // The flag is a promise by the caller about the list's shape, not a check of it.
    // InitGameConfig passes true for game_energy_recovery alone, so a 2v2 room reads entry 3 there
    // and shares entry 1 in the other lists. A room type still unknown also reads entry 1.
    switch (room) {
    case Packet::ROOM_SINGLE:
        return 0;
    case Packet::ROOM_ADVENTURE:
        return 2;
    case Packet::ROOM_2V2:
        return has2v2Entry ? 3 : 1;
    default:
        return 1;
    }
}

// Thrown while reading the staged values; InitGameConfig turns it into its error.
struct ConfigError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Returns a reference into the list itself, so it lives no longer than the configuration value.
// The bounds check turns a list that is too short into a ConfigError; `where` only serves that
// message.
const ConfigValue& entryOf(const ConfigValue& list, std::size_t index, const std::string& where)
{
    if (!list.isArray() || index >= list.array()->size())
        throw ConfigError(where + ": no entry " + std::to_string(index));
    return (*list.array())[index];
}

// Parses the value's text form, so whatever ParseDecimalInt declines is reported with the
// offending text instead of being read as 0.
std::int32_t intOf(const ConfigValue& value, const std::string& where)
{
    const std::string text = value.toText();
    const auto parsed = detail::ParseDecimalInt(text);
    if (!parsed)
        throw ConfigError(where + ": \"" + text + "\" is no decimal integer");
    return *parsed;
}

// Reads a list of integer pairs such as [[10, 50], [20, 80]] into one AIHeroHurt each, in list
// order. An empty list gives an empty result, elements of a pair after the second are ignored, and
// one bad pair rejects the whole list.
std::vector<AIHeroHurt> heroHurtList(const ConfigValue& value, const std::string& where)
{
    if (!value.isArray())
        throw ConfigError(where + ": not a list");
    std::vector<AIHeroHurt> out;
    const ConfigValue::Array& items = *value.array();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        const ConfigValue::Array* pair = items[i].array();
        if (!pair || pair->size() < 2)
            throw ConfigError(at + ": not a list of two integers");
        out.emplace_back(Fix64(intOf((*pair)[0], at)), Fix64(intOf((*pair)[1], at)));
    }
    return out;
}

// Fills all 14 levels from a list of any length: a short list repeats its last value, so [true,
// false] gives true for level 1 and false for levels 2 to 14. An empty list gives false
// throughout, and entries past the fourteenth are not looked at. The table is written while
// parsing, so a throw can leave it half changed; callers pass a staged table, never the global.
void boolTable(std::array<bool, GameData::kArenaLevels>& table, const ConfigValue& value, const std::string& where)
{
    if (!value.isArray())
        throw ConfigError(where + ": not a list");
    const ConfigValue::Array& items = *value.array();
    bool last = false;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (i < items.size()) {
            const std::string text = items[i].toText();
            const auto parsed = detail::ParseBool(text);
            if (!parsed)
                throw ConfigError(where + "[" + std::to_string(i) + "]: \"" + text + "\" is no boolean");
            last = *parsed;
        }
        table[i] = last;
    }
}

// Every field that InitGameConfig may write, read from the globals and then
// written back whole once every key has been read.
struct Staged {
    // Read fills these members by position, so their order must match its initialiser list.
    // Swapping two neighbours of the same type would still compile and silently exchange two
    // settings.
    bool battleEnd;
    float timeScale;
    std::int32_t energyRecovery, initEnergy;
    std::array<bool, GameData::kArenaLevels> placeInTower, attackTower;
    std::int32_t heroHurtInFrame;
    std::vector<AIHeroHurt> heroHurt2, heroHurt3;
    std::vector<std::int32_t> longestLimit;
    std::int32_t pickTreasureLevel, placeCardSpace, treasureLive, againstLive;
    Fix64 purifyThreshold;

    // Starting from the current globals means that a key the configuration lacks is written back
    // with the value it already had.
    static Staged Read()
    {
        return {GameData::g_bBattleEnd.load(),
                GameData::g_fTimeScale,
                GameData::g_nEnergyRecovery,
                GameData::g_nInitEnergy,
                GameData::g_listAIPlaceCardInArsenalTower,
                GameData::g_listAIAttackArsenalTower,
                GameData::g_nAIHeroHurtInFrame,
                GameData::g_listAIHeroHurt2,
                GameData::g_listAIHeroHurt3,
                GameData::g_listAILongestLimit,
                GameData::g_nAIPickTreasureLevel,
                GameData::g_nPlaceCardSpace,
                GameData::g_nMaxTreasureLiveTimeToPickBox,
                GameData::g_nMaxAgainstLiveTimeToPickBox,
                GameData::g_nPickPurifyBotThreshold};
    }

    // Moves the vectors out, so a Staged object can be committed only once. Nothing here parses or
    // checks; that has to be finished before the call.
    void Commit()
    {
        GameData::g_bBattleEnd.store(battleEnd);
        GameData::g_fTimeScale = timeScale;
        GameData::g_nEnergyRecovery = energyRecovery;
        GameData::g_nInitEnergy = initEnergy;
        GameData::g_listAIPlaceCardInArsenalTower = placeInTower;
        GameData::g_listAIAttackArsenalTower = attackTower;
        GameData::g_nAIHeroHurtInFrame = heroHurtInFrame;
        GameData::g_listAIHeroHurt2 = std::move(heroHurt2);
        GameData::g_listAIHeroHurt3 = std::move(heroHurt3);
        GameData::g_listAILongestLimit = std::move(longestLimit);
        GameData::g_nAIPickTreasureLevel = pickTreasureLevel;
        GameData::g_nPlaceCardSpace = placeCardSpace;
        GameData::g_nMaxTreasureLiveTimeToPickBox = treasureLive;
        GameData::g_nMaxAgainstLiveTimeToPickBox = againstLive;
        GameData::g_nPickPurifyBotThreshold = purifyThreshold;
    }
};

} // namespace

std::atomic<Packet::RoomType> GameData::g_GameType{Packet::TYPE_UNKNOWN};
std::shared_ptr<IMapObject> GameData::g_map;
// Raw Fix64 values count 1/4096, so 273 is about 0.0667 s, or roughly 15 logic frames a second.
// The 45 start frames below therefore last just under 3 s.
const Fix64 GameData::g_fixFrameLen = Fix64::FromRaw(273);
std::int32_t GameData::g_uGameLogicFrame = 1;
std::int32_t GameData::g_uGameStartFrame = 45;
std::int64_t GameData::g_lGameStartTime = 0;
Fix64 GameData::g_fixGameLogicTime = Fix64::FromRaw(0);
bool GameData::g_bReplayMode = false;
bool GameData::g_bPause = false;
bool GameData::g_bCloseLoading = false;
// Starts true because no battle runs yet; InitGameConfig clears it, whether or not the
// configuration can be read.
std::atomic<bool> GameData::g_bBattleEnd{true};
bool GameData::g_bPosisionEnabled = false;
Fix64 GameData::g_fixPoisonRingHurt = Fix64::FromRaw(0);
Engine::Handle<FrameRateCounter> GameData::g_frameCounter;
bool GameData::g_bPoisonRingShow = false;
bool GameData::g_bBattleExit = false;
float GameData::g_fTimeScale = 1.0F;
std::int32_t GameData::g_nMaxStrength = 160;
std::int32_t GameData::g_nInitEnergy = 0;
std::int32_t GameData::g_nEnergyRecovery = 4;
std::int32_t GameData::g_nNextTakeCard = 5;
std::int32_t GameData::g_nMaxEnergy = 99;
std::int32_t GameData::g_nDrawCardEnergy = 1;
// 12288 / 4096 = 3 s.
Fix64 GameData::g_nStartDelay = Fix64::FromRaw(12288);
std::int32_t GameData::g_nMaxCards = 4;
// In whole units the next two are 2 and 0.5.
Fix64 GameData::g_fixFollowDistance = Fix64::FromRaw(8192);
Fix64 GameData::g_fixFollowCompleteDistance = Fix64::FromRaw(2048);
// Both card sizes are about 5.1 units (20889 / 4096).
Fix64 GameData::g_fixPlaceCardSizeUnit = Fix64::FromRaw(20889);
Fix64 GameData::g_fixPlaceCardSizeMagic = Fix64::FromRaw(20889);
Fix64 GameData::g_fixAcceptCardDistance = Fix64::FromRaw(4096);
FixVector3 GameData::g_fixAcceptCardOffset{Fix64::FromRaw(0), Fix64::FromRaw(0), Fix64::FromRaw(1638)};
Fix64 GameData::g_fixMoveCompletedThreshold = Fix64::FromRaw(819);
std::array<std::int32_t, 4> GameData::g_listCheckLockUnit{608, 640, 612, 623};
std::array<bool, GameData::kArenaLevels> GameData::g_listAIPlaceCardInArsenalTower{
    true, true, true, true, true, true, true, true, true, true, true, true, true, true};
std::array<bool, GameData::kArenaLevels> GameData::g_listAIAttackArsenalTower{true, true, true, true, true, true, true,
                                                                              true, true, true, true, true, true, true};
std::int32_t GameData::g_nAIHeroHurtInFrame = 0;
std::int32_t GameData::g_nPlaceCardSpace = 0;
std::int32_t GameData::g_nMaxTreasureLiveTimeToPickBox = 0;
std::int32_t GameData::g_nMaxAgainstLiveTimeToPickBox = 0;
// 409600 / 4096 = 100, the same value that a configured integer 100 would produce.
Fix64 GameData::g_nPickPurifyBotThreshold = Fix64::FromRaw(409600);
std::vector<AIHeroHurt> GameData::g_listAIHeroHurt2;
std::vector<AIHeroHurt> GameData::g_listAIHeroHurt3;
std::vector<std::int32_t> GameData::g_listAILongestLimit;
std::int32_t GameData::g_nAIPickTreasureLevel = 0;
std::int32_t GameData::g_nDistanceRatio = 75;
// These three equal 80, 140 and 220 divided by the ratio of 75, cut down to a multiple of 1/4096;
// for example 80 * 4096 / 75 = 4369.07 gives 4369. They are stored results and do not follow a
// change of g_nDistanceRatio.
Fix64 GameData::g_fixDistance1 = Fix64::FromRaw(4369);
Fix64 GameData::g_fixDistance2 = Fix64::FromRaw(7645);
Fix64 GameData::g_fixDistance3 = Fix64::FromRaw(12014);
// The four straight directions come before the four diagonals. A diagonal is about 1.41 long, so
// scaling one by a distance reaches that much further than a straight one.
std::array<FixVector3, 8> GameData::g_directions{
    FixVector3{Fix64(1), Fix64(0), Fix64(0)},   FixVector3{Fix64(-1), Fix64(0), Fix64(0)},
    FixVector3{Fix64(0), Fix64(0), Fix64(1)},   FixVector3{Fix64(0), Fix64(0), Fix64(-1)},
    FixVector3{Fix64(1), Fix64(0), Fix64(1)},   FixVector3{Fix64(1), Fix64(0), Fix64(-1)},
    FixVector3{Fix64(-1), Fix64(0), Fix64(-1)}, FixVector3{Fix64(-1), Fix64(0), Fix64(1)}};
Engine::Vector3 GameData::g_v3CameraMoveDirection{};
Engine::Vector3 GameData::g_v3CameraMoveTo{};
Engine::Vector3 GameData::g_v3CameraForceMoveTo{};
float GameData::g_fCameraMoveDelay = 0.0F;
float GameData::g_fMiniMapCameraSize = 0.0F;
LockStep::FixVector2 GameData::g_v2MapSize{};
LockStep::FixVector2 GameData::g_v2MapCenter{};
std::int32_t GameData::g_nCurrentRenderPacketId = 0;
std::int32_t GameData::g_nCurrentLogicPacketId = 0;
// Kind 2 (percentage): 2, 4, 6, 8, 10, 14, 16, 19, 33, 36, 37, 39; id 0 kind 0; every other id kind 1.
const std::array<std::int32_t, GameData::kStateTypeCount> GameData::stateType{0, 1, 2, 1, 2, 1, 2, 1, 2, 1, // 0-9
                                                                              2, 1, 1, 1, 2, 1, 2, 1, 1, 2, // 10-19
                                                                              1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 20-29
                                                                              1, 1, 1, 2, 1, 1, 2, 2, 1, 2, // 30-39
                                                                              1, 1, 1, 1, 1};               // 40-44

// Valid ids are 0 to 44: id 2 answers 2, while -1 and 45 both take the fallback.
int GameData::StateTypeOf(int effectId)
{
    if (effectId >= 0 && effectId < kStateTypeCount)
        return stateType[static_cast<std::size_t>(effectId)];
    const std::string line =
        "GameData::stateType: effect id " + std::to_string(effectId) + " outside the table, combined additively";
    // The message contains the id and is passed as both arguments, so two different bad ids do not
    // share one warning.
    detail::LogOnce::Warning(line, line);
    return 1;
}

// Works in three steps: copy the globals, overwrite the copy from three configuration keys, then
// commit it. A key that is absent or not a list is skipped and keeps its present setting, which
// Clear does not reset between battles.
void GameData::InitGameConfig()
{
    Staged s = Staged::Read();
    s.battleEnd = false;
    s.timeScale = 1.0F;
    // Loaded once, since the receive thread may write it: every by-room list below is then read
    // for the same room type.
    const Packet::RoomType room = g_GameType.load();
    ConfigDataUtils& config = ConfigDataUtils::Instance();
    try {
        if (const ConfigValue* v = config.GetVal("game_energy_recovery"); v && v->isArray())
            s.energyRecovery =
                intOf(entryOf(*v, roomEntry(room, true), "game_energy_recovery"), "game_energy_recovery");
        if (const ConfigValue* v = config.GetVal("game_energy_inited"); v && v->isArray())
            s.initEnergy = intOf(entryOf(*v, roomEntry(room, false), "game_energy_inited"), "game_energy_inited");
        // Once this key is a list it needs all eleven entries, 0 to 10. With only ten, entry(10)
        // throws and even the energy values read above are dropped.
        if (const ConfigValue* v = config.GetVal("game_battle_config"); v && v->isArray()) {
            const std::string key = "game_battle_config";
            const auto entry = [&](std::size_t i) -> const ConfigValue& { return entryOf(*v, i, key); };
            const auto at = [&](std::size_t i) { return key + "[" + std::to_string(i) + "]"; };
            boolTable(s.placeInTower, entry(0), at(0));
            boolTable(s.attackTower, entry(1), at(1));
            s.heroHurtInFrame = intOf(entry(2), at(2));
            s.heroHurt2 = heroHurtList(entry(3), at(3));
            const ConfigValue& longest = entry(4);
            if (!longest.isArray())
                throw ConfigError(at(4) + ": not a list");
            // The staged copy still holds the previous limits, so without this the new ones would
            // be appended to them.
            s.longestLimit.clear();
            for (std::size_t i = 0; i < longest.array()->size(); ++i)
                s.longestLimit.push_back(intOf((*longest.array())[i], at(4) + "[" + std::to_string(i) + "]"));
            s.heroHurt3 = heroHurtList(entry(5), at(5));
            // The entry must exist, but one that is not a list leaves the level as it was.
            if (const ConfigValue& level = entry(6); level.isArray())
                s.pickTreasureLevel = intOf(entryOf(level, roomEntry(room, false), at(6)), at(6));
            s.placeCardSpace = intOf(entry(7), at(7));
            s.treasureLive = intOf(entry(8), at(8));
            s.againstLive = intOf(entry(9), at(9));
            s.purifyThreshold = Fix64(intOf(entry(10), at(10)));
        }
    } catch (const ConfigError& e) {
        // The run flags still become those of a fresh battle: left ended, the
        // loop would treat the battle that follows as over from its first frame.
        g_bBattleEnd.store(false);
        g_fTimeScale = 1.0F;
        throw std::runtime_error(std::string("GameData::InitGameConfig: ") + e.what() + "; no tunable changed");
    }
    // Reached only when every entry was read without an error.
    s.Commit();
}

// Resets just the globals named here. The tunables, the end flag and the time scale keep their
// values.
void GameData::Clear()
{
    g_v2MapSize = LockStep::FixVector2{};
    BattleViews::Scene().ClearFloatTexts();
    BattleViews::Scene().ClearFloatAnimations();
    g_bPosisionEnabled = false;
    g_uGameLogicFrame = 1;
    g_bCloseLoading = false;
    // Runs before the map is released, so g_map is still set while the teams are emptied.
    ClearTeams();
    // Drops only this reference; the map object lives on while another shared_ptr holds it.
    g_map.reset();
}

} // namespace HotFix_Common

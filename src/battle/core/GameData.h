#pragma once
// sim-float: float globals (time scale, camera), the loop's float clocks over engine frame time, render fraction, joystick vector
// The globals of the one battle that runs at a time: mode, map, teams, bullets,
// frame length and counters, run flags, tunables, camera targets, map size and
// the effect-kind table. A static class: the simulation, the lockstep loop, the
// battle network manager and the views read and write the fields directly.
//
// Index (the operations live in two sources):
//   GameData.cpp          the fields, the effect-kind table, the game
//                         configuration, Clear
//   loop/BattleWorld.cpp  g_troopManager, g_bulletFactory and ClearTeams,
//                         beside the instances the loop owns
//
// Threads: main thread, except g_GameType and g_bBattleEnd, which the battle
// network manager's receive thread also writes; those two are atomic.

#include "battle/core/AIHeroHurt.h"

#include "engine/Handle.h"
#include "engine/Vector3.h"
#include "lockstep/Fix64.h"
#include "lockstep/FixVector2.h"
#include "lockstep/FixVector3.h"
#include "packet/Fwd.h"
#include "services/Fwd.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace HotFix_Common {

class BulletFactory;
class IMapObject;
class TroopManager;

class GameData {
public:
    GameData() = delete;

    // Per-battle set-up from the server configuration values, after g_GameType
    // holds the battle's room type. Everything is read into a staging copy
    // first: a malformed entry changes no tunable and throws std::runtime_error
    // naming the key and the entry; the end flag and the time scale are those
    // of a fresh battle either way.
    static void InitGameConfig();
    // Reset when the battle scene (or the card preview) closes: the team
    // manager's teams go too.
    static void Clear();

    // The combining kind of an effect id: 1 additive, 2 percentage, 0 for id 0.
    // An id outside the table is logged once a battle and combines additively.
    [[nodiscard]] static int StateTypeOf(int effectId);

    static constexpr int kStateTypeCount = 45;
    static constexpr int kArenaLevels = 14;

    static std::atomic<Packet::RoomType> g_GameType;
    static std::shared_ptr<IMapObject> g_map;
    static TroopManager* const g_troopManager;  // the same instance serves every battle; owned by loop/
    static const LockStep::Fix64 g_fixFrameLen; // 273/4096 s
    static std::int32_t g_uGameLogicFrame;      // the next logic frame to run; frames count from 1
    static std::int32_t g_uGameStartFrame;      // last frame of a map's start wait
    static std::int64_t g_lGameStartTime;       // ms since 1970 at BattleLogic::startBattle
    static LockStep::Fix64 g_fixGameLogicTime;  // simulated seconds
    static bool g_bReplayMode;
    static bool g_bPause;
    static BulletFactory* const g_bulletFactory; // owned by loop/
    static bool g_bCloseLoading;
    static std::atomic<bool> g_bBattleEnd; // true while no battle runs
    static bool g_bPosisionEnabled;
    static LockStep::Fix64 g_fixPoisonRingHurt;
    static Engine::Handle<FrameRateCounter> g_frameCounter; // gone with the battle canvas
    static bool g_bPoisonRingShow;
    static bool g_bBattleExit;
    static float g_fTimeScale; // speed of unit view animations
    static std::int32_t g_nMaxStrength;
    static std::int32_t g_nInitEnergy;
    static std::int32_t g_nEnergyRecovery;
    static std::int32_t g_nNextTakeCard; // s
    static std::int32_t g_nMaxEnergy;
    static std::int32_t g_nDrawCardEnergy;
    static LockStep::Fix64 g_nStartDelay; // s
    static std::int32_t g_nMaxCards;
    static LockStep::Fix64 g_fixFollowDistance;
    static LockStep::Fix64 g_fixFollowCompleteDistance;
    static LockStep::Fix64 g_fixPlaceCardSizeUnit;
    static LockStep::Fix64 g_fixPlaceCardSizeMagic;
    static LockStep::Fix64 g_fixAcceptCardDistance;
    static LockStep::FixVector3 g_fixAcceptCardOffset;
    static LockStep::Fix64 g_fixMoveCompletedThreshold;
    static std::array<std::int32_t, 4> g_listCheckLockUnit;
    static std::array<bool, kArenaLevels> g_listAIPlaceCardInArsenalTower; // by arena level 1..14
    static std::array<bool, kArenaLevels> g_listAIAttackArsenalTower;      // by arena level 1..14
    static std::int32_t g_nAIHeroHurtInFrame;
    static std::int32_t g_nPlaceCardSpace; // s
    static std::int32_t g_nMaxTreasureLiveTimeToPickBox;
    static std::int32_t g_nMaxAgainstLiveTimeToPickBox;
    static LockStep::Fix64 g_nPickPurifyBotThreshold;
    static std::vector<AIHeroHurt> g_listAIHeroHurt2;
    static std::vector<AIHeroHurt> g_listAIHeroHurt3;
    static std::vector<std::int32_t> g_listAILongestLimit;
    static std::int32_t g_nAIPickTreasureLevel;
    static std::int32_t g_nDistanceRatio; // table distance units per simulation unit
    static LockStep::Fix64 g_fixDistance1;
    static LockStep::Fix64 g_fixDistance2;
    static LockStep::Fix64 g_fixDistance3;
    static std::array<LockStep::FixVector3, 8> g_directions; // tried in order; diagonals not normalised
    static Engine::Vector3 g_v3CameraMoveDirection;
    static Engine::Vector3 g_v3CameraMoveTo;
    static Engine::Vector3 g_v3CameraForceMoveTo;
    static float g_fCameraMoveDelay;
    static float g_fMiniMapCameraSize;
    static LockStep::FixVector2 g_v2MapSize;
    static LockStep::FixVector2 g_v2MapCenter;
    static std::int32_t g_nCurrentRenderPacketId;
    static std::int32_t g_nCurrentLogicPacketId;
    static const std::array<std::int32_t, kStateTypeCount> stateType;

private:
    // Empties the teams of g_troopManager. Defined by the team manager's owner,
    // the loop (loop/BattleWorld.cpp), so that this floor needs no model type.
    static void ClearTeams();
};

} // namespace HotFix_Common

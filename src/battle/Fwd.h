#pragma once
// Forward declarations of the battle layer.

#include <cstdint>

namespace HotFix_Common {

// core/
class BattleLogic;
class GameData;
class LockStepLogic;

// net/
class INetworkReachability;
class NetErrorViewRequest;
class PlacedCardData;
class SystemNetworkReachability;
class UDPManager;
enum class NetworkReachability;

// model/
class BattleUnitObject;
class BulletFactory;
class BulletObject;
class CardBase;
class HaloManager;
class Player;
class PlayerLocal;
class Troop;
class TroopManager;
class UnitHero;

// modes/
class AIHeroHurt;
class MapInfo;
class MapObject;
class MapRespawnBoss;
class MapRespawnList;
class MapTdBase;
enum class MapCatalog : std::int32_t;

// view/
class BattleSceneViews;
class UnitController;

} // namespace HotFix_Common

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
class ArmorType;
class BattleUnitObject;
class BulletFactory;
class BulletObject;
class CEnergy;
class CardBase;
class CardData;
class CardDataIndex;
class CardLevel;
class CardLevelBulletSkin;
class CardLevelEffect;
class CardManager;
class CardsInHand;
class HaloManager;
class Level_BulletSkin;
class Player;
class PlayerCrystal;
class PlayerFactory;
class PlayerLocal;
class TargetObject;
class Troop;
class TroopManager;
class UnitArsenalTower;
class UnitBase;
class UnitBuilding;
class UnitCreateParams;
class UnitCrystal;
class UnitFactory;
class UnitHero;
class UnitMagic;
class UnitManager;
class UnitSoldier;
class UnitTreasure;
enum class RaceType : std::int32_t;
enum class Status : std::int32_t;
enum class TargetType : std::int32_t;
enum class UnitCreateType : std::int32_t;
struct LevelEffect_Skill;
struct LevelEffect_Unit;
struct TargetFilter;

// modes/
class AIAgainstCard;
class AICardRelationData;
class AIHeroHurt;
class MapInfo;
class MapObject;
class MapRespawnBoss;
class MapRespawnList;
class MapTdBase;
class PlayerAI;
enum class MapCatalog : std::int32_t;
enum class PlayerCardRemoveType : std::int32_t;
struct AICardRelation_Card;
struct AITroopChange_AgainstCard;

// view/
class BattlePlayerStatusViewBase;
class BattleSceneViews;
class FogWar;
class PlayerView;
class TroopViewBinder;
class UnitController;

} // namespace HotFix_Common

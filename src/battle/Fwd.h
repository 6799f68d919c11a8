/*
 * Names the battle layer's classes, structs and enums without defining them, so a header that only
 * points at or refers to one of them need not include its full header, and headers that refer to
 * each other avoid an include cycle. The classes and structs stay incomplete here: code that reads
 * a member, derives from one, holds one by value or deletes one needs the real definition first.
 * Each name must stay in the namespace of its definition, or it declares a second, unrelated type.
 */
#pragma once
// Forward declarations of the battle layer, by folder.

#include <cstdint>

namespace HotFix_Common {

// view/
class AdventureDialogueView;
class BattlePlayerStatusViewBase;
class BattleSceneViews;
class BattleViews;
// To the language struct and class declare the same kind of type, but the Microsoft ABI encodes
// the keyword in mangled names, so keep it equal to the definition's.
struct BattleViewSet;
class BuffView;
class BuffViews;
class BulletController;
class BulletViewManager;
class FogWar;
class PlayerView;
class PlayerViews;
class SkillController;
class SkillViews;
class TroopViewBinder;
class TutorialView;
class UnitController;
class UnitViews;

// core/
class AIHeroHurt;
class GameData;
class IMapObject;
class MapInfo;
class MapPath;
class MapRespawnBoss;
class MapRespawnList;
class MapTdBase;
class PendingCommands;
class PlacedCardData;
class MapAIStates;
struct AIStateBuilderLists;
// The fixed underlying type makes the enum complete here, so a header can store or pass it by
// value, though its enumerators stay unknown. The definition must repeat the same type.
enum class AIStateKind : std::int32_t;
enum class AdventureMapDialogueTrigger : std::int32_t;
enum class MapCatalog : std::int32_t;
enum class PlayerCardRemoveType : std::int32_t;

// model/
class AIAgainstCard;
class AICardRelationData;
struct AICardRelation_Card;
struct AITroopChange_AgainstCard;
class AStarPath;
class ArmorType;
class BattleUnitObject;
class BeatBackData;
class Buff;
class BulletFactory;
class BulletObject;
class BulletSkin;
class CEnergy;
class CardBase;
class CardData;
class CardDataIndex;
class CardLevel;
class CardLevelBulletSkin;
class CardLevelEffect;
class CardManager;
class CardsInHand;
class Halo;
class HaloManager;
class HitEffect;
class HitSkin;
class HurtObject;
struct LevelEffect_Skill;
struct LevelEffect_Unit;
class Level_BulletSkin;
class LineBulletObject;
class MakeUnitBase;
struct PathRequest;
class PathRequestManager;
struct PathResult;
class Pathfinding;
class Player;
class PlayerCrystal;
class PlayerLocal;
class SkillAudio;
class SkillBase;
class SkillControllerData;
class SkillData;
class SkillEffectData;
class SkillFix;
class SkillTargetBase;
class SkillTargetData;
struct TargetFilter;
class TargetObject;
class Terrain;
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
enum class BreakCD : std::int32_t;
enum class BreakType : std::int32_t;
enum class CDType : std::int32_t;
enum class HurtType : std::int32_t;
enum class RaceType : std::int32_t;
enum class SkillTargetCatalog : std::int32_t;
enum class SkillTriggerType : std::int32_t;
enum class SkillType : std::int32_t;
enum class Status : std::int32_t;
enum class TargetPosType : std::int32_t;
enum class TargetType : std::int32_t;
enum class UnitCreateType : std::int32_t;

// net/
class BattleEndExchange;
class INetworkReachability;
class NetErrorViewRequest;
class SystemNetworkReachability;
class UDPManager;
class UDPManagerEndHost;
// With no type written, a scoped enum is based on int, so this one is complete too.
enum class NetworkReachability;

// modes/
class PlayerAI;
class PlayerFactory;
class MapFactory;
class MapLoader;
class MapObject;
class MapTreasure;
class MapTreasureInZone;

// loop/
class BattleDigest;
class BattleLogic;
class BattleSession;
class LockStepLogic;
struct DigestParts;

} // namespace HotFix_Common

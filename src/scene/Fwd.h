#pragma once
// Forward declarations of the battle scene's classes, by folder.

namespace HotFix_Common {
// cards/
class CurveShot;
class ParabolaPath;
class PlaceAnimation;
class PlaceCardAnimationManager;
class PlaceCardAnimationRaceLight;
class PlaceCardLineView;
// world/
class CameraFollow;
class CameraMove;
class MiniMapCameraSize;
class MiniMapConfig;
class ScreenDrag;
// pool/
class CachedSceneObject;
class CachedSkeletonAnimation;
class LoadPreloadRes;
} // namespace HotFix_Common

namespace HotFix_View {
class BattleLogicMB;
} // namespace HotFix_View

class BattleFacade;
class BattleMediator;
class UDPDelay;

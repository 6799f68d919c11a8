/*
 * Names the scene's classes so that headers can hold pointers and references to them without
 * pulling in their definitions; code that uses their members or creates objects has to include the
 * full header.
 */
#pragma once
// Forward declarations of the battle scene's classes, by folder.

namespace HotFix_Common {
// cards/
class CardPlaceAnimationBinder;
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
// effect/
class AnimationPlay;
class AnimationReload;
class AnimationSkinChange;
class AutoSortingOrder;
class ChangeColor;
class ChangeImageColor;
class ChangeMagicColor;
class ChangeMaterial;
class ChangeParticleSystemMaterialColor;
class EffectLoader;
class ExtraDrop;
class LookAtCamera;
class MaterialReload;
class ParticleSystemAutoSortingOrder;
class ParticleSystemChangeColorOverLifeTime;
class ParticleSystemChangeCustomData2GradientColor;
class ParticleSystemChangeCustomDataColor;
class ParticleSystemChangeGradient;
class ParticleSystemChangeStartColor;
class ParticleSystemChangeTrailGradientColor;
class ParticleSystemChangeUberFXTexture;
class ParticleSystemEndEvent;
class PlayAndDestroy;
class SkeletonPartsView;
class TrailRendererChangeColor;
// The fixed underlying type lets this enum be stored and passed by value from here on; its
// definition has to name int as well.
enum class ColorSide : int;
} // namespace HotFix_Common

namespace HotFix_View {
class BattleLogicMB;
} // namespace HotFix_View

// These stand in the global namespace; declaring them inside one would name different types.
class BattleFacade;
class BattleMediator;
class UDPDelay;

/*
 * Binds component classes to the text names under which the registry knows them. One function does
 * it all in a single loop, entering each class both with and without the namespace prefix. The
 * classes differ in what they need after creation: some run by themselves, others wait for a
 * message or a direct call from other code.
 */
#include "scene/effect/EffectComponents.h"

#include "scene/effect/AnimationPlay.h"
#include "scene/effect/AnimationReload.h"
#include "scene/effect/AnimationSkinChange.h"
#include "scene/effect/CardFloat.h"
#include "scene/effect/CardTurn.h"
#include "scene/effect/ChangeColor.h"
#include "scene/effect/ChangeImageColor.h"
#include "scene/effect/ChangeMagicColor.h"
#include "scene/effect/ChangeMaterial.h"
#include "scene/effect/ChangeParticleSystemMaterialColor.h"
#include "scene/effect/DecalController.h"
#include "scene/effect/DelaySetActive.h"
#include "scene/effect/DestoryDelay.h"
#include "scene/effect/ExtraDrop.h"
#include "scene/effect/ForceShadowKeywords.h"
#include "scene/effect/LaserBeamEffect.h"
#include "scene/effect/LineView.h"
#include "scene/effect/LookAtCamera.h"
#include "scene/effect/MaterialReload.h"
#include "scene/effect/ParticleSystemAutoSortingOrder.h"
#include "scene/effect/ParticleSystemChangeColorOverLifeTime.h"
#include "scene/effect/ParticleSystemChangeCustomData2GradientColor.h"
#include "scene/effect/ParticleSystemChangeCustomDataColor.h"
#include "scene/effect/ParticleSystemChangeStartColor.h"
#include "scene/effect/ParticleSystemChangeTrailGradientColor.h"
#include "scene/effect/ParticleSystemChangeUberFXTexture.h"
#include "scene/effect/ParticleSystemEndEvent.h"
#include "scene/effect/PlayAndDestroy.h"
#include "scene/effect/ShadowDebug.h"
#include "scene/effect/SizeModify.h"
#include "scene/effect/SkeletonPartsView.h"
#include "scene/effect/TrailRendererChangeColor.h"
#include "scene/effect/WolfCache.h"
#include "scene/effect/drake_dissolve.h"
#include "scene/pool/CachedSceneObject.h"

#include "engine/ComponentRegistry.h"

#include <string>

namespace HotFix_Common {

// A new component needs its header included above and one line in the loop. The name is plain
// text, unconnected to the type, so renaming a class in C++ does not rename its entry.
void RegisterEffectComponents(Engine::ComponentRegistry& registry)
{
    // Two passes give each class two keys, such as "HotFix_Common.CardTurn" and "CardTurn". The
    // loop variable must be a std::string: the list holds C strings, and adding two of those with
    // + would not compile.
    for (const std::string prefix : {"HotFix_Common.", ""}) {
        registry.add<AnimationPlay>(prefix + "AnimationPlay");
        registry.add<ExtraDrop>(prefix + "ExtraDrop");
        registry.add<AnimationReload>(prefix + "AnimationReload");
        // Has no fields to read and does nothing by itself; it is registered so that an object can
        // carry one for AnimationReload's "Script" path to find.
        registry.add<AnimationSkinChange>(prefix + "AnimationSkinChange");
        registry.add<MaterialReload>(prefix + "MaterialReload");
        registry.add<LookAtCamera>(prefix + "LookAtCamera");
        registry.add<LaserBeamEffect>(prefix + "LaserBeamEffect");
        registry.add<LineView>(prefix + "LineView");
        registry.add<PlayAndDestroy>(prefix + "PlayAndDestroy");
        registry.add<SkeletonPartsView>(prefix + "SkeletonPartsView");
        // The base is usable on its own, as its SetColor recolours a particle system. The
        // subclasses ChangeImageColor and ChangeParticleSystemMaterialColor inherit its
        // "ColorBlue" and "ColorRed" fields, and SetColorInChildren finds them too.
        registry.add<ChangeMagicColor>(prefix + "ChangeMagicColor");
        registry.add<ChangeImageColor>(prefix + "ChangeImageColor");
        registry.add<ChangeParticleSystemMaterialColor>(prefix + "ChangeParticleSystemMaterialColor");
        registry.add<ParticleSystemChangeColorOverLifeTime>(prefix + "ParticleSystemChangeColorOverLifeTime");
        registry.add<ParticleSystemChangeCustomData2GradientColor>(prefix +
                                                                   "ParticleSystemChangeCustomData2GradientColor");
        registry.add<ParticleSystemChangeCustomDataColor>(prefix + "ParticleSystemChangeCustomDataColor");
        registry.add<ParticleSystemChangeStartColor>(prefix + "ParticleSystemChangeStartColor");
        registry.add<ParticleSystemChangeTrailGradientColor>(prefix + "ParticleSystemChangeTrailGradientColor");
        registry.add<ParticleSystemChangeUberFXTexture>(prefix + "ParticleSystemChangeUberFXTexture");
        registry.add<TrailRendererChangeColor>(prefix + "TrailRendererChangeColor");
        // Despite their names, ChangeMaterial and ChangeColor derive directly from Component, so
        // SetColorInChildren passes them by. ChangeMaterial reads no fields, so its two materials
        // have to be assigned by code.
        registry.add<ChangeMaterial>(prefix + "ChangeMaterial");
        registry.add<ChangeColor>(prefix + "ChangeColor");
        registry.add<ParticleSystemAutoSortingOrder>(prefix + "ParticleSystemAutoSortingOrder");
        registry.add<ParticleSystemEndEvent>(prefix + "ParticleSystemEndEvent");
        // This entry and several after it, down to InitScaleModify, have no include bearing their
        // own name; their declarations come in through the other headers.
        registry.add<ModifyBase>(prefix + "ModifyBase");
        registry.add<ConeModify>(prefix + "ConeModify");
        registry.add<DDLHModify>(prefix + "DDLHModify");
        registry.add<FSSYModify>(prefix + "FSSYModify");
        registry.add<IceModify>(prefix + "IceModify");
        registry.add<PSModify>(prefix + "PSModify");
        registry.add<ZLZHController>(prefix + "ZLZHController");
        registry.add<JSCModify>(prefix + "JSCModify");
        registry.add<InitScaleModify>(prefix + "InitScaleModify");
        registry.add<DelaySetActive>(prefix + "DelaySetActive");
        registry.add<DestoryDelay>(prefix + "DestoryDelay");
        // CardTurn stays still until something calls it or sends "StartFlip", while CardFloat
        // begins moving as soon as it first runs.
        registry.add<CardTurn>(prefix + "CardTurn");
        registry.add<CardFloat>(prefix + "CardFloat");
        registry.add<drake_dissolve>(prefix + "drake_dissolve");
        // Its fields cover numbers and position only; until code assigns targetMaterial, a
        // component created by this name does nothing in update.
        registry.add<DecalController>(prefix + "DecalController");
        registry.add<ForceShadowKeywords>(prefix + "ForceShadowKeywords");
        registry.add<ShadowDebug>(prefix + "ShadowDebug");
        registry.add<WolfCache>(prefix + "WolfCache");
        registry.add<AnimationRemoveSelfScript>(prefix + "AnimationRemoveSelfScript");
    }
}

} // namespace HotFix_Common

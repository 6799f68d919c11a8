/*
 * Loads the race figure and the level-up effect asynchronously and hangs each under the view when
 * it arrives. The callbacks hold a handle to the view, because it can be destroyed while a load is
 * running, and an object that comes too late is destroyed instead of shown. raceAnimation
 * remembers the current figure so that the next one can replace it; the effect is not remembered.
 */
#include "shell/views/RaceView.h"

#include "engine/Transform.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "services/assets/ABManager.h"
#include "services/assets/SimpleLoader.h"
#include "services/media/SkeletonAnimUtils.h"

namespace {

// Under the view at local zero with the given uniform scale.
void placeUnder(Engine::GameObject& object, Engine::Transform& view, float scale)
{
    // Parented first, because the position and scale set next are relative to the new parent.
    object.transform().setParent(&view, false);
    object.transform().setLocalPosition(Engine::Vector3::zero());
    object.transform().setLocalScale({scale, scale, scale});
}

} // namespace

void RaceView::ShowRace(const std::string& name, const std::string& skin)
{
    // The callback can run after this call has returned, so it captures the handle and its own
    // copy of the skin, not the reference parameter.
    Engine::Handle<RaceView> self(this);
    SkeletonAnimUtils::CreateSkeletonAnimationAsync(ABManager::TemplateCommon, name, self,
                                                    [self, skin](Engine::SkeletonAnimation* figure) {
                                                        // A failed load leaves the figure already on display
                                                        // in place.
                                                        if (!figure)
                                                            return;
                                                        RaceView* view = self.get();
                                                        // The view left before its figure came: the figure is not kept.
                                                        if (!view || view->isPendingDestroy()) {
                                                            figure->gameObject().destroy();
                                                            return;
                                                        }
                                                        // The old figure goes only now that its successor is
                                                        // here, so the view is not empty during the load.
                                                        if (Engine::GameObject* previous = view->raceAnimation.get())
                                                            previous->destroy();
                                                        placeUnder(figure->gameObject(), view->transform(), 2.0f);
                                                        if (Engine::Skeleton* skeleton = figure->skeleton())
                                                            skeleton->setSkin(skin);
                                                        if (Engine::AnimationState* state = figure->state())
                                                            state->setAnimation(0, "stand", true);
                                                        // Kept so that the next figure to arrive can destroy
                                                        // this one.
                                                        view->raceAnimation = &figure->gameObject();
                                                    });
}

void RaceView::ShowLevelUp()
{
    Engine::Handle<RaceView> self(this);
    SimpleLoader::InstantiateSceneObjectAsync(ABManager::UiMainScenes, kLevelUpTemplate,
                                              [self](Engine::GameObject* effect) {
                                                  if (!effect)
                                                      return;
                                                  RaceView* view = self.get();
                                                  // The handle covers a view that is gone, the second
                                                  // test one already marked for destruction but still
                                                  // reachable.
                                                  if (!view || view->isPendingDestroy()) {
                                                      effect->destroy();
                                                      return;
                                                  }
                                                  // Nothing is replaced here: a second call adds
                                                  // another effect beside the first.
                                                  placeUnder(*effect, view->transform(), 1.0f);
                                              });
}

#pragma once
// sim-float: the view's mover speed and its render fraction are view values
// The view of one bullet and the pool of bullet views, as the bullets see
// them. The battle scene installs its pool (BulletViewManager) in the view set
// (BattleViews); without one (headless battles) the null pool hands out no view. A bullet never reads
// its view back: it flies and hits on logic positions alone, and the view
// follows it. A bullet keeps its view until its flight ends; the scene clears
// the battle's bullets (BulletFactory::Clear) before its pool goes. Main
// thread.

#include "battle/view/RenderFraction.h"

#include <functional>
#include <string_view>

namespace Engine {
class GameObject;
} // namespace Engine

namespace HotFix_Common {

class BattleUnitObject;
class BulletObject;

class BulletController {
public:
    virtual ~BulletController() = default;

    // Binds the view to `bullet`: it places itself at the maker with the
    // skin's offsets scaled by the maker's facing and scale, and turns toward
    // the landing point (a single bullet) or along the direction (a line
    // bullet). It reads the bullet's hit-point target (GetMoveTarget) itself.
    virtual void Bind(BulletObject& bullet) = 0;
    // Marks itself in use and plays its particle; ends at once when the
    // bullet cannot show an animation (CanShowAnimation).
    virtual void BulletStart() = 0;
    // Plays the end at `unit`'s hit point when visible (none: where it is),
    // hides itself and marks itself free.
    virtual void OnEnd(BattleUnitObject* unit) = 0;
    // Marks itself free and hides itself.
    virtual void Remove() = 0;
    // The speed of its own mover (a line bullet's view is moved by the bullet).
    virtual void SetMoverSpeed(float speed) = 0;
    // The render interpolation, forwarded to its mover.
    virtual void UpdateRenderPosition(RenderFraction interpolation) = 0;
    // Its scene object; none before it is loaded.
    [[nodiscard]] virtual Engine::GameObject* SceneObject() const = 0;
    // Destroys its scene object (the battle's bullets are cleared).
    virtual void DestroySceneObject() = 0;
};

class BulletViewManager {
public:
    virtual ~BulletViewManager() = default;

    // Hands `callback` a free pooled view of `skin` at once, or loads a new
    // one from the battle template bundle and hands it over when loaded
    // (possibly in a later frame, possibly never).
    virtual void GetBullet(std::string_view skin, std::function<void(BulletController&)> callback) = 0;
    // Forgets the pool.
    virtual void Clear() = 0;
};

// Hands out no view.
class NullBulletViewManager final : public BulletViewManager {
public:
    void GetBullet(std::string_view, std::function<void(BulletController&)>) override {}
    void Clear() override {}
};

} // namespace HotFix_Common

/*
 * Clones a panel, reparents the clone and runs two tweens on it side by side, one for position and
 * one for scale. The caller's action hangs on the position tween, or runs at once when there is no
 * target or no panel.
 */
#include "shell/widgets/ItemGetAnimation.h"

#include "shell/widgets/WidgetTree.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/tween/Tweens.h"
#include "services/util/EngineTools.h"

void ItemGetAnimation::MoveTo(std::function<void()> action)
{
    Engine::Transform* target = Target.get();
    if (!target) {
        if (action)
            action();
        return;
    }
    Engine::Transform* panel = WidgetTree::FindDescendant(transform(), "itemPnl");
    if (!panel) {
        // Nothing to fly: the screen's flow goes on as if the flight had landed.
        EngineTools::LogError("ItemGetAnimation on \"" + gameObject().name() + "\": no itemPnl to fly");
        if (action)
            action();
        return;
    }
    // The panel itself stays where it is, so a further call can copy it again.
    Engine::GameObject* copy = WidgetTree::CopySubtree(panel->gameObject(), panel->parent());
    if (Engine::Transform* top = TopParent.get()) {
        copy->transform().setParent(top, true);
        WidgetTree::KeepLocalPosition(copy->transform());
    }
    // The copy may be destroyed in mid-flight, so the tween's getter and setter look it up through
    // a handle each time. The target's position is read once, so a target that moves later is not
    // followed.
    Engine::Handle<Engine::Transform> flying(&copy->transform());
    Engine::Tweens::to(
        [flying]() -> Engine::Vector3 {
            const Engine::Transform* t = flying.get();
            return t ? t->position() : Engine::Vector3{};
        },
        [flying](const Engine::Vector3& world) {
            if (Engine::Transform* t = flying.get())
                WidgetTree::SetWorldPosition(*t, world);
        },
        target->position(), kFlightSeconds)
        ->setEase(Engine::Ease::OutSine)
        .setTarget(&copy->transform())
        .setLink(copy->transform().lifeToken())
        .onComplete([action = std::move(action)] {
            // Calling an empty std::function throws, hence the test here and on the early exits.
            if (action)
                action();
        });
    // Same duration and ease as the flight, so the shrinking ends together with it.
    Engine::Tweens::scale(copy->transform(), kEndScale, kFlightSeconds)->setEase(Engine::Ease::OutSine);
}

/*
 * Tests whether a screen point lies in a rectangle and swaps the area's picture to match. start
 * resolves the rectangles and the image, registers the instance and hides the object; afterwards
 * Show and Hide toggle it, while CheckPointInRange passes its answer to SetRange, which requests a
 * sprite only when the state changes.
 */
#include "scene/hud/BattleCardDragCancelRange.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "services/assets/ABManager.h"
#include "services/assets/SimpleLoader.h"

#include <memory>

namespace HotFix_Common {

namespace {

Engine::RectTransform* ChildRect(Engine::Transform& under, std::string_view name)
{
    Engine::Transform* child = under.findChild(name);
    return child ? child->gameObject().getComponent<Engine::RectTransform>() : nullptr;
}

} // namespace

void BattleCardDragCancelRange::start()
{
    s_instance = this;
    go = &gameObject();
    if (!range1.alive())
        range1 = ChildRect(transform(), "range1");
    if (!range2.alive())
        range2 = ChildRect(transform(), "range2");
    rt1 = range1;
    rt2 = range2;
    if (Engine::Transform* first = transform().findChild("range1"))
        image = first->gameObject().getComponent<Engine::Image>();
    // Starting from true makes the first SetRange(false), as made by Show or Hide, count as a
    // change and load the outside picture.
    inRange = true;
    gameObject().setActive(false);
}

void BattleCardDragCancelRange::onDestroy()
{
    // Another instance may have registered itself since; its entry must survive this one's end.
    if (s_instance.get() == this)
        s_instance = nullptr;
    go = nullptr;
    rt1 = nullptr;
    rt2 = nullptr;
    range1 = nullptr;
    range2 = nullptr;
}

void BattleCardDragCancelRange::Show()
{
    if (Engine::GameObject* object = go.get()) {
        // Each showing starts from the outside state, whatever the last drag left behind.
        SetRange(false);
        object->setActive(true);
    }
}

void BattleCardDragCancelRange::Hide()
{
    if (Engine::GameObject* object = go.get()) {
        SetRange(false);
        object->setActive(false);
    }
}

bool BattleCardDragCancelRange::CheckPointInRange(Engine::Vector2 screen)
{
    const Engine::RectTransform* rect = rt1.get();
    // Without a rectangle every point counts as outside.
    const bool inside = rect && rect->containsScreenPoint(screen, UiCamera);
    SetRange(inside);
    return inside;
}

void BattleCardDragCancelRange::SetRange(bool value)
{
    if (value == inRange)
        return;
    // Recorded before the image is looked up, so InRange answers correctly even without an image.
    inRange = value;
    Engine::Image* target = image.get();
    if (!target)
        return;
    // The load may finish after the image is gone, so the callback keeps a handle and checks it
    // instead of holding a raw pointer.
    const Engine::Handle<Engine::Image> held(target);
    SimpleLoader::LoadSpriteAsync(
        ABManager::LocaleImages, value ? "bt_qxkp_1" : "bt_qxkp_0", Engine::Handle<Engine::Object>(target),
        [held](std::shared_ptr<Engine::Sprite> sprite) {
            Engine::Image* shown = held.get();
            if (!shown || !sprite)
                return;
            shown->setSprite(sprite);
            shown->setColor({1.0F, 1.0F, 1.0F, 1.0F});
            if (auto* rect = shown->gameObject().getComponent<Engine::RectTransform>())
                rect->setSizeDelta({sprite->rect.width, sprite->rect.height});
        },
        ".png");
}

} // namespace HotFix_Common

#pragma once
// The screen area that cancels a dragged card's drop: one per battle scene,
// hidden until a drag shows it. Its image (the child "range1") shows whether
// the pointer is inside ("bt_qxkp_1") or outside ("bt_qxkp_0"), pictures of
// the locale's image bundle. Main thread.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Rect.h"
#include "engine/Vector2.h"

namespace Engine {
class Camera;
class GameObject;
class Image;
class RectTransform;
} // namespace Engine

namespace HotFix_Common {

class BattleCardDragCancelRange : public Engine::Component {
public:
    // The scene's area once it started, else null.
    [[nodiscard]] static BattleCardDragCancelRange* getInstance() noexcept { return s_instance.get(); }

    void Show();
    void Hide();
    // Whether `screen` (pixels) lies in the first rectangle as seen by
    // UiCamera (null: an overlay canvas); the image follows the answer.
    bool CheckPointInRange(Engine::Vector2 screen);
    void SetRange(bool inRange);
    [[nodiscard]] bool InRange() const noexcept { return inRange; }

    // Set in the scene; range1 falls back to the child "range1", range2 to "range2".
    Engine::Handle<Engine::RectTransform> range1;
    Engine::Handle<Engine::RectTransform> range2;
    const Engine::Camera* UiCamera = nullptr;

protected:
    void start() override;
    void onDestroy() override;

private:
    static inline Engine::Handle<BattleCardDragCancelRange> s_instance;

    Engine::Handle<Engine::RectTransform> rt1;
    Engine::Handle<Engine::RectTransform> rt2;
    Engine::Handle<Engine::GameObject> go;
    Engine::Handle<Engine::Image> image;
    bool inRange = true;
};

} // namespace HotFix_Common

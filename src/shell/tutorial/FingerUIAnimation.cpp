/*
 * Keeps two endless tween sequences, one moving the finger and one scaling the frame, each held in
 * a member so it can be replaced. start launches both; SetFingerOffset restarts the first, and a
 * sprite arriving after SetFrame restarts the second if the scale changed. The two loops share no
 * state.
 */
#include "shell/tutorial/FingerUIAnimation.h"

#include "engine/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "services/assets/ABManager.h"
#include "services/assets/SimpleLoader.h"

#include <cmath>

namespace {

void killLoop(std::shared_ptr<Engine::Sequence>& loop)
{
    // Resetting the pointer alone only drops this reference; the kill is what stops the tweens.
    if (loop)
        loop->kill();
    loop.reset();
}

} // namespace

void FingerUIAnimation::start()
{
    if (Finger)
        bobFinger(Engine::Vector3::zero());
    if (Engine::Transform* frame = Frame.get()) {
        frame->setLocalScale(Engine::Vector3::one());
        pulseFrame(Scale);
    }
}

void FingerUIAnimation::bobFinger(const Engine::Vector3& at)
{
    Engine::Transform* finger = Finger.get();
    if (!finger)
        return;
    finger->setLocalPosition(at);
    m_fingerSeq = Engine::Tweens::sequence();
    m_fingerSeq->append(*Engine::Tweens::localMove(*finger, at + Engine::Vector3{0.0f, -30.0f, 0.0f}, 0.7f));
    m_fingerSeq->append(*Engine::Tweens::localMove(*finger, at, 0.7f));
    m_fingerSeq->setLoops(-1).setLink(finger->lifeToken());
}

void FingerUIAnimation::pulseFrame(float scale)
{
    Engine::Transform* frame = Frame.get();
    if (!frame)
        return;
    m_sq = Engine::Tweens::sequence();
    auto grow = Engine::Tweens::scale(*frame, scale * 1.3f, 0.8f);
    auto shrink = Engine::Tweens::scale(*frame, scale, 0.8f);
    // The pulse answers to this component, not to the frame, so that killing
    // the frame's other tweens leaves it running.
    grow->setTarget(this);
    shrink->setTarget(this);
    m_sq->append(*grow);
    m_sq->append(*shrink);
    m_sq->setTarget(this).setLoops(-1);
}

void FingerUIAnimation::SetFrame(const std::string& frame, float scale)
{
    if (!Frame)
        return;
    Engine::Handle<FingerUIAnimation> self(this);
    SimpleLoader::LoadSpriteAsync(
        ABManager::ImagesUi, frame, Engine::Handle<Engine::Object>(this),
        [self, scale](std::shared_ptr<Engine::Sprite> sprite) {
            if (FingerUIAnimation* live = self.get())
                live->frameArrived(std::move(sprite), scale);
        },
        ".png");
}

void FingerUIAnimation::frameArrived(std::shared_ptr<Engine::Sprite> sprite, float scale)
{
    Engine::Transform* frame = Frame.get();
    if (!frame || !sprite)
        return;
    auto* rect = frame->gameObject().getComponent<Engine::RectTransform>();
    if (auto* image = frame->gameObject().getComponent<Engine::Image>()) {
        // The size is read before the sprite is moved into the image, which leaves the pointer
        // empty.
        if (rect)
            rect->setSizeDelta({sprite->rect.width, sprite->rect.height});
        image->setSprite(std::move(sprite));
    }
    // Finishes other tweens on the frame first, so that their end values cannot overwrite the
    // scale set next. The pulse has this component as its target and goes on.
    Engine::Tweens::kill(frame, true);
    frame->setLocalScale({scale, scale, scale});
    // The initial infinities mean no size was given, and the sprite's own size stays.
    if (rect && std::isfinite(m_frameSize.x) && std::isfinite(m_frameSize.y))
        rect->setSizeDelta(m_frameSize);
    // An equal scale leaves the pulse running unbroken. Going from 1 to 1.5 replaces it with one
    // between 1.5 and 1.95.
    if (scale != Scale) {
        killLoop(m_sq);
        pulseFrame(scale);
        Scale = scale;
    }
}

// Read when the sprite arrives, not when SetFrame is called, and kept for later frames too.
void FingerUIAnimation::SetFrameSize(float width, float height) { m_frameSize = {width, height}; }

void FingerUIAnimation::DisableFrame()
{
    if (Engine::Transform* frame = Frame.get())
        frame->gameObject().setActive(false);
}

void FingerUIAnimation::SetFingerOffset(float x, float y, float z)
{
    if (!Finger)
        return;
    // Without this two loops would write the same position. For (10, 20, 0) the new one moves y
    // between 20 and -10.
    killLoop(m_fingerSeq);
    bobFinger({x, y, z});
}

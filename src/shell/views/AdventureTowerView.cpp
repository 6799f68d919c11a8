/*
 * Shows a tower as a looping skeleton graphic with a name label, plus a head and a reward card
 * found among the graphic's children. The setters only store a value and mark the view dirty;
 * update applies both values together. awake has to find or make the graphic first, since update
 * and the child lookups go through its handle. showHead and ShowRewardCard act at once, outside
 * the dirty flag.
 */
#include "shell/views/AdventureTowerView.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/assets/ABManager.h"
#include "services/assets/SimpleLoader.h"
#include "services/media/SkeletonAnimUtils.h"

#include <memory>
#include <utility>

namespace {

// Skin, then the animation looping on track 0; a graphic without data changes nothing.
void play(Engine::SkeletonGraphic& graphic, const std::string& skin, const std::string& animation)
{
    if (Engine::Skeleton* skeleton = graphic.skeleton())
        skeleton->setSkin(skin);
    if (Engine::AnimationState* state = graphic.state())
        state->setAnimation(0, animation, true);
}

} // namespace

void AdventureTowerView::setAnimation(std::string animation)
{
    m_strAnimation = std::move(animation);
    m_bDirty = true;
}

void AdventureTowerView::setName(std::string name)
{
    m_strName = std::move(name);
    m_bDirty = true;
}

void AdventureTowerView::awake()
{
    // A graphic the scene placed already is the tower's; otherwise one is
    // made from the tower skeleton.
    Engine::SkeletonGraphic* graphic = gameObject().getComponent<Engine::SkeletonGraphic>();
    if (!graphic)
        graphic = SkeletonAnimUtils::AddToUI(&gameObject(), kSkeletonPath, kSkeletonName);
    skeletonGraphic = graphic;
    // The starting look, kept until update has an animation name to apply.
    if (graphic)
        play(*graphic, "red", "0");
}

void AdventureTowerView::update()
{
    // The flag stays set while the animation is empty, so a name given first waits and is written
    // together with the animation.
    if (!m_bDirty || m_strAnimation.empty())
        return;
    Engine::SkeletonGraphic* graphic = skeletonGraphic.get();
    if (graphic)
        play(*graphic, Skin, m_strAnimation);
    // A name of "12" is shown as "第12关".
    if (Engine::MeshText* label = lblName.get())
        label->setText("第" + m_strName + "关");
    m_bDirty = false;
    if (graphic)
        graphic->transform().setLocalScale({2.0f, 2.0f, 2.0f});
}

Engine::Transform* AdventureTowerView::graphicChild(const std::string& path) const
{
    Engine::SkeletonGraphic* graphic = skeletonGraphic.get();
    return graphic ? graphic->transform().find(path) : nullptr;
}

void AdventureTowerView::showHead(bool show, std::int32_t head, std::int32_t frame)
{
    Engine::Transform* holder = graphicChild("imgHead");
    if (!holder)
        return;
    holder->gameObject().setActive(show);
    if (!show)
        return;
    // Builds a callback that holds the image by handle, so a sprite arriving after the image is
    // gone is dropped. A missing child or Image gives an empty handle, and the callback then does
    // nothing.
    auto into = [](Engine::Transform* target) -> AssetCallback<Engine::Sprite> {
        Engine::Handle<Engine::Image> image = target ? target->gameObject().getComponent<Engine::Image>() : nullptr;
        return [image](std::shared_ptr<Engine::Sprite> sprite) {
            if (Engine::Image* live = image.get())
                live->setSprite(std::move(sprite));
        };
    };
    Engine::Handle<Engine::Object> self(this);
    // Two independent loads that may finish in either order: head 7 with frame 3 asks for "7" and
    // "frame_3".
    SimpleLoader::LoadSpriteAsync(ABManager::ImagesHead, std::to_string(head), self, into(holder));
    SimpleLoader::LoadSpriteAsync(ABManager::ImagesHead, "frame_" + std::to_string(frame), self,
                                  into(holder->find("imgFrame")));
}

void AdventureTowerView::ShowRewardCard(bool show, std::int32_t card_id, const std::string& name)
{
    Engine::Transform* card = graphicChild("imgRewardCard");
    if (!card)
        return;
    card->gameObject().setActive(show);
    if (!show)
        return;
    // The picture is set directly from LoadSprite's result, without the callbacks showHead uses;
    // card 12 is read from "image/card/12" with ".png". A missing child skips only its own part,
    // so the name can still be set.
    if (Engine::Transform* picture = card->find("imgCard/cardPnl/Mask/imgHead"))
        if (auto* image = picture->gameObject().getComponent<Engine::Image>())
            image->setSprite(SimpleLoader::LoadSprite("image/card/" + std::to_string(card_id), ".png"));
    if (Engine::Transform* label = card->find("imgCard/cardPnl/lblName"))
        if (auto* text = label->gameObject().getComponent<Engine::Text>())
            text->setText(name);
}

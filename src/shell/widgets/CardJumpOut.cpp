/*
 * Steps through a queue of rewards, one per opening of the chest. SetRewardsData and ShowNext both
 * go through ShowReward, which prepares the front reward, removes it from the queue and, once a
 * box has been opened, plays the closing animations. ChestBoxOpen then reveals what was prepared,
 * so it needs ShowReward to have run first and works from m_rewardType and m_iAmount, not from the
 * queue. Both clear m_bIsAnimationEnd, and ShowNext refuses to advance until it is set again.
 * CardJumpEvent passes the same two messages from a child object up to the view.
 */
#include "shell/widgets/CardJumpOut.h"

#include "battle/model/card/CardBase.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/Text.h"
#include "scene/effect/AnimationPlay.h"
#include "services/assets/SimpleLoader.h"
#include "services/media/AudioManager.h"
#include "services/util/ColorUtils.h"
#include "services/util/EngineTools.h"

namespace {

const std::string kUiImages = "images/ui";
const std::string kCardImages = "images/card";
const std::string kItemImages = "images/items";

// Loads `name` into `image`. With `whileShowing`, a load started while the
// image shows no sprite delivers nothing, and one that arrives after the
// image lost its sprite is dropped.
void loadInto(const std::string& bundle, const std::string& name, Engine::Image* image, bool whileShowing)
{
    if (!image || (whileShowing && !image->sprite()))
        return;
    SimpleLoader::LoadSpriteAsync(bundle, name, Engine::Handle<Engine::Object>(image),
                                  [target = Engine::Handle<Engine::Image>(image), whileShowing](auto sprite) {
                                      Engine::Image* img = target.get();
                                      if (!img || !sprite || (whileShowing && !img->sprite()))
                                          return;
                                      img->setSprite(std::move(sprite));
                                  });
}

// Switches the image's parent object, so whatever else sits under that parent appears and
// disappears with it.
void setParentActive(Engine::Image* image, bool active)
{
    if (!image)
        return;
    if (Engine::Transform* parent = image->transform().parent())
        parent->gameObject().setActive(active);
}

} // namespace

// Replaces what was left of an earlier list and prepares the first reward at once; an empty list
// leaves the display as it was.
void CardJumpOut::SetRewardsData(std::vector<RewardItem> rewards)
{
    m_listRewards = std::move(rewards);
    ShowReward();
}

// Returns true only when no reward was left to prepare.
bool CardJumpOut::ShowReward()
{
    if (m_listRewards.empty())
        return true;
    // Counted before the removal below, so the reward being prepared is included: of three rewards
    // the label says 3 here and 2 once ChestBoxOpen writes it again.
    showAmountLeft();
    const RewardItem& reward = m_listRewards.front();
    // Copied because ChestBoxOpen needs the type after the entry has left the queue.
    m_rewardType = reward.type;
    if (reward.type == RewardItem::kCurrency) {
        SetItem(reward.icon.value_or(""), reward.Amount);
    } else if (reward.type == RewardItem::kCard) {
        if (const HotFix_Common::CardBase* card = reward.cardBase.get())
            SetCard(reward.name.value_or(""), reward.icon.value_or(""), static_cast<std::int32_t>(card->m_cardType),
                    card->m_nCardEnergy);
        else
            EngineTools::LogError("CardJumpOut: card reward " + std::to_string(reward.id) +
                                  " has no card definition; its face stays as it was");
    }
    m_bIsAnimationEnd = false;
    // Must come after the last use of `reward`, which refers to the element erased here.
    m_listRewards.erase(m_listRewards.begin());
    // Zero until the first box has opened, when there is no earlier card to send back.
    if (m_nJumpAmount > 0)
        CardJump();
    return false;
}

void CardJumpOut::CardJump()
{
    if (Engine::Animator* chest = chestBox.get())
        chest->play(kChestClose);
    if (Engine::Animator* card = cardJumpOut.get())
        card->play(kCardJumpBack);
    if (HotFix_Common::AnimationPlay* effect = itemFx.get())
        effect->Stop();
}

void CardJumpOut::SetCard(const std::string& name, const std::string& skin, std::int32_t type, std::int32_t energy)
{
    if (Engine::Text* label = lblName.get())
        label->setText(name);
    // The energy and frame pictures only replace a sprite that is already there, while the card
    // picture is loaded in any case.
    loadInto(kUiImages, EnergySprite(energy), imgEnergy.get(), true);
    loadInto(kCardImages, skin, CardImage.get(), false);
    loadInto(kUiImages, FrameSprite(type), CardFrame.get(), true);
    if (Engine::Image* glow = CardGlow.get()) {
        // Types count from 1, so type 1 takes GlowList[0]. The lower bound is tested first, which
        // keeps zero and negative types away from the unsigned cast; a type out of range leaves
        // the glow's colour unchanged.
        if (type >= 1 && static_cast<std::size_t>(type) <= ColorUtils::GlowList.size())
            glow->setColor(ColorUtils::GlowList[static_cast<std::size_t>(type - 1)].toColor());
        else
            EngineTools::LogError("CardJumpOut: no glow colour for card type " + std::to_string(type));
    }
}

void CardJumpOut::SetItem(const std::string& itemPath, std::int32_t amount)
{
    // Only stored here; the label starts counting towards it when the box opens.
    m_iAmount = amount;
    loadInto(kItemImages, itemPath, imgItem.get(), false);
}

void CardJumpOut::ChestBoxOpen()
{
    showAmountLeft();
    ++m_nJumpAmount;
    m_bIsAnimationEnd = false;
    if (Engine::Animator* card = cardJumpOut.get()) {
        card->gameObject().setActive(true);
        card->play(kCardJumpOut);
    }
    if (Engine::ParticleSystem* burst = fx.get()) {
        burst->gameObject().setActive(true);
        // Stopped first so that a burst still running from the previous box starts again.
        burst->stop();
        burst->play();
    }
    if (m_rewardType == RewardItem::kCurrency) {
        // Ends an earlier count, so that two tweens never write m_nCurrentValue at the same time.
        stopCount();
        m_nCurrentValue = 0;
        showItemAmount(0);
        Engine::Handle<CardJumpOut> self(this);
        // The tween only moves m_nCurrentValue from 0 to m_iAmount; update() copies it to the
        // label while m_IsChange is set. Getter and setter go through a handle, as the tween may
        // still call them when the view is gone.
        m_count = Engine::Tweens::to(
            [self]() -> int {
                const CardJumpOut* view = self.get();
                return view ? view->m_nCurrentValue : 0;
            },
            [self](const int& v) {
                if (CardJumpOut* view = self.get())
                    view->m_nCurrentValue = v;
            },
            m_iAmount, kCountSeconds);
        m_count->setLink(lifeToken()).onComplete([self] {
            if (CardJumpOut* view = self.get())
                view->m_IsChange = false;
        });
        m_IsChange = true;
        setParentActive(CardFrame.get(), false);
        setParentActive(imgItem.get(), true);
        if (HotFix_Common::AnimationPlay* effect = itemFx.get())
            effect->Play(1.0f);
    } else if (m_rewardType == RewardItem::kCard) {
        setParentActive(CardFrame.get(), true);
        setParentActive(imgItem.get(), false);
        if (HotFix_Common::AnimationPlay* effect = itemFx.get())
            effect->Play(1.0f);
    } else {
        // A reward this screen cannot show: neither the previous card nor the
        // previous item stays on display.
        setParentActive(CardFrame.get(), false);
        setParentActive(imgItem.get(), false);
    }
    if (AudioManager* audio = AudioManager::Am.get())
        audio->PlaySound(kOpenSound);
}

// Returns false both when the request is ignored and when another reward was prepared; true means
// that the queue was already empty.
bool CardJumpOut::ShowNext()
{
    if (!m_bIsAnimationEnd)
        return false;
    // Skips a count still in progress to its final amount. This has to precede ShowReward, which
    // may overwrite m_iAmount with the next reward's amount.
    if (m_IsChange) {
        stopCount();
        m_IsChange = false;
        m_nCurrentValue = m_iAmount;
        showItemAmount(m_iAmount);
    }
    return ShowReward();
}

// Maps the two message names to their methods and leaves other names to the base class.
bool CardJumpOut::receiveMessage(std::string_view method, const Engine::MessageArgument& argument)
{
    if (method == "ChestBoxOpen")
        ChestBoxOpen();
    else if (method == "CardJumpEnd")
        CardJumpEnd();
    else
        return Component::receiveMessage(method, argument);
    return true;
}

void CardJumpOut::update()
{
    if (m_IsChange)
        showItemAmount(m_nCurrentValue);
}

void CardJumpOut::onDestroy() { stopCount(); }

void CardJumpOut::showAmountLeft()
{
    if (Engine::MeshText* label = lblAmount.get())
        label->setText(std::to_string(m_listRewards.size()));
}

void CardJumpOut::showItemAmount(std::int32_t value)
{
    if (Engine::MeshText* label = lblItemAmount.get())
        label->setText(std::to_string(value));
}

// Can be called with no count running, since the pointer is tested before the kill and cleared
// after it.
void CardJumpOut::stopCount()
{
    if (m_count)
        m_count->kill();
    m_count.reset();
}

// Looked up anew on each call; without a parent, or a CardJumpOut on it, the result is null and
// the callers drop the event.
CardJumpOut* CardJumpEvent::owner() const
{
    Engine::GameObject* parent = gameObject().parent();
    return parent ? parent->getComponent<CardJumpOut>() : nullptr;
}

void CardJumpEvent::ChestBoxOpen()
{
    if (CardJumpOut* view = owner())
        view->ChestBoxOpen();
}

void CardJumpEvent::CardJumpEnd()
{
    if (CardJumpOut* view = owner())
        view->CardJumpEnd();
}

// Accepts the same names as the view, so a message sent to this child object has the same effect
// as one sent to its parent.
bool CardJumpEvent::receiveMessage(std::string_view method, const Engine::MessageArgument& argument)
{
    if (method == "ChestBoxOpen")
        ChestBoxOpen();
    else if (method == "CardJumpEnd")
        CardJumpEnd();
    else
        return Component::receiveMessage(method, argument);
    return true;
}

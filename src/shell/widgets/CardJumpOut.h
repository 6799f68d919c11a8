#pragma once
// The chest-opening screen's reveal of a list of rewards, one at a time. The
// hot-fix screen hands the list in (SetRewardsData) and asks for the next
// reward on the player's tap (ShowNext); the chest and card animations
// pace the rest through their events, which CardJumpEvent on the animated
// child passes on: "ChestBoxOpen" shows the card or the currency item (its
// amount counting up from 0 in 1.3 s) with a particle burst and a sound,
// "CardJumpEnd" lets the next tap move on. A reward that is neither a card
// nor a currency opens the chest with its burst and sound and shows
// nothing. Every reward after the first plays the closing states of the
// chest and the card first.

#include "shell/data/RewardItem.h"

#include "engine/Component.h"
#include "engine/Handle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Animator;
class Image;
class MeshText;
class ParticleSystem;
class Text;
template <class T>
class ValueTween;
} // namespace Engine

namespace HotFix_Common {
class AnimationPlay;
}

class CardJumpOut final : public Engine::Component {
public:
    static inline const std::string kChestClose = "Animated PBR Chest _Close";
    static inline const std::string kCardJumpOut = "Card-jumpout";
    static inline const std::string kCardJumpBack = "Card-jumpback";
    static inline const std::string kOpenSound = "open_loot_box.wav";
    static constexpr float kCountSeconds = 1.3f;

    [[nodiscard]] static std::string EnergySprite(std::int32_t energy)
    {
        return "card_energy_" + std::to_string(energy);
    }
    [[nodiscard]] static std::string FrameSprite(std::int32_t type) { return "card_bg_" + std::to_string(type); }

    // Keeps the list and shows its first reward; an empty list changes nothing.
    void SetRewardsData(std::vector<RewardItem> rewards);
    // False while the current reward's animation runs (nothing happens) or
    // when the next reward went on display; true when none was left.
    bool ShowNext();
    [[nodiscard]] bool IsAnimationEnd() const noexcept { return m_bIsAnimationEnd; }
    // Animation-event targets.
    void ChestBoxOpen();
    void CardJumpEnd() noexcept { m_bIsAnimationEnd = true; }
    bool receiveMessage(std::string_view method, const Engine::MessageArgument& argument) override;

    void SetCard(const std::string& name, const std::string& skin, std::int32_t type, std::int32_t energy);
    void SetItem(const std::string& itemPath, std::int32_t amount);

    [[nodiscard]] const std::vector<RewardItem>& rewards() const noexcept { return m_listRewards; }
    [[nodiscard]] std::int32_t jumpAmount() const noexcept { return m_nJumpAmount; }
    [[nodiscard]] std::int32_t rewardType() const noexcept { return m_rewardType; }
    [[nodiscard]] std::int32_t currentValue() const noexcept { return m_nCurrentValue; }
    [[nodiscard]] bool counting() const noexcept { return m_IsChange; }

    Engine::Handle<Engine::MeshText> lblAmount;
    Engine::Handle<Engine::Text> lblName;
    Engine::Handle<Engine::Image> imgEnergy;
    Engine::Handle<Engine::Image> CardImage;
    Engine::Handle<Engine::Image> CardFrame;
    Engine::Handle<Engine::Image> CardGlow;
    Engine::Handle<Engine::Image> imgItem;
    Engine::Handle<Engine::MeshText> lblItemAmount;
    Engine::Handle<Engine::Animator> cardJumpOut;
    Engine::Handle<Engine::Animator> chestBox;
    Engine::Handle<Engine::ParticleSystem> fx;
    Engine::Handle<HotFix_Common::AnimationPlay> itemFx;

protected:
    void update() override;
    void onDestroy() override;

private:
    bool ShowReward();
    void CardJump();
    void showAmountLeft();
    void showItemAmount(std::int32_t value);
    void stopCount();

    std::vector<RewardItem> m_listRewards;
    std::shared_ptr<Engine::ValueTween<int>> m_count;
    std::int32_t m_rewardType = 0;
    std::int32_t m_nJumpAmount = 0;
    std::int32_t m_iAmount = 0;
    std::int32_t m_nCurrentValue = 0;
    bool m_bIsAnimationEnd = false;
    bool m_IsChange = false;
};

// On the animated child of the object carrying CardJumpOut: passes the
// animations' events "ChestBoxOpen" and "CardJumpEnd" on to it.
class CardJumpEvent final : public Engine::Component {
public:
    void ChestBoxOpen();
    void CardJumpEnd();
    bool receiveMessage(std::string_view method, const Engine::MessageArgument& argument) override;

private:
    [[nodiscard]] CardJumpOut* owner() const;
};

/*
 * Builds a slot's hand card on first demand and runs it every frame from then on. Of finds or adds
 * the component, and Card makes the face, then the card on top of it. One scene pointer is shared
 * by all slots and read only while a card is being built, so UseScene must come before a slot's
 * first Card call to have an effect on that slot.
 */
#include "scene/hud/HandCardSlot.h"

#include "scene/hud/BattlePlayers.h"
#include "scene/hud/SceneHandCardFace.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"

namespace HotFix_Common {

namespace {

// Offers nothing: no ground under the pointer, no range preview, no cancel
// area; a card on it shows its face and can be tapped but never dropped.
class InertHandCardScene final : public HandCardScene {
public:
    // An empty result means that no ground was hit; a zero vector would name a real point.
    std::optional<Engine::Vector3> GroundHit(Engine::Vector2) override { return std::nullopt; }
    [[nodiscard]] Engine::Vector2 MousePosition() const override { return {}; }
    void ShowCancelArea() override {}
    void HideCancelArea() override {}
    bool CancelAreaContains(Engine::Vector2) override { return false; }
    void TakeRangePreview(std::function<void()>) override {}
    [[nodiscard]] bool HasRangePreview() const override { return false; }
    void SetRangePreview(float, bool) override {}
    void MoveRangePreview(Engine::Vector3) override {}
    void RangePreviewInRange(bool) override {}
    void ParkRangePreview() override {}
    void PlacementLine(const BattleUnitObject*, Engine::Vector3) override {}
    void PreviewUnit(BattleUnitObject&, bool, Engine::Color) override {}
    void MovePreviewUnit(BattleUnitObject&, Engine::Vector3) override {}
    void PlaySound(std::string_view) override {}
    void ShowImageTips(std::string_view) override {}
};

HandCardScene*& UsedScene()
{
    // Returned by reference so that UseScene can write the same pointer that SceneOrInert reads.
    static HandCardScene* scene = nullptr;
    return scene;
}

HandCardScene& SceneOrInert()
{
    // Static because a scene has to outlive the cards built with it.
    static InertHandCardScene inert;
    HandCardScene* scene = UsedScene();
    return scene ? *scene : inert;
}

} // namespace

void HandCardSlot::UseScene(HandCardScene* scene) noexcept { UsedScene() = scene; }

BattleCardUI& HandCardSlot::Card()
{
    if (!m_card) {
        m_face = gameObject().getComponent<SceneHandCardFace>();
        if (!m_face)
            m_face = gameObject().addComponent<SceneHandCardFace>();
        m_face->Bind();
        m_card = std::make_unique<BattleCardUI>(SceneOrInert(), *m_face, gameObject().runtime().random());
        m_card->Start();
    }
    return *m_card;
}

BattleCardUI& HandCardSlot::Of(Engine::GameObject& slot)
{
    auto* own = slot.getComponent<HandCardSlot>();
    if (!own)
        own = slot.addComponent<HandCardSlot>();
    return own->Card();
}

void HandCardSlot::update()
{
    // A slot that was never asked for its card has none, and update does not create it.
    if (!m_card)
        return;
    // A card whose player left the battle lets go of it before it reads it.
    if (m_card->m_player && !IsBattlePlayer(m_card->m_player)) {
        // The pointer is cleared before SetCardData runs, and Update is skipped for this frame.
        m_card->m_player = nullptr;
        m_card->SetCardData(nullptr, nullptr);
        return;
    }
    m_card->Update();
}

} // namespace HotFix_Common

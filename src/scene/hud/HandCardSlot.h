#pragma once
// A hand-card slot object of the battle canvas with its card: the slot's
// face (SceneHandCardFace on the same object) and the BattleCardUI that the
// status panel feeds. The card's scene (ground rays, range preview, cancel
// area) is the one set with UseScene, or a scene that offers none of them,
// so that the slot shows its card before the drag has its scene. Main thread.

#include "scene/hud/BattleCardUI.h"

#include "engine/Component.h"

#include <cstdint>
#include <memory>

namespace HotFix_Common {

class SceneHandCardFace;

class HandCardSlot final : public Engine::Component {
public:
    // The scene the cards made from now on use; null: the inert one. The
    // scene must outlive those cards.
    static void UseScene(HandCardScene* scene) noexcept;

    // The slot's card, made (with its face) on first use.
    [[nodiscard]] BattleCardUI& Card();
    // The slot object's card, the component added when missing.
    [[nodiscard]] static BattleCardUI& Of(Engine::GameObject& slot);

    std::int32_t Index = 0; // place in the hand, from 1; 0 when not set

protected:
    void update() override;

private:
    SceneHandCardFace* m_face = nullptr;
    std::unique_ptr<BattleCardUI> m_card;
};

} // namespace HotFix_Common

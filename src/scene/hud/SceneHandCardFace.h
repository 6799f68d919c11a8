#pragma once
// The face of one hand-card slot of the battle canvas: the images under the
// slot's "root/cardDetail" ("imgEnergy", "imgBg", "Mask/imgHead" or
// "imgHead", "Mask/Glow", "imgLevel", "lblName", "cd", "imgBg/bgCd"), sprites
// loaded by name (suffix ".png"; a sprite that arrives after its image is
// gone is dropped), the grey material "Gray" loaded once and shared, and the
// delayed show counted on the frame clock, and the tap's bounce. Main thread.

#include "scene/hud/BattleCardUI.h"

#include "engine/Component.h"
#include "engine/Handle.h"

#include <memory>

namespace Engine {
class Image;
class Material;
class Text;
class Transform;
} // namespace Engine

namespace HotFix_Common {

class SceneHandCardFace final : public Engine::Component, public HandCardFace {
public:
    // Binds the parts below the slot; before it the face is unbound.
    void Bind();
    void update() override;

    [[nodiscard]] bool Bound() const override { return m_root.alive(); }
    [[nodiscard]] bool Compact() const override { return !m_hasMask; }
    [[nodiscard]] bool HasCooldown() const override { return m_cd.alive(); }
    void SetRootActive(bool active) override;
    [[nodiscard]] bool RootActive() const override;
    void LoadSprite(Image image, std::string_view bundle, std::string name) override;
    void ClearSprite(Image image) override;
    void SetName(std::int32_t cardId) override;
    void SetGlow(Engine::Color colour) override;
    void SetFill(float cd, float bgCd) override;
    void SetGray(bool gray) override;
    void DelayShow(float seconds) override;
    // To 0.8 of the slot's scale at Bind in 0.1 s and back in 0.1 s.
    void Bounce() override;

    // The shared grey material, loaded once (tests reset it).
    static std::shared_ptr<const Engine::Material>& GrayMaterial();

private:
    [[nodiscard]] Engine::Image* ImageOf(Image image) const;
    void ApplyGray();

    Engine::Handle<Engine::GameObject> m_root;
    Engine::Handle<Engine::Image> m_energy;
    Engine::Handle<Engine::Image> m_bg;
    Engine::Handle<Engine::Image> m_picture;
    Engine::Handle<Engine::Image> m_glow;
    Engine::Handle<Engine::Image> m_level;
    Engine::Handle<Engine::Text> m_name;
    Engine::Handle<Engine::Image> m_cd;
    Engine::Handle<Engine::Image> m_bgCd;
    Engine::Vector3 m_scale{1.0F, 1.0F, 1.0F}; // the slot's local scale when bound
    bool m_hasMask = false;
    bool m_gray = false;
    float m_showIn = -1.0F; // s until the root shows; negative: none pending
};

} // namespace HotFix_Common

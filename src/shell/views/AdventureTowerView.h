#pragma once
// One stage tower of the adventure map screen: an animated tower with its
// stage label, and on demand the head of the stage's holder and a reward
// card. The hot-fix screen writes Animation and Name; the next rendered
// frame with a non-empty animation applies animation, skin and name.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/MeshText.h"

#include <cstdint>
#include <string>

class AdventureTowerView final : public Engine::Component {
public:
    static inline const std::string kSkeletonPath = "spine/";
    static inline const std::string kSkeletonName = "Magic_tower";

    [[nodiscard]] const std::string& Animation() const noexcept { return m_strAnimation; }
    void setAnimation(std::string animation);
    [[nodiscard]] const std::string& Name() const noexcept { return m_strName; }
    void setName(std::string name);

    // The holder's head picture (sprite `head` of "images/head") in the
    // graphic's child "imgHead", its frame ("frame_" + frame) in
    // "imgHead/imgFrame"; show clear only hides "imgHead".
    void showHead(bool show, std::int32_t head, std::int32_t frame);
    // The card picture "image/card/<card_id>.png" and `name` in the child
    // "imgRewardCard"; show clear only hides it.
    void ShowRewardCard(bool show, std::int32_t card_id, const std::string& name);

    Engine::Handle<Engine::SkeletonGraphic> skeletonGraphic;
    Engine::Handle<Engine::MeshText> lblName;
    std::int32_t id = 0; // the stage, for the screen; not read here
    std::string Skin = "red";
    bool m_bDirty = false;

protected:
    void awake() override;
    void update() override;

private:
    // The child of the skeleton graphic at `path`, or null.
    [[nodiscard]] Engine::Transform* graphicChild(const std::string& path) const;

    std::string m_strAnimation;
    std::string m_strName;
};

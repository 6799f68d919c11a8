#pragma once
// The prompt banner: shows PromptData's text, with the picture `url` from
// the item images when one is named. When first updated it binds
// "promptBg/t_text", "promptBg/t_img" and "promptBg", hides the banner and
// places the text (x 205, width 390 without a picture; x 230, width 300
// with one); from then on the banner is shown, and in the first frame the
// text's height is known the banner takes it plus 20 (at least 65 with a
// picture). A missing part is logged and the banner stays as it is; a part
// destroyed while the banner waits for the height ends the wait.

#include "engine/Component.h"
#include "engine/Handle.h"

namespace Engine {
class GameObject;
class Image;
class Text;
} // namespace Engine

class PromptView final : public Engine::Component {
public:
    static constexpr float kTextXPlain = 205.0f;
    static constexpr float kTextWidthPlain = 390.0f;
    static constexpr float kTextXPicture = 230.0f;
    static constexpr float kTextWidthPicture = 300.0f;

    // The banner's height for a text `textHeight` high, with or without a picture.
    [[nodiscard]] static float BannerHeight(float textHeight, bool picture) noexcept;

    // Parts below the banner, which the screen may destroy before it.
    Engine::Handle<Engine::Text> t;
    Engine::Handle<Engine::Image> img;
    Engine::Handle<Engine::GameObject> bg;
    bool bshow = false;

protected:
    void start() override;
    void update() override;

private:
    bool m_picture = false;
};

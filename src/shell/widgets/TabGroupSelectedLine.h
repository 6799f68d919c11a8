#pragma once
// A tab bar's sliding underline. When first updated it makes the object
// "TabSelectedLine" beside the bar with the bar's rectangle, and under it
// the sliced image "line" (LineWidth by 14, 14 above the bottom left),
// placed under the tab at `m_currentIndex` of the tab buttons on the bar
// and its active descendants; a click on a tab slides the line under it in
// 0.5 s with a bouncing ease-out (its local x ends at the button's).

#include "engine/Component.h"
#include "engine/Handle.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class RectTransform;
class Transform;
} // namespace Engine

class TabGroupSelectedLine final : public Engine::Component {
public:
    static inline const std::string kLineSprite = "Icon_MenuIcon00_TabMenu_Focus";
    static constexpr float kLineHeight = 14.0f;
    static constexpr float kSlideSeconds = 0.5f;

    // The tab underlined when the bar is first updated; a negative index is ignored.
    void ShowLine(std::int32_t index) noexcept
    {
        if (index >= 0)
            m_currentIndex = index;
    }
    // Slides the line under the tab button at position `idx`; an index
    // without a button is logged and changes nothing.
    void ChangeLineIdx(std::int32_t idx);

    [[nodiscard]] std::int32_t currentIndex() const noexcept { return m_currentIndex; }
    [[nodiscard]] Engine::Transform* line() const noexcept;
    [[nodiscard]] float tabWidth() const noexcept { return m_width; }
    [[nodiscard]] const std::vector<Engine::Handle<Engine::Button>>& buttons() const noexcept { return m_listButtons; }

    std::int32_t LineWidth = 248;

protected:
    void start() override;

private:
    void slideTo(const Engine::Transform& button);

    Engine::Handle<Engine::GameObject> m_line;
    Engine::Handle<Engine::RectTransform> rectImage;
    std::vector<Engine::Handle<Engine::Button>> m_listButtons;
    float m_width = 0.0f;
    std::int32_t m_currentIndex = 0;
};

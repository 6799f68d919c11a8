#pragma once
// Radio buttons grouped into one choice. A RadioButton sits on an object
// with a UI button and tells its click callbacks which radio button was
// clicked; its check mark shows "sp_icon_1_select" or "sp_icon_1" from the
// UI images. A RadioButtonGroup, on a parent of its buttons, collects them
// when first updated (its own object and its active descendants, in
// hierarchy order), selects the one at `defaultIndex` and, on a click,
// tells its own callbacks and then selects the button whose position in
// the group equals the clicked button's `id`.

#include "engine/Component.h"
#include "engine/Handle.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class Image;
} // namespace Engine

class RadioButton final : public Engine::Component {
public:
    using Callback = std::function<void(RadioButton*)>;

    static inline const std::string kSelectedSprite = "sp_icon_1_select";
    static inline const std::string kUnselectedSprite = "sp_icon_1";

    void SetSelected();
    void SetUnSelected();
    [[nodiscard]] bool selected() const noexcept { return _selected; }

    std::int32_t id = 0;
    std::vector<Callback> onClickDelegate;
    Engine::Handle<Engine::Image> RadioImage;

protected:
    void start() override;

private:
    void showMark(const std::string& sprite);

    Engine::Handle<Engine::Button> _button;
    bool _selected = false;
};

class RadioButtonGroup final : public Engine::Component {
public:
    [[nodiscard]] std::int32_t defaultIndex() const noexcept { return _defaultIndex; }
    void setDefaultIndex(std::int32_t index) noexcept { _defaultIndex = index; }
    [[nodiscard]] const std::vector<Engine::Handle<RadioButton>>& radioButtons() const noexcept
    {
        return _radioButtons;
    }

    std::vector<RadioButton::Callback> onValueChangeDelegate;

protected:
    void start() override;

private:
    void onClicked(RadioButton* clicked);

    std::vector<Engine::Handle<RadioButton>> _radioButtons;
    std::int32_t _defaultIndex = -1;
};

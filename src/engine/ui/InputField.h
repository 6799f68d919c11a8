#pragma once
// A UI input field: an editable single-line text shown in its text
// component, with a placeholder graphic shown while the text is empty. A
// click focuses it; while focused, the frame's typed text is appended (what
// the content type and character limit allow), Backspace removes the last
// character, and Return or Escape ends the edit, as does a press anywhere
// outside it. Value listeners hear every change of text; end-edit listeners
// hear the text when an edit ends. Template fields: "text", "characterLimit"
// (0: none), "contentType" (0 standard, 1 integer, 2 decimal, 3 alphanumeric),
// "interactable".

#include "engine/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class Graphic;
class Text;

class InputField : public Selectable, public PointerClickHandler {
public:
    enum class ContentType : std::uint8_t { Standard = 0, IntegerNumber = 1, DecimalNumber = 2, Alphanumeric = 3 };
    using Listener = std::function<void(const std::string&)>;

    [[nodiscard]] const std::string& text() const noexcept { return m_text; }
    // Keeps what the content type and limit allow of `text`; tells the value
    // listeners when the text changes.
    void setText(std::string_view text);
    void setTextWithoutNotify(std::string_view text);
    [[nodiscard]] ContentType contentType() const noexcept { return m_contentType; }
    void setContentType(ContentType type);
    [[nodiscard]] int characterLimit() const noexcept { return m_characterLimit; }
    void setCharacterLimit(int limit); // characters (code points); 0 or less: none

    void setTextComponent(Text* text);
    [[nodiscard]] Text* textComponent() const noexcept { return m_textComponent.get(); }
    void setPlaceholder(Graphic* placeholder);

    int addValueListener(Listener listener);
    int addEndEditListener(Listener listener);
    void removeListener(int id);

    [[nodiscard]] bool isFocused() const noexcept { return m_focused; }
    void activateInputField();
    void deactivateInputField(); // ends the edit when focused

    void onPointerClick(PointerEventData& data) override;
    void deserialize(const nlohmann::json& fields) override;

protected:
    void update() override;

private:
    // `text` cut to what the content type allows after `prefix`, and to the limit.
    [[nodiscard]] std::string filtered(std::string_view prefix, std::string_view text) const;
    void assign(std::string text, bool notify);
    void refreshShown();

    std::vector<std::pair<int, Listener>> m_valueListeners;
    std::vector<std::pair<int, Listener>> m_endListeners;
    std::string m_text;
    Handle<Text> m_textComponent;
    Handle<Graphic> m_placeholder;
    int m_characterLimit = 0;
    int m_nextId = 1;
    ContentType m_contentType = ContentType::Standard;
    std::uint64_t m_focusFrame = 0; // the frame whose click focused it
    bool m_focused = false;
};

} // namespace Engine

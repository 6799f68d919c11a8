#pragma once
// A UI text label: the text (UTF-8), its font size and font. Headless it only
// holds the values; the windowed backend draws it.
// Template fields: "text" (text), "fontSize" (whole number).

#include "engine/Component.h"

#include <memory>
#include <string>

namespace Engine {

class Font;

class Text : public Component {
public:
    [[nodiscard]] const std::string& text() const noexcept { return m_text; }
    void setText(std::string text) { m_text = std::move(text); }
    [[nodiscard]] int fontSize() const noexcept { return m_fontSize; }
    void setFontSize(int size) noexcept { m_fontSize = size; }
    [[nodiscard]] const std::shared_ptr<Font>& font() const noexcept { return m_font; }
    void setFont(std::shared_ptr<Font> font) { m_font = std::move(font); }

    void deserialize(const nlohmann::json& fields) override;

private:
    std::string m_text;
    std::shared_ptr<Font> m_font;
    int m_fontSize = 14;
};

} // namespace Engine

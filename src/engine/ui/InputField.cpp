/*
 * Keeps a filtered line of text, edits it from the frame's input while focused, and mirrors it
 * into the label and placeholder. Setters and typing both go through filtered, which applies the
 * content type and limit, and then assign, which stores the result, refreshes what is shown and
 * tells the value listeners if asked. A click sets the focus; update then edits each frame until a
 * key, an outside press or loss of interactability ends the edit and calls the end-edit listeners.
 */
#include "engine/ui/InputField.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Engine {

namespace {

// Length in bytes of the UTF-8 character that starts at `at` (a broken byte: 1).
std::size_t charLength(std::string_view text, std::size_t at) noexcept
{
    // The lead byte's high bits give the length: 0xC3 shifted right by 5 is 6, so two bytes. A
    // character cut short by the end of the text counts as 1, so callers that step by this length
    // never pass the end.
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1
        : (lead >> 5) == 0x6               ? 2
        : (lead >> 4) == 0xE               ? 3
        : (lead >> 3) == 0x1E              ? 4
                                           : 1;
    return at + length <= text.size() ? length : 1;
}

std::size_t countChars(std::string_view text) noexcept
{
    std::size_t n = 0;
    for (std::size_t at = 0; at < text.size(); at += charLength(text, at))
        ++n;
    return n;
}

bool isDigit(char c) noexcept { return c >= '0' && c <= '9'; }

} // namespace

std::string InputField::filtered(std::string_view prefix, std::string_view text) const
{
    // The prefix is taken whole and unchecked, but it counts towards the limit and decides what
    // may follow. For a decimal with prefix "1." and text "a.5", the letter and the second point
    // are refused and the result is "1.5".
    std::string out(prefix);
    std::size_t count = countChars(prefix);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = charLength(text, at);
        const std::string_view ch = text.substr(at, length);
        at += length;
        // Tested before the character is judged and counted only on acceptance, so refused
        // characters use up none of the limit.
        if (m_characterLimit > 0 && count >= static_cast<std::size_t>(m_characterLimit))
            break;
        const char c = ch[0];
        bool accepted = true;
        switch (m_contentType) {
        case ContentType::Standard:
            // A single line: control characters are not text.
            accepted = length > 1 || static_cast<unsigned char>(c) >= 0x20;
            break;
        case ContentType::IntegerNumber:
            // A minus is accepted only as the very first character: "--5" becomes "-5" and "5-"
            // becomes "5".
            accepted = length == 1 && (isDigit(c) || (c == '-' && out.empty()));
            break;
        case ContentType::DecimalNumber:
            accepted = length == 1 &&
                (isDigit(c) || (c == '-' && out.empty()) || (c == '.' && out.find('.') == std::string::npos));
            break;
        case ContentType::Alphanumeric:
            accepted = length == 1 && (isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
            break;
        }
        if (!accepted)
            continue;
        out += ch;
        ++count;
    }
    return out;
}

void InputField::assign(std::string text, bool notify)
{
    // Unchanged text still refreshes the label and placeholder, but no listener is called. This
    // lets update call assign every focused frame without flooding the listeners.
    if (text == m_text) {
        refreshShown();
        return;
    }
    m_text = std::move(text);
    refreshShown();
    if (!notify)
        return;
    // Copied: a listener may add or remove listeners.
    const auto listeners = m_valueListeners;
    for (const auto& [id, listener] : listeners)
        if (listener)
            listener(m_text);
}

void InputField::setText(std::string_view text) { assign(filtered({}, text), true); }

void InputField::setTextWithoutNotify(std::string_view text) { assign(filtered({}, text), false); }

void InputField::setContentType(ContentType type)
{
    m_contentType = type;
    // Text already held must obey the new rule too, so it is filtered again, and listeners hear of
    // it if that changes it.
    assign(filtered({}, m_text), true);
}

void InputField::setCharacterLimit(int limit)
{
    m_characterLimit = limit > 0 ? limit : 0;
    assign(filtered({}, m_text), true);
}

void InputField::refreshShown()
{
    if (Text* text = m_textComponent.get())
        text->setText(m_text);
    if (Graphic* placeholder = m_placeholder.get())
        placeholder->setEnabled(m_text.empty());
}

void InputField::setTextComponent(Text* text)
{
    m_textComponent = text;
    refreshShown();
}

void InputField::setPlaceholder(Graphic* placeholder)
{
    m_placeholder = placeholder;
    refreshShown();
}

int InputField::addValueListener(Listener listener)
{
    const int id = m_nextId++;
    m_valueListeners.emplace_back(id, std::move(listener));
    return id;
}

int InputField::addEndEditListener(Listener listener)
{
    const int id = m_nextId++;
    m_endListeners.emplace_back(id, std::move(listener));
    return id;
}

void InputField::removeListener(int id)
{
    // Both lists draw their ids from m_nextId, so an id belongs to one list and searching both
    // cannot remove the wrong listener. A listener removed during a notification is still called
    // in that round, which runs over a copy.
    std::erase_if(m_valueListeners, [id](const auto& entry) { return entry.first == id; });
    std::erase_if(m_endListeners, [id](const auto& entry) { return entry.first == id; });
}

void InputField::activateInputField()
{
    if (m_focused || !isInteractable())
        return;
    m_focused = true;
    // update skips this frame, so the press that gave the focus cannot also end the edit.
    m_focusFrame = gameObject().runtime().time().frameCount;
}

void InputField::deactivateInputField()
{
    if (!m_focused)
        return;
    // Cleared before the listeners run, so one that calls deactivateInputField again returns at
    // once instead of recursing.
    m_focused = false;
    const auto listeners = m_endListeners;
    for (const auto& [id, listener] : listeners)
        if (listener)
            listener(m_text);
}

void InputField::onPointerClick(PointerEventData&) { activateInputField(); }

void InputField::update()
{
    // The frame whose click focused it gave its input to the click.
    if (!m_focused || m_focusFrame == gameObject().runtime().time().frameCount)
        return;
    if (!isInteractable()) {
        deactivateInputField();
        return;
    }
    const Input& input = gameObject().runtime().input();
    const RectTransform* rt = gameObject().getComponent<RectTransform>();
    const Canvas* canvas = rt ? rt->canvas() : nullptr;
    // Checked before any typing, so text typed in the frame of an outside press is dropped.
    // Without a RectTransform, any new press counts as outside.
    for (const Pointer& p : input.pointers())
        if (p.downThisFrame && !(rt && rt->containsScreenPoint({p.x, p.y}, canvas ? canvas->eventCamera() : nullptr))) {
            deactivateInputField();
            return;
        }
    std::string next = m_text;
    if (input.getKeyDown(KeyCode::Backspace) && !next.empty()) {
        // UTF-8 is walked from the front to find where the last character starts. In "aé", three
        // bytes long, last ends at 1 and the erase leaves "a", not half a character.
        std::size_t last = 0;
        for (std::size_t at = 0; at < next.size(); at += charLength(next, at))
            last = at;
        next.erase(last);
    }
    if (!input.inputString().empty())
        next = filtered(next, input.inputString());
    // Stored before Return or Escape is looked at, so end-edit listeners receive this frame's
    // typing as well. Escape keeps the edited text; it does not restore the earlier one.
    assign(std::move(next), true);
    if (input.getKeyDown(KeyCode::Return) || input.getKeyDown(KeyCode::Escape))
        deactivateInputField();
}

void InputField::deserialize(const nlohmann::json& fields)
{
    Selectable::deserialize(fields);
    const int type = fields.value("contentType", static_cast<int>(m_contentType));
    if (type >= 0 && type <= 3)
        m_contentType = static_cast<ContentType>(type);
    m_characterLimit = std::max(0, fields.value("characterLimit", m_characterLimit));
    // Read last because filtered depends on the content type and limit set above. The value
    // listeners are not called.
    if (const auto it = fields.find("text"); it != fields.end() && it->is_string())
        m_text = filtered({}, it->get<std::string>());
}

} // namespace Engine

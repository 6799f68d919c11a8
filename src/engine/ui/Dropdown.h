#pragma once
// A UI dropdown: a list of options (text and optional sprite) and the index
// of the chosen one, shown in its caption text. A click opens the list below
// it (one item per option, built as child objects on a canvas layer of their
// own, above the rest of the canvas) or closes it; a click on
// an item chooses that option and closes the list. Setting the index it
// already has tells no one; a new index tells every listener.
// Template fields: "value" (whole number), "options" (list of texts), and
// "interactable".

#include "engine/Handle.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

class GameObject;
class Text;

class Dropdown : public Selectable, public PointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<const Sprite> image;
    };
    using Listener = std::function<void(int)>;

    [[nodiscard]] const std::vector<OptionData>& options() const noexcept { return m_options; }
    void addOptions(const std::vector<std::string>& texts);
    void addOptions(const std::vector<OptionData>& options);
    // Removes every option; the index becomes 0 without telling the listeners.
    void clearOptions();

    [[nodiscard]] int value() const noexcept { return m_value; }
    // Clamped to the options (0 without any); tells the listeners when it changes.
    void setValue(int index);
    void setValueWithoutNotify(int index);
    // Writes the chosen option's text into the caption.
    void refreshShownValue();

    void setCaptionText(Text* caption);
    [[nodiscard]] Text* captionText() const noexcept { return m_caption.get(); }

    int addListener(Listener listener);
    void removeListener(int id);
    void removeAllListeners() noexcept { m_listeners.clear(); }

    // --- the open list ---------------------------------------------------------
    [[nodiscard]] bool isExpanded() const noexcept { return m_list.alive(); }
    void show();
    void hide();
    // The list object while open ("Dropdown List"), else null.
    [[nodiscard]] GameObject* listObject() const noexcept { return m_list.get(); }

    void onPointerClick(PointerEventData& data) override;
    void deserialize(const nlohmann::json& fields) override;

    // The open list's sorting order above its root canvas's.
    static constexpr int kListSortingOffset = 30000;

private:
    friend class DropdownItem;
    [[nodiscard]] int clamp(int index) const noexcept;

    std::vector<OptionData> m_options;
    std::vector<std::pair<int, Listener>> m_listeners;
    Handle<Text> m_caption;
    Handle<GameObject> m_list;
    int m_value = 0;
    int m_nextId = 1;
};

// One item of an open dropdown list: a click chooses its option.
class DropdownItem : public Component, public PointerClickHandler {
public:
    void onPointerClick(PointerEventData& data) override;

private:
    friend class Dropdown;
    Handle<Dropdown> m_dropdown;
    int m_index = 0;
};

} // namespace Engine

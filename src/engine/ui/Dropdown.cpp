/*
 * Keeps a chosen index into a list of options, mirrors it in a caption and builds a clickable list
 * on demand. show creates a fresh list object with one DropdownItem per option; a clicked item
 * calls setValue on its dropdown and then hide, which destroys the list. The list handle doubles
 * as the open flag, so no separate state has to follow it. The list is a snapshot: options added
 * while it is open appear once it is reopened.
 */
#include "engine/ui/Dropdown.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Engine {

void Dropdown::addOptions(const std::vector<std::string>& texts)
{
    for (const std::string& text : texts)
        m_options.push_back({text, nullptr});
    refreshShownValue();
}

void Dropdown::addOptions(const std::vector<OptionData>& options)
{
    m_options.insert(m_options.end(), options.begin(), options.end());
    refreshShownValue();
}

void Dropdown::clearOptions()
{
    m_options.clear();
    // Reset directly, so options added afterwards start with the first one shown.
    m_value = 0;
    refreshShownValue();
}

int Dropdown::clamp(int index) const noexcept
{
    // Handled first because std::clamp needs a low bound no greater than its high one, and an
    // empty list would give -1. With three options, 7 becomes 2 and -4 becomes 0.
    if (m_options.empty())
        return 0;
    return std::clamp(index, 0, static_cast<int>(m_options.size()) - 1);
}

void Dropdown::setValue(int index)
{
    // Compared after clamping, so asking for 9 while the last of three options is chosen changes
    // nothing. The caption is written before the listeners run, so they find the new text in it.
    const int next = clamp(index);
    if (next == m_value)
        return;
    m_value = next;
    refreshShownValue();
    // Copied: a listener may add or remove listeners.
    const auto listeners = m_listeners;
    for (const auto& [id, listener] : listeners)
        if (listener)
            listener(m_value);
}

void Dropdown::setValueWithoutNotify(int index)
{
    m_value = clamp(index);
    refreshShownValue();
}

void Dropdown::refreshShownValue()
{
    Text* caption = m_caption.get();
    if (!caption)
        return;
    caption->setText(m_options.empty() ? std::string() : m_options[static_cast<std::size_t>(m_value)].text);
}

void Dropdown::setCaptionText(Text* caption)
{
    m_caption = caption;
    refreshShownValue();
}

int Dropdown::addListener(Listener listener)
{
    // Ids count up and are not handed out again after a removal, so removing one listener twice
    // does not hit a later one.
    const int id = m_nextId++;
    m_listeners.emplace_back(id, std::move(listener));
    return id;
}

void Dropdown::removeListener(int id)
{
    std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
}

void Dropdown::show()
{
    if (isExpanded() || !isInteractable())
        return;
    const RectTransform* own = gameObject().getComponent<RectTransform>();
    // Each row takes the dropdown's own height, so three options under a dropdown 40 high make a
    // list of 120.
    const float itemHeight = own ? own->rect().height : 30.0f;
    const float count = static_cast<float>(m_options.size());
    Runtime& runtime = gameObject().runtime();
    GameObject* list = runtime.createObject("Dropdown List", &transform());
    auto* listRect = list->addComponent<RectTransform>();
    // Over everything else of its canvas, for drawing and for hits.
    auto* layer = list->addComponent<Canvas>();
    layer->setOverrideSorting(true);
    const Canvas* canvas = own ? own->canvas() : nullptr;
    // A root canvas at order 5 puts the list at 30005.
    layer->setSortingOrder((canvas ? canvas->rootCanvas().sortingOrder() : 0) + kListSortingOffset);
    // Hangs below the dropdown, as wide as it.
    listRect->setAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    listRect->setPivot({0.5f, 1.0f});
    listRect->setSizeDelta({0.0f, itemHeight * count});
    listRect->setAnchoredPosition({0.0f, 0.0f});
    const Text* caption = m_caption.get();
    for (std::size_t i = 0; i < m_options.size(); ++i) {
        GameObject* item =
            runtime.createObject("Item " + std::to_string(i) + ": " + m_options[i].text, &list->transform());
        auto* rect = item->addComponent<RectTransform>();
        rect->setAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        rect->setPivot({0.5f, 1.0f});
        rect->setSizeDelta({0.0f, itemHeight});
        // Items hang from the list's top edge and step down: at a height of 30, item 2 sits at
        // -60.
        rect->setAnchoredPosition({0.0f, -itemHeight * static_cast<float>(i)});
        auto* background = item->addComponent<Image>();
        if (m_options[i].image)
            background->setSprite(m_options[i].image);
        auto* choose = item->addComponent<DropdownItem>();
        choose->m_dropdown = this;
        choose->m_index = static_cast<int>(i);
        GameObject* label = runtime.createObject("Item Label", &item->transform());
        auto* labelRect = label->addComponent<RectTransform>();
        labelRect->setAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        labelRect->setSizeDelta({0.0f, 0.0f});
        auto* text = label->addComponent<Text>();
        text->setText(m_options[i].text);
        // The label takes no hits, so a click lands on the item's background, whose object holds
        // the DropdownItem.
        text->setRaycastTarget(false);
        if (caption) {
            text->setFont(caption->font());
            text->setFontSize(caption->fontSize());
            text->setColor(caption->color());
        } else {
            text->setColor({0.0f, 0.0f, 0.0f, 1.0f});
        }
    }
    m_list = list;
}

void Dropdown::hide()
{
    if (GameObject* list = m_list.get())
        gameObject().runtime().destroy(list);
    // Cleared here so that isExpanded turns false at once, whenever the destroyed object really
    // goes.
    m_list.reset();
}

void Dropdown::onPointerClick(PointerEventData&)
{
    // Only show checks isInteractable, so a list left open when the dropdown stops being
    // interactable can still be closed here.
    if (isExpanded())
        hide();
    else
        show();
}

void Dropdown::deserialize(const nlohmann::json& fields)
{
    Selectable::deserialize(fields);
    if (const auto it = fields.find("options"); it != fields.end() && it->is_array()) {
        m_options.clear();
        for (const auto& option : *it)
            if (option.is_string())
                m_options.push_back({option.get<std::string>(), nullptr});
    }
    // Read after the options, since the clamp counts against the new list. Listeners are not told
    // of a loaded value.
    if (const auto it = fields.find("value"); it != fields.end() && it->is_number_integer())
        m_value = clamp(it->get<int>());
    refreshShownValue();
}

void DropdownItem::onPointerClick(PointerEventData&)
{
    Dropdown* dropdown = m_dropdown.get();
    if (!dropdown)
        return;
    // Choosing the option already set calls no listener, but the list still closes.
    dropdown->setValue(m_index);
    dropdown->hide();
}

} // namespace Engine

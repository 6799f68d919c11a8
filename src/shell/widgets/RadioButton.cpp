/*
 * Carries a click from the UI button through the radio button's callbacks to the group, which
 * registers itself as one of them in start. The group informs its own listeners first and then
 * sets every button's state anew. A state change sets the flag at once, while the matching sprite
 * loads asynchronously.
 */
#include "shell/widgets/RadioButton.h"

#include "shell/widgets/WidgetTree.h"

#include "engine/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "services/assets/SimpleLoader.h"

namespace {
const std::string kUiImages = "images/ui";
}

void RadioButton::start()
{
    _button = gameObject().getComponent<Engine::Button>();
    if (Engine::Button* button = _button.get())
        button->addListener([self = Engine::Handle<RadioButton>(this)] {
            // The listener holds a handle, so a click arriving after this component is destroyed
            // does nothing.
            RadioButton* radio = self.get();
            if (!radio)
                return;
            // A copy: a callback may add or remove callbacks.
            const std::vector<Callback> callbacks = radio->onClickDelegate;
            for (const Callback& callback : callbacks)
                if (callback)
                    callback(radio);
        });
}

void RadioButton::SetSelected()
{
    // Set before the load is requested, because the load's callback compares its sprite with this
    // flag.
    _selected = true;
    showMark(kSelectedSprite);
}

void RadioButton::SetUnSelected()
{
    _selected = false;
    showMark(kUnselectedSprite);
}

void RadioButton::showMark(const std::string& sprite)
{
    // Two quick changes leave two loads under way that may finish in either order; each carries
    // its sprite name so that an outdated one can be told apart.
    SimpleLoader::LoadSpriteAsync(kUiImages, sprite, Engine::Handle<Engine::Object>(this),
                                  [self = Engine::Handle<RadioButton>(this), sprite](auto loaded) {
                                      RadioButton* radio = self.get();
                                      if (!radio || !loaded)
                                          return;
                                      // A later selection may have asked for the other mark meanwhile.
                                      if ((radio->_selected ? kSelectedSprite : kUnselectedSprite) != sprite)
                                          return;
                                      if (Engine::Image* image = radio->RadioImage.get())
                                          image->setSprite(std::move(loaded));
                                  });
}

void RadioButtonGroup::start()
{
    _radioButtons.clear();
    const std::vector<RadioButton*> found = WidgetTree::CollectActive<RadioButton>(transform());
    for (std::size_t i = 0; i < found.size(); ++i) {
        RadioButton* radio = found[i];
        _radioButtons.emplace_back(radio);
        // Appended, so callbacks registered on the button earlier run before the group's.
        radio->onClickDelegate.push_back([self = Engine::Handle<RadioButtonGroup>(this)](RadioButton* clicked) {
            if (RadioButtonGroup* group = self.get())
                group->onClicked(clicked);
        });
        // The default of -1 matches no position, so every button then starts unselected. The index
        // is widened to a signed type so that -1 compares correctly.
        if (static_cast<std::int64_t>(i) == _defaultIndex)
            radio->SetSelected();
        else
            radio->SetUnSelected();
    }
}

void RadioButtonGroup::onClicked(RadioButton* clicked)
{
    // Copied so that a callback may change the list while it is walked. These callbacks run before
    // the states below change, so selected() still gives the previous choice.
    const std::vector<RadioButton::Callback> callbacks = onValueChangeDelegate;
    for (const RadioButton::Callback& callback : callbacks)
        if (callback)
            callback(clicked);
    for (std::size_t i = 0; i < _radioButtons.size(); ++i) {
        RadioButton* radio = _radioButtons[i].get();
        // A destroyed button keeps its slot, so the positions of the others do not shift.
        if (!radio)
            continue;
        // The ids must match the collected order, counted from 0. In a group of three, a click on
        // a button with id 1 selects the second, and an id of 5 unselects all.
        if (clicked && static_cast<std::int64_t>(i) == clicked->id)
            radio->SetSelected();
        else
            radio->SetUnSelected();
    }
}

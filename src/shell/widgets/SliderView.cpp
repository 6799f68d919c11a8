/*
 * Binds a slider and a text found among its children, mirrors the slider's value into the text as
 * a whole percentage and passes each change on to a callback.
 */
#include "shell/widgets/SliderView.h"

#include "engine/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "services/util/GameUtility.h"

#include <cmath>

std::string SliderView::PercentText(float value)
{
    // Rounds up, so 0.001 already shows "1". No percent sign is added.
    return std::to_string(static_cast<long long>(std::ceil(value * 100.0f)));
}

void SliderView::awake()
{
    slider = GameUtility::GetComponentInChildren<Engine::Slider>(&transform());
    txtValue = GameUtility::GetComponentInChildren<Engine::Text>(&transform());
    Engine::Slider* bound = slider.get();
    if (!bound)
        return;
    bound->addListener([self = Engine::Handle<SliderView>(this)](float value) {
        if (SliderView* view = self.get())
            view->onValueChanged(value);
    });
    // Shows the slider's present value without waiting for a first change.
    if (Engine::Text* text = txtValue.get())
        text->setText(PercentText(bound->value()));
}

void SliderView::onValueChanged(float value)
{
    if (Engine::Text* text = txtValue.get())
        text->setText(PercentText(value));
    // The text is updated before the callback runs, and an unset callback is skipped.
    if (slider.get() && m_callback)
        m_callback(value);
}

/*
 * Binds a slider to a text label and to one callback. awake finds both components, writes the
 * first label and subscribes; each change then runs through onValueChanged until onDestroy
 * unsubscribes.
 */
#include "services/ui/SliderView.h"

#include "services/util/EngineTools.h"
#include "services/util/GameUtility.h"

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>

std::string SliderView::labelFor(float value)
{
    // 0.123 gives 12.3 and so "13". The float type matters: 0.07f times 100 rounds to exactly 7 in
    // 32 bits, while in double it would stay just above 7 and show "8".
    const float percent = value * 100.0f;
    return std::to_string(static_cast<long long>(std::ceil(percent)));
}

void SliderView::awake()
{
    // Its own object's slider, else the first one below it.
    Engine::Slider* slider = GameUtility::GetComponentInChildren<Engine::Slider>(&transform());
    if (!slider) {
        EngineTools::LogError("SliderView on \"" + gameObject().name() + "\": no slider on or below its object");
        return;
    }
    m_slider = slider;
    // Stops at the first child that yields a text; without one the view works unlabelled.
    for (std::size_t i = 0; i < transform().childCount() && !m_label; ++i)
        m_label = GameUtility::GetComponentInChildren<Engine::Text>(transform().child(i));
    if (Engine::Text* label = m_label.get())
        label->setText(labelFor(slider->value()));
    // The listener holds `this`, so onDestroy must remove it while the slider still exists.
    m_listenerId = slider->addListener([this](float value) { onValueChanged(value); });
}

void SliderView::onDestroy()
{
    if (Engine::Slider* slider = m_slider.get())
        slider->removeListener(m_listenerId);
}

void SliderView::onValueChanged(float value)
{
    if (Engine::Text* label = m_label.get())
        label->setText(labelFor(value));
    if (m_callback)
        m_callback(value);
}

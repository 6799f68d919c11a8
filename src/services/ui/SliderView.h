#pragma once
// Wraps the slider on its own object (else the first one below it) and an
// optional text label among its children: the label shows the slider's
// value x 100, rounded up, when the view is created and after every
// change; then the one value callback gets the new value. Main thread only.

#include "engine/Component.h"
#include "engine/Handle.h"

#include <functional>
#include <string>

namespace Engine {
class Slider;
class Text;
} // namespace Engine

class SliderView : public Engine::Component {
public:
    // Sets the one callback; a later call replaces the earlier one.
    void AddValueChangedListener(std::function<void(float)> callback) { m_callback = std::move(callback); }
    // The label text for a slider value: value x 100 rounded up (in 32-bit float, as shown).
    [[nodiscard]] static std::string labelFor(float value);

protected:
    void awake() override;
    void onDestroy() override;

private:
    void onValueChanged(float value);

    Engine::Handle<Engine::Slider> m_slider;
    Engine::Handle<Engine::Text> m_label;
    std::function<void(float)> m_callback;
    int m_listenerId = 0;
};

#pragma once
// A slider with a percentage label: when created it binds the first slider
// and the first text at or below its object; the text shows the value as a
// whole percentage rounded up, without a percent sign, and every change of
// value goes on to the one listener, raw (0 to 1).

#include "engine/Component.h"
#include "engine/Handle.h"

#include <functional>
#include <string>

namespace Engine {
class Slider;
class Text;
} // namespace Engine

class SliderView final : public Engine::Component {
public:
    using Callback = std::function<void(float)>;

    // ceil(value x 100) in decimal.
    [[nodiscard]] static std::string PercentText(float value);

    // Replaces the listener.
    void AddValueChangedListener(Callback callback) { m_callback = std::move(callback); }

    Engine::Handle<Engine::Slider> slider;
    Engine::Handle<Engine::Text> txtValue;

protected:
    void awake() override;

private:
    void onValueChanged(float value);

    Callback m_callback;
};

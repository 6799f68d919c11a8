#pragma once
// A number label that counts to a new value while a second label shows the
// change: SetValue with animation counts `m_nCurrentValue` to the value in
// 1.5 s and shows the difference ("+20", "-20") fading in for 0.1 s and
// out for 1.4 s; without animation the value is shown at once. A new value
// replaces a count still running, which then goes on from where it is.

#include "engine/Component.h"
#include "engine/Handle.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {
class MeshText;
class Sequence;
template <class T>
class ValueTween;
} // namespace Engine

class LabelNumberAnimation final : public Engine::Component {
public:
    static constexpr float kCountSeconds = 1.5f;
    static constexpr float kFadeInSeconds = 0.1f;
    static constexpr float kFadeOutSeconds = 1.4f;

    // The change text of a difference: "+" before a positive one.
    [[nodiscard]] static std::string ChangeText(std::int64_t difference);

    void SetValue(std::int32_t value, bool animation);

    std::int32_t m_nCurrentValue = 0;
    Engine::Handle<Engine::MeshText> Text;
    Engine::Handle<Engine::MeshText> TextChange;

protected:
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void stopRunning();

    std::shared_ptr<Engine::ValueTween<int>> m_count;
    std::shared_ptr<Engine::Sequence> m_fade;
};

#pragma once
// The visual that shows one stored effect of a unit (an attribute icon or
// aura). Set by the battle scene; the model only tells it to let go.

namespace HotFix_Common {

class SkillEffectData;

class BuffView {
public:
    virtual ~BuffView() = default;

    // One recorded contributor of `effect` is gone.
    virtual void Remove(SkillEffectData& effect) = 0;
};

} // namespace HotFix_Common

/*
 * Keeps a displayed number apart from the label that shows it: tweens change only the number, and
 * update writes it to the label every frame. A new animated value stops both running tweens, then
 * starts a count and, if there is a change label, a fade sequence.
 */
#include "shell/widgets/LabelNumberAnimation.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/MeshText.h"

#include <string>

std::string LabelNumberAnimation::ChangeText(std::int64_t difference)
{
    // std::to_string already puts the minus sign before a negative number.
    return (difference > 0 ? "+" : "") + std::to_string(difference);
}

void LabelNumberAnimation::start()
{
    if (Engine::MeshText* change = TextChange.get())
        change->setText("");
}

void LabelNumberAnimation::update()
{
    if (Engine::MeshText* label = Text.get())
        label->setText(std::to_string(m_nCurrentValue));
}

void LabelNumberAnimation::onDestroy() { stopRunning(); }

void LabelNumberAnimation::stopRunning()
{
    if (m_count)
        m_count->kill();
    if (m_fade)
        m_fade->kill();
    m_count.reset();
    m_fade.reset();
}

void LabelNumberAnimation::SetValue(std::int32_t value, bool animation)
{
    if (!animation) {
        // A count left running would overwrite the value set here.
        stopRunning();
        m_nCurrentValue = value;
        return;
    }
    // Widened first, because the gap can exceed 32 bits: from 2000000000 to -2000000000 is
    // -4000000000.
    const std::int64_t difference = static_cast<std::int64_t>(value) - m_nCurrentValue;
    if (difference == 0)
        return;
    // The number keeps the value it had reached. A count from 0 to 100 stopped at 40 by a new
    // value of 60 goes on from 40 and shows "+20".
    stopRunning();
    Engine::Handle<LabelNumberAnimation> self(this);
    m_count = Engine::Tweens::to(
        [self]() -> int {
            const LabelNumberAnimation* label = self.get();
            return label ? label->m_nCurrentValue : 0;
        },
        [self](const int& v) {
            if (LabelNumberAnimation* label = self.get())
                label->m_nCurrentValue = v;
        },
        value, kCountSeconds);
    m_count->setLink(lifeToken());
    Engine::MeshText* change = TextChange.get();
    if (!change)
        return;
    change->setText(ChangeText(difference));
    m_fade = Engine::Tweens::sequence();
    m_fade->append(Engine::Tweens::fade(*change, 1.0f, kFadeInSeconds));
    m_fade->append(Engine::Tweens::fade(*change, 0.0f, kFadeOutSeconds));
    // Each tween is tied to the object it changes: the count to this component, the fade to the
    // change label.
    m_fade->setLink(change->lifeToken());
}

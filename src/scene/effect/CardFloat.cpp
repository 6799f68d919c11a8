/*
 * Resolves two child paths to transforms when the component first runs and gives each its own
 * endless two-part tween. No update is needed, as the tweens carry the motion from then on.
 */
#include "scene/effect/CardFloat.h"

#include "scene/effect/EffectParts.h"

#include "engine/Transform.h"
#include "engine/tween/Tweens.h"

#include <nlohmann/json.hpp>

namespace HotFix_Common {

namespace {

constexpr float kRise = 0.4F;
constexpr float kHalfPeriod = 0.7F; // seconds up, and as many down

void Bob(Engine::Transform& t)
{
    auto loop = Engine::Tweens::sequence();
    // Both targets are absolute local positions, not offsets: a part placed elsewhere is drawn to
    // x 0, z 0 on the first rise.
    loop->append(*Engine::Tweens::localMove(t, {0.0F, kRise, 0.0F}, kHalfPeriod));
    loop->append(*Engine::Tweens::localMove(t, {0.0F, 0.0F, 0.0F}, kHalfPeriod));
    loop->setLoops(-1);
}

} // namespace

void CardFloat::deserialize(const nlohmann::json& fields)
{
    m_cardPath = fields.value("CardTransform", m_cardPath);
    m_framePath = fields.value("FrameTransform", m_framePath);
}

void CardFloat::start()
{
    if (!m_cardPath.empty() && !CardTransform)
        CardTransform = FindPart<Engine::Transform>(*this, m_cardPath);
    if (!m_framePath.empty() && !FrameTransform)
        FrameTransform = FindPart<Engine::Transform>(*this, m_framePath);
    // The card is required: without it the frame does not bob either.
    Engine::Transform* card = CardTransform.get();
    if (!card)
        return;
    Bob(*card);
    if (Engine::Transform* frame = FrameTransform.get())
        Bob(*frame);
}

} // namespace HotFix_Common

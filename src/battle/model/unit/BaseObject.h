#pragma once
// A simulated object with a kind: units and bullets.

#include "battle/model/unit/SceneBoundObject.h"

#include "lockstep/CardType.h"

namespace HotFix_Common {

class BaseObject : public SceneBoundObject {
public:
    BaseObject() = default;

    // Marks the object killed.
    virtual void killSelf() { m_bKilled = true; }
    // Copies the logic position into the last position (opens each logic frame).
    virtual void recordLastPos() { m_fixv3LastLogicPosition = m_fixv3LogicPosition; }
    void init() {}

    [[nodiscard]] CardType type() const noexcept { return m_type; }

    CardType m_type = CardType::None; // set by the derived classes
};

} // namespace HotFix_Common

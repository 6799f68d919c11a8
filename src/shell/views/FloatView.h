#pragma once
// A bobbing object: every rendered frame the phase advances by perRadian and
// the object sits radius × cos(phase) above its centre, the origin of its
// parent's space. A fixed step per frame, not scaled by time.

#include "engine/Component.h"
#include "engine/Vector3.h"

class FloatView final : public Engine::Component {
public:
    float radian = 0.0f;     // phase
    float perRadian = 0.03f; // phase step per rendered frame
    float radius = 0.3f;
    Engine::Vector3 oldPos; // centre, in the parent's space

protected:
    void start() override;
    void update() override;
};

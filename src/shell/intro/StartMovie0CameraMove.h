#pragma once
// The intro movie's camera pan: when first updated it moves its object's
// world x to 16.28 over 15 s, linearly (y and z stay).

#include "engine/Component.h"

class StartMovie0CameraMove final : public Engine::Component {
public:
    static constexpr float kEndX = 16.28f;
    static constexpr float kSeconds = 15.0f;

protected:
    void start() override;
};

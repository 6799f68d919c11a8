#pragma once
// Hides its object on the Google store build (platform id 10) when first
// updated; on every other platform, or before the SDK manager exists, the
// object stays as it is.

#include "engine/Component.h"

class VisibleForPlatform final : public Engine::Component {
protected:
    void start() override;
};

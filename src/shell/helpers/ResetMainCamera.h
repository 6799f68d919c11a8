#pragma once
// Makes the camera on its object the main camera when the scene has none,
// when created. Without a camera on its object it fails (logged by the
// engine) and changes nothing.

#include "engine/Component.h"

class ResetMainCamera final : public Engine::Component {
protected:
    void awake() override;
};

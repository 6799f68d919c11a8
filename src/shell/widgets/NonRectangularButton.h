#pragma once
// A UI image whose touch area is a polygon (the 2-D polygon collider of its
// object: its points, in the image's local space). The event system's hit
// test takes the screen point through the event camera (none: an overlay
// canvas, in screen pixels) into that space before testing it, so the area
// stays under the finger whatever canvas mode the screen uses. Template
// fields: the image's, and "points" ([[x, y], ...]).

#include "engine/Vector2.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

#include <vector>

class NonRectangularButton final : public Engine::Image, public Engine::RaycastFilter {
public:
    std::vector<Engine::Vector2> _polygonCollider; // the collider's points, local

    [[nodiscard]] bool IsRaycastLocationValid(Engine::Vector2 screenPoint, const Engine::Camera* eventCamera) const;
    [[nodiscard]] bool isRaycastLocationValid(Engine::Vector2 screen, const Engine::Camera* eventCamera) const override
    {
        return IsRaycastLocationValid(screen, eventCamera);
    }

    void deserialize(const nlohmann::json& fields) override;
};

#pragma once
// Editor drawing in the local space of a transform. Each operation sets the
// drawing matrix to the transform's local-to-world matrix and the drawing
// colour, draws line segments, and restores the matrix in force before. An
// angle step of 0 or less (or not finite) draws nothing: the loops would
// never end. Main thread only; nothing without a running engine.

#include "engine/Color.h"
#include "engine/Rect.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"

class GizmosUtils {
public:
    // Polygon on the local x-z plane from (radius, 0, 0), one segment per step
    // of `theta` radians while the angle is below 2 pi, closed back to the start.
    static void DrawCircle(const Engine::Transform* transform, float radius, float theta, const Engine::Color& color);
    // The same around `offset`, at its height; at least one step is drawn.
    static void DrawCircle(const Engine::Transform* transform, const Engine::Vector3& offset, float radius, float theta,
                           const Engine::Color& color);
    // Outline of a pie slice from the local origin: `angle` in degrees, steps of `theta` radians.
    static void DrawArc(const Engine::Transform* transform, float radius, float angle, float theta,
                        const Engine::Color& color);
    // Four segments on the local x-y plane: (-w, 0) (w, 0) (w, h) (-w, h), with
    // w the rectangle's width and h its height (its position is ignored).
    static void DrawRect(const Engine::Transform* bottomCenter, const Engine::Rect& rect, const Engine::Color& color);
};

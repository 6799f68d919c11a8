/*
 * Narrows an image's hit area to a polygon read from its template, testing touches in the image's
 * own local space.
 */
#include "shell/widgets/NonRectangularButton.h"

#include "engine/physics/Polygon2D.h"
#include "engine/ui/RectTransform.h"

#include <nlohmann/json.hpp>

bool NonRectangularButton::IsRaycastLocationValid(Engine::Vector2 screenPoint, const Engine::Camera* eventCamera) const
{
    const Engine::RectTransform* rect = rectTransform();
    Engine::Vector2 local;
    if (!rect || !rect->screenPointToLocal(screenPoint, eventCamera, local))
        return false;
    return Engine::polygonContains(_polygonCollider, local);
}

void NonRectangularButton::deserialize(const nlohmann::json& fields)
{
    Engine::Image::deserialize(fields);
    const auto points = fields.find("points");
    if (points == fields.end() || !points->is_array())
        return;
    // Reached only when "points" is an array, so without one the present polygon stays. Malformed
    // entries are dropped: [[0, 0], [10], [10, 5]] leaves two points.
    _polygonCollider.clear();
    for (const nlohmann::json& p : *points)
        if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
            _polygonCollider.push_back({p[0].get<float>(), p[1].get<float>()});
}

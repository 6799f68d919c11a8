/*
 * Builds the list of light objects once in awake, then switches them by position when Show is
 * called. The list comes from one of three sources: entries already present, the configured paths,
 * or the children of "Lights". Position in the list is what ties a light to a race, so order and
 * gaps matter.
 */
#include "scene/cards/PlaceCardAnimationRaceLight.h"

#include "scene/detail/SceneLog.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

#include <nlohmann/json.hpp>

namespace HotFix_Common {

void PlaceCardAnimationRaceLight::deserialize(const nlohmann::json& fields)
{
    Component::deserialize(fields);
    // Without the field the paths stay as they are; an empty list selects the child look-up in
    // awake.
    m_lightPaths = fields.value("Lights", m_lightPaths);
}

void PlaceCardAnimationRaceLight::awake()
{
    if (!Lights.empty())
        return;
    if (m_lightPaths.empty()) {
        if (Engine::Transform* list = transform().find("Lights"))
            for (std::size_t i = 0; i < list->gameObject().childCount(); ++i)
                Lights.emplace_back(list->gameObject().child(i));
        return;
    }
    for (const std::string& path : m_lightPaths) {
        Engine::Transform* found = transform().find(path);
        if (!found)
            LogErrorOnce("PlaceCardAnimationRaceLight on \"" + gameObject().name() + "\": no light \"" + path + "\"");
        // A missing light keeps its place, so the others keep their races.
        Lights.emplace_back(found ? &found->gameObject() : nullptr);
    }
}

void PlaceCardAnimationRaceLight::Show(std::int32_t raceType)
{
    // With three lights and raceType 2, index 1 gives 1 + 1 == 2 and is switched on, while 0 and 2
    // are switched off; empty entries are passed over.
    for (std::size_t i = 0; i < Lights.size(); ++i)
        if (Engine::GameObject* light = Lights[i].get())
            light->setActive(static_cast<std::int64_t>(i) + 1 == raceType);
}

} // namespace HotFix_Common

#pragma once
// sim-float: a marker's local position (engine floats) becomes a Fix64 point
// Small helpers the adventure maps and the tutorial share: finding a marker
// below the map level, a marker's point, a wave unit's card level.

#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardLevel.h"
#include "battle/model/card/CardManager.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "lockstep/Fix64.h"
#include "lockstep/FixVector3.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace HotFix_Common::AdventureMapSupport {

// The first object named `name` at or below `root`, depth first; none without a root.
inline Engine::Transform* FindBelow(Engine::Transform* root, std::string_view name)
{
    if (!root)
        return nullptr;
    if (root->gameObject().name() == name)
        return root;
    for (std::size_t i = 0; i < root->childCount(); ++i)
        if (Engine::Transform* found = FindBelow(root->child(i), name))
            return found;
    return nullptr;
}

inline Engine::Transform* FindMarker(Engine::GameObject* level, std::string_view name)
{
    return level ? FindBelow(&level->transform(), name) : nullptr;
}

inline LockStep::FixVector3 LocalPoint(const Engine::Transform& t)
{
    const Engine::Vector3& p = t.localPosition();
    return {LockStep::Fix64(p.x), LockStep::Fix64(p.y), LockStep::Fix64(p.z)};
}

// The card level `level` of the card with the unit's id, when it has one;
// none for a level of 0 or less.
inline std::shared_ptr<const CardLevel> LevelOf(std::int32_t unitId, std::int32_t level)
{
    if (level <= 0)
        return nullptr;
    const std::shared_ptr<const CardBase> card = CardManager::Instance().getCardById(unitId);
    return card ? card->getLevelEffect(level) : nullptr;
}

} // namespace HotFix_Common::AdventureMapSupport

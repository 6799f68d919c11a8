// A person's drag of a hand card, played through the engine's input in the
// battle scene of `client battle --window --play`: once a slot holds a card
// that the energy pays for (a magic card, when asked), the mouse goes down
// on the slot, moves in steps to a ground point ahead of the hero and is
// released there (or, for a tap, released on the slot). Before each rendered frame the drag queues its next
// pointer event; it notes the battle time and the ground point of the
// release (its own ray through the main camera).
#pragma once

#include "battle/core/GameData.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardData.h"
#include "battle/model/player/Player.h"
#include "battle/model/unit/UnitHero.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"
#include "engine/testing/ScriptedInput.h"
#include "engine/ui/RectTransform.h"
#include "lockstep/Fix64.h"
#include "lockstep/FixVector3.h"
#include "scene/hud/HandCardSlots.h"
#include "scene/hud/SceneBattleCard.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace HandDrag {

struct Drag {
    // How far ahead of the hero the card is dropped, toward the map's centre.
    float reach = 2.5F;
    // Seconds of battle before the drag may begin.
    float notBefore = 6.0F;
    // The drag stops before the release (a picture of it mid-way).
    bool release = true;
    int moves = 6;
    // Only a magic card is dragged (its range shows as a decal).
    bool magicOnly = false;
    // A tap on the card instead: down and up on the slot.
    bool tap = false;

    // What happened.
    int slot = -1; // the slot dragged
    int stage = 0; // 0 waiting, 1 pressed, 2.. moving, then released
    std::int32_t cardId = 0;
    std::int32_t slotId = 0;
    std::int32_t cardType = 0;
    LockStep::Fix64 releaseTime;
    std::optional<Engine::Vector3> releaseHit; // the ground under the release
    LockStep::FixVector3 heroAt;               // the hero's logic position at the release
    long framesSinceLastMove = 0;
    bool done = false;
};

inline std::vector<HotFix_Common::SceneBattleCard*> Slots(Engine::Runtime& runtime)
{
    // The slots lie in the local panel's card zone.
    Engine::GameObject* panel = runtime.findObject("LocalPlayerInfo");
    Engine::Transform* hand = panel ? panel->transform().findChild("cardList") : nullptr;
    auto* slots = hand ? hand->gameObject().getComponent<HotFix_Common::HandCardSlots>() : nullptr;
    return slots ? slots->Slots() : std::vector<HotFix_Common::SceneBattleCard*>{};
}

// The first slot whose card the drag would take now, or -1.
inline int Choose(const Drag& drag, const std::vector<HotFix_Common::SceneBattleCard*>& slots)
{
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const HotFix_Common::BattleCardUI* card = slots[i]->Card();
        if (!card || !card->cardData() || !card->CanDrag())
            continue;
        if (drag.magicOnly && card->cardData()->m_cardBase->m_cardType != CardType::Magic)
            continue;
        return static_cast<int>(i);
    }
    return -1;
}

inline Engine::Vector2 Centre(const Engine::GameObject& object)
{
    const auto* rect = object.getComponent<Engine::RectTransform>();
    const auto c = rect->worldCorners();
    return {(c[0].x + c[2].x) / 2.0F, (c[0].y + c[2].y) / 2.0F};
}

inline std::optional<Engine::Vector3> GroundUnder(Engine::Runtime& runtime, Engine::Vector2 screen)
{
    const Engine::Camera* camera = runtime.rendering().mainCamera();
    if (!camera)
        return std::nullopt;
    const Engine::Ray ray = camera->screenPointToRay(screen.x, screen.y);
    const auto hit = runtime.physics().Raycast(ray.origin, ray.direction, std::numeric_limits<float>::infinity(), 512u);
    if (!hit)
        return std::nullopt;
    return hit->point;
}

// Queues the drag's next pointer event for the coming frame.
inline void BeforeFrame(Drag& drag, Engine::Runtime& runtime, Engine::ScriptedInput& input)
{
    using HotFix_Common::GameData;
    if (drag.done)
        return;
    const std::vector<HotFix_Common::SceneBattleCard*> slots = Slots(runtime);
    const int chosen = drag.stage == 0 ? Choose(drag, slots) : drag.slot;
    if (chosen < 0 || chosen >= static_cast<int>(slots.size()))
        return;
    HotFix_Common::BattleCardUI* card = slots[static_cast<std::size_t>(chosen)]->Card();
    Engine::GameObject* slot = &slots[static_cast<std::size_t>(chosen)]->gameObject();
    HotFix_Common::Player* me = card->m_player;
    if (!me || !me->m_hero)
        return;
    // The drop point: ahead of the hero toward the map's centre.
    const LockStep::FixVector3& hero = me->m_hero->m_fixv3LogicPosition;
    const float hx = static_cast<float>(hero.x);
    const float hz = static_cast<float>(hero.z);
    float dx = static_cast<float>(GameData::g_v2MapCenter.x) - hx;
    float dz = static_cast<float>(GameData::g_v2MapCenter.y) - hz;
    const float length = std::sqrt(dx * dx + dz * dz);
    dx = length > 0.01F ? dx / length : 1.0F;
    dz = length > 0.01F ? dz / length : 0.0F;
    const Engine::Camera* camera = runtime.rendering().mainCamera();
    if (!camera)
        return;
    const Engine::Vector3 onScreen = camera->worldToScreenPoint({hx + dx * drag.reach, 0.0F, hz + dz * drag.reach});
    const Engine::Vector2 to{onScreen.x, onScreen.y};
    const Engine::Vector2 from = Centre(*slot);
    if (drag.stage == 0) {
        if (GameData::g_fixGameLogicTime < LockStep::Fix64(drag.notBefore))
            return;
        drag.slot = chosen;
        drag.cardId = card->cardData()->m_cardBase->m_nCardId;
        drag.slotId = card->cardData()->m_nSlotId;
        drag.cardType = static_cast<std::int32_t>(card->cardData()->m_cardBase->m_cardType);
        input.pointerDown(Engine::kMousePointerId, from.x, from.y);
        drag.stage = 1;
        return;
    }
    if (drag.tap) {
        input.pointerUp(Engine::kMousePointerId, from.x, from.y);
        drag.releaseTime = GameData::g_fixGameLogicTime;
        drag.heroAt = hero;
        drag.done = true;
        return;
    }
    if (drag.stage <= drag.moves) {
        const float t = static_cast<float>(drag.stage) / static_cast<float>(drag.moves);
        input.pointerMove(Engine::kMousePointerId, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
        ++drag.stage;
        return;
    }
    if (!drag.release) {
        ++drag.framesSinceLastMove;
        return;
    }
    input.pointerUp(Engine::kMousePointerId, to.x, to.y);
    drag.releaseTime = GameData::g_fixGameLogicTime;
    drag.releaseHit = GroundUnder(runtime, to);
    drag.heroAt = hero;
    drag.done = true;
}

} // namespace HandDrag

// The tutorial battle through the battle scene: the finger that a lesson puts
// on a hand card finds the card's slot on the battle canvas ("card (n)" under
// the local panel's card list), each player's object "player" + id stands
// under "PlayerList" with the hero's scene object under it, the joystick
// hides for the magic lesson, and the battle
// still ends on the headless state hash. The overlays find their targets by
// slash path from a top object.

#include "battle/core/GameData.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/UnitHero.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/testing/SteppedRuntime.h"
#include "runner/BattleRunner.h"
#include "shell/tutorial/FingerUIAnimation.h"
#include "shell/tutorial/TutorialOverlays.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

namespace {

using BattleRunner::BattleReport;
using BattleRunner::Options;
using HotFix_Common::GameData;

TEST(TutorialPointers, AHudPathNamesATopObjectAndThePathBelowIt)
{
    Engine::SteppedRuntime engine;
    // A unit's world-space "Canvas" made first is no top object.
    Engine::GameObject* unit = engine.runtime.createObject("unit");
    Engine::GameObject* bar = engine.runtime.createObject("Canvas", &unit->transform());
    engine.runtime.createObject("LocalPlayerInfo", &bar->transform());
    Engine::GameObject* canvas = engine.runtime.createObject("Canvas");
    Engine::GameObject* panel = engine.runtime.createObject("LocalPlayerInfo", &canvas->transform());
    Engine::GameObject* list = engine.runtime.createObject("cardList", &panel->transform());
    Engine::GameObject* slot = engine.runtime.createObject("card (3)", &list->transform());
    const struct {
        const char* path;
        Engine::GameObject* found;
    } cases[] = {
        {"Canvas/LocalPlayerInfo/cardList/card (3)", slot},
        {"Canvas/LocalPlayerInfo/cardList", list},
        {"Canvas", canvas},
        {"Canvas/LocalPlayerInfo/cardList/cardList2", nullptr},
        {"Canvas/LocalPlayerInfo/cardList/card (4)", nullptr},
        {"Nowhere/LocalPlayerInfo", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TutorialOverlays::FindPath(c.path), c.found) << c.path;
}

// What the scene showed between the tutorial's steps.
struct Seen {
    std::set<std::string> fingerSlots; // the hand slots a finger stood under
    bool fingerElsewhere = false;      // a finger outside the canvas
    int heroesUnderPlayers = 0;        // steps with the local hero under "PlayerList/player1001"
    int heroesElsewhere = 0;
    bool joystickShown = false;  // the on-screen joystick, by the path the highlight finds it by
    bool joystickHidden = false; // the magic lesson hides it
};

void Look(Seen& seen)
{
    Engine::Runtime* runtime = Engine::Runtime::current();
    if (!runtime)
        return;
    if (Engine::GameObject* list = TutorialOverlays::FindPath("Canvas/LocalPlayerInfo/cardList"))
        for (std::size_t i = 0; i < list->childCount(); ++i) {
            Engine::GameObject* slot = list->child(i);
            for (std::size_t k = 0; k < slot->childCount(); ++k)
                if (slot->child(k)->getComponent<FingerUIAnimation>())
                    seen.fingerSlots.insert(slot->name());
        }
    if (Engine::GameObject* top = runtime->findObject(TutorialOverlays::kFingerTemplate);
        top && !top->transform().parent())
        seen.fingerElsewhere = true;
    if (Engine::GameObject* stick = TutorialOverlays::FindPath("Canvas/BattleUI/Joystick(Clone)"))
        (stick->activeSelf() ? seen.joystickShown : seen.joystickHidden) = true;
    const HotFix_Common::Player* local = GameData::g_troopManager->LocalPlayer;
    const HotFix_Common::UnitHero* hero = local ? local->m_hero.get() : nullptr;
    const Engine::GameObject* object = hero ? hero->sceneObject() : nullptr;
    if (!object)
        return;
    const Engine::Transform* entry = object->transform().parent();
    const Engine::Transform* list = entry ? entry->parent() : nullptr;
    if (entry && list && entry->gameObject().name() == "player" + std::to_string(local->m_nPlayerId) &&
        list->gameObject().name() == "PlayerList")
        ++seen.heroesUnderPlayers;
    else
        ++seen.heroesElsewhere;
}

TEST(TutorialPointers, TheLessonsFingerOnAHandCardStandsUnderItsSlot)
{
    Options options;
    options.tutorial = true;
    options.quiet = true;
    std::ostringstream out;
    std::ostringstream err;
    BattleReport headless;
    ASSERT_EQ(BattleRunner::RunBattle(options, out, err, &headless), BattleRunner::kExitOk) << err.str();

    Seen seen;
    options.scene = true;
    options.aroundStep = [&](bool after) {
        if (after)
            Look(seen);
    };
    BattleReport scene;
    ASSERT_EQ(BattleRunner::RunBattle(options, out, err, &scene), BattleRunner::kExitOk) << err.str();
    EXPECT_EQ(scene.hash, headless.hash) << "the pointers change nothing of the battle";
    EXPECT_EQ(scene.frames, headless.frames);

    // The soldier-card lesson points at the first soldier card of the hand,
    // the energy lesson at the energy bar beside the cards.
    int cards = 0;
    for (const std::string& slot : seen.fingerSlots) {
        cards += slot.rfind("card (", 0) == 0 ? 1 : 0;
        EXPECT_TRUE(slot.rfind("card (", 0) == 0 || slot == "energy") << slot;
    }
    EXPECT_GT(cards, 0) << "a finger stood on a hand card";
    EXPECT_FALSE(seen.fingerElsewhere) << "every finger found its target";
    EXPECT_TRUE(seen.joystickShown);
    EXPECT_TRUE(seen.joystickHidden);
    EXPECT_GT(seen.heroesUnderPlayers, 100);
    EXPECT_EQ(seen.heroesElsewhere, 0);
}

} // namespace

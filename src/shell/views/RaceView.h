#pragma once
// The animated figure of the player's race on the race screen, and its
// level-up effect. Called by the hot-fix screen; each figure that arrives
// replaces the one shown before it.

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

#include <string>

class RaceView final : public Engine::Component {
public:
    static inline const std::string kLevelUpTemplate = "PS_LevelUp_Customize";

    // Loads the skeleton `name` of the common template bundle and shows it
    // with skin `skin`, playing "stand" looping.
    void ShowRace(const std::string& name, const std::string& skin);
    // The level-up effect under the view.
    void ShowLevelUp();

    Engine::Handle<Engine::GameObject> raceAnimation;
};

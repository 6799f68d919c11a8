#pragma once
// A whole view set of test doubles, as a scene would install it: every unit
// gets a rendered view with a scene object and its loaded view object at
// once, bullets get recording views at once, buffs counting views, skills
// recording controllers, players a view, and the scene's tips, the tutorial
// and the dialogue record what they are told. The doubles never touch the
// battle they show. They must outlive the battle's units (an engine runtime
// must exist while units are made: their scene objects live there).

#include "BuffViewsDouble.h"
#include "BulletViewsDouble.h"
#include "SkillViewsDouble.h"

#include "battle/view/BattleViews.h"
#include "engine/GameObject.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace TestCommon {

class ShownUnitViews : public HotFix_Common::UnitViews {
public:
    Made CreateUnitView(HotFix_Common::BattleUnitObject&, std::string_view name, Component, bool) override
    {
        views.push_back(std::make_unique<SkillTest::PlacedUnitView>());
        views.back()->inRender = true;
        views.back()->hitPoint = Engine::Vector3{-50.0F, 3.0F, 40.0F};
        return {Engine::GameObject::create(std::string(name)), views.back().get()};
    }
    void GetCachedUnit(HotFix_Common::BattleUnitObject&, std::function<void(Engine::GameObject&)> callback) override
    {
        callback(*Engine::GameObject::create("skin"));
    }
    std::vector<std::unique_ptr<SkillTest::PlacedUnitView>> views;
};

class ShownPlayerViews : public HotFix_Common::PlayerViews {
public:
    std::unique_ptr<HotFix_Common::PlayerView> Make(HotFix_Common::Player&) override
    {
        ++made;
        return std::make_unique<HotFix_Common::NullPlayerView>();
    }
    int made = 0;
};

class ShownSceneViews : public HotFix_Common::BattleSceneViews {
public:
    void ClearFloatTexts() override {}
    void ClearFloatAnimations() override {}
    void ShowImageTips(std::string_view name) override { tips.emplace_back(name); }
    std::vector<std::string> tips;
};

class ShownTutorial : public HotFix_Common::TutorialView {
public:
    void ShowImageTips(std::string_view name) override { tips.emplace_back(name); }
    std::vector<std::string> tips;
};

class ShownDialogue : public HotFix_Common::AdventureDialogueView {
public:
    void ShowSpeechBubble(HotFix_Common::BattleUnitObject&, std::int32_t) override { ++bubbles; }
    int bubbles = 0;
};

struct ShownViews {
    ShownUnitViews units;
    SkillTest::RecordingBulletViews bullets;
    SkillTest::RecordingBuffViews buffs;
    SkillTest::Calls skillCalls;
    SkillTest::RecordingSkillViews skills{skillCalls};
    ShownPlayerViews players;
    ShownSceneViews scene;
    ShownTutorial tutorial;
    ShownDialogue dialogue;

    [[nodiscard]] HotFix_Common::BattleViewSet Set()
    {
        return {&units, &bullets, &buffs, &skills, &players, &scene, &tutorial, &dialogue};
    }
};

} // namespace TestCommon

/*
 * Checks that the battle canvas's host sets the time scale back to 1 when its canvas is destroyed,
 * with or without a battle to run. Created by name it has no facade; made by AddTo with a setup,
 * it also registers a mediator that must go with the canvas.
 */
#include "ShellTestSupport.h"

#include "battle/loop/BattleSession.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "mvc/Facade.h"
#include "shell/hosts/BattleUI.h"

#include <gtest/gtest.h>

namespace {

using ShellTest::ShellFixture;
using BattleHost = ShellFixture;

TEST_F(BattleHost, LeavingTheBattleSceneRestoresTheTimeScaleWithoutAFacade)
{
    Engine::GameObject* canvas = runtime().createObject("Canvas");
    runtime().componentRegistry().create("BattleUI", *canvas);
    auto* host = canvas->getComponent<BattleUI>();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->HostedFacade(), nullptr);
    // A scale other than 1 makes the reset visible.
    runtime().setTimeScale(3.0F);
    frames(2);
    canvas->destroy();
    frames(1);
    EXPECT_EQ(runtime().time().timeScale, 1.0F);
    EXPECT_EQ(log.count(Engine::LogLevel::Error), 0);
}

TEST_F(BattleHost, MakesAndRemovesTheBattleFacadeWithItsCanvas)
{
    Engine::GameObject* canvas = runtime().createObject("Canvas");
    HotFix_Common::BattleSession session;
    BattleSetup setup;
    // The setup holds a bare pointer, so the session must outlive the canvas.
    setup.session = &session;
    BattleUI* host = BattleUI::AddTo(*canvas, std::move(setup));
    ASSERT_NE(host->HostedFacade(), nullptr);
    EXPECT_NE(Mvc::Facade::getInstance().retrieveMediator(BattleMediator::NAME), nullptr);
    runtime().setTimeScale(2.0F);
    canvas->destroy();
    frames(1);
    EXPECT_EQ(runtime().time().timeScale, 1.0F);
    EXPECT_EQ(Mvc::Facade::getInstance().retrieveMediator(BattleMediator::NAME), nullptr);
}

} // namespace

#include "ShellTestSupport.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "shell/intro/StartMovie0CameraMove.h"
#include "shell/intro/StartMovieShots.h"

#include <gtest/gtest.h>

namespace {

using ShellTest::ShellFixture;
using IntroMovie = ShellFixture;

TEST_F(IntroMovie, TheCameraPansToItsEndInFifteenSecondsLinearly)
{
    Engine::GameObject* eye = runtime().createObject("camera");
    eye->transform().setPosition({3.0f, 2.0f, -4.0f});
    eye->addComponent<StartMovie0CameraMove>();
    frames(75, 0.1); // 7.5 s
    EXPECT_NEAR(eye->transform().position().x, 3.0f + (16.28f - 3.0f) * 0.5f, 0.15f);
    frames(80, 0.1);
    EXPECT_FLOAT_EQ(eye->transform().position().x, 16.28f);
    EXPECT_EQ(eye->transform().position().y, 2.0f);
    EXPECT_EQ(eye->transform().position().z, -4.0f);
}

TEST_F(IntroMovie, AShotStartsItsStepsWhenItIsFirstUpdated)
{
    struct Case {
        const char* name;
        int activateAfterFrames; // of 0.1 s
    };
    for (const Case& c : {Case{"at once", 0}, Case{"activated after 2 s", 20}}) {
        SCOPED_TRACE(c.name);
        Engine::GameObject* shot = runtime().createObject("shot");
        auto* magic = runtime().createObject("magic")->addComponent<Engine::ParticleSystem>();
        magic->play();
        auto* script = shot->addComponent<StartMovie1Script>();
        script->magic = magic;
        if (c.activateAfterFrames > 0) {
            shot->setActive(false);
            frames(c.activateAfterFrames, 0.1);
            EXPECT_TRUE(magic->isEmitting());
            shot->setActive(true);
        }
        frames(1, 0.1);
        EXPECT_FALSE(magic->isEmitting()); // stopped on the first update
        frames(13, 0.1);                   // 1.4 s after it
        EXPECT_FALSE(magic->isEmitting());
        frames(2, 0.1);
        EXPECT_TRUE(magic->isEmitting());
        shot->destroy();
        magic->gameObject().destroy();
        frames(1, 0.1);
    }
}

} // namespace

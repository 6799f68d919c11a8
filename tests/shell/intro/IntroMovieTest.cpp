/*
 * Steps a simulated runtime frame by frame and checks what the intro's camera pan and three shot
 * scripts have done by given moments. The first two tests build bare objects. The IntroStage tests
 * instantiate a small JSON stage, so the scripts get their parts through relative paths, and then
 * activate a shot to play its cut. Timing counts from a script's first update, not from its
 * creation, so the tests run one frame after activation before they count the seconds to a step.
 */
#include "ShellTestSupport.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "shell/intro/StartMovie0CameraMove.h"
#include "shell/intro/StartMovieShots.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>
#include <string>

namespace {

using ShellTest::ShellFixture;
using IntroMovie = ShellFixture;

TEST_F(IntroMovie, TheCameraPansToItsEndInFifteenSecondsLinearlyFromAnyStart)
{
    // The starts cover a pan to the right, a long one from a negative x, one that begins on its
    // end and one that must run backwards.
    for (const float startX : {3.0f, -20.0f, 16.28f, 40.0f}) {
        SCOPED_TRACE(startX);
        Engine::GameObject* eye = runtime().createObject("camera");
        eye->transform().setPosition({startX, 2.0f, -4.0f});
        eye->addComponent<StartMovie0CameraMove>();
        frames(75, 0.1); // 7.5 s: the tween has run 7.4 s of them, from the frame after the first update
        // From -20 the way is 36.28 long, so after 7.4 of 15 s the camera should be at -20 + 17.90
        // = -2.10. The tolerance grows with the start's size, to 0.021 here.
        EXPECT_NEAR(eye->transform().position().x, startX + (16.28f - startX) * 7.4f / 15.0f,
                    1e-3f * (1 + std::abs(startX)));
        // 155 frames make 15.5 s, past the end of the tween, so x must now be exactly the end
        // value while y and z are as they were set.
        frames(80, 0.1);
        EXPECT_FLOAT_EQ(eye->transform().position().x, 16.28f);
        EXPECT_EQ(eye->transform().position().y, 2.0f);
        EXPECT_EQ(eye->transform().position().z, -4.0f);
        eye->destroy();
        frames(1, 0.1);
    }
}

TEST_F(IntroMovie, AShotStartsItsStepsWhenItIsFirstUpdated)
{
    struct Case {
        const char* name;
        int activateAfterFrames; // of 0.1 s
    };
    // The 2 s wait is longer than the delays checked below, so a script that counted from its
    // creation would fail the second case.
    for (const Case& c : {Case{"at once", 0}, Case{"activated after 2 s", 20}}) {
        SCOPED_TRACE(c.name);
        Engine::GameObject* shot = runtime().createObject("shot");
        auto* magic = runtime().createObject("magic")->addComponent<Engine::ParticleSystem>();
        // The effect has to be running first, or the stop on the first update could not be seen.
        magic->play();
        auto* script = shot->addComponent<StartMovie1Script>();
        script->magic = magic;
        if (c.activateAfterFrames > 0) {
            // No frame has run since the script was added, so it reaches its first update only
            // after the object is active again.
            shot->setActive(false);
            frames(c.activateAfterFrames, 0.1);
            EXPECT_TRUE(magic->isEmitting());
            shot->setActive(true);
        }
        frames(1, 0.1);
        EXPECT_FALSE(magic->isEmitting()); // stopped on the first update
        frames(13, 0.1);                   // 1.4 s after it
        EXPECT_FALSE(magic->isEmitting());
        // The restart has to fall within these two frames: the effect is still off after 14 frames
        // and on after 16.
        frames(2, 0.1);
        EXPECT_TRUE(magic->isEmitting());
        shot->destroy();
        magic->gameObject().destroy();
        frames(1, 0.1);
    }
}

// One bone and the four animations the shots play, half a second each.
std::shared_ptr<const Engine::SkeletonData> ShotSkeleton()
{
    std::string animations;
    // The keys run from 0 to 0.5 s, which sets the length of each animation. The tests count on it
    // when they expect an attack to be over. The comma goes before every entry but the first.
    for (const char* name : {"attack1", "skill0", "skill1", "stand"})
        animations += std::string(animations.empty() ? "" : ", ") + "\"" + name +
            "\": {\"bones\": {\"root\": {\"rotate\": [[0, 0], [0.5, 10]]}}}";
    return Engine::SkeletonData::parse(R"({"bones": [{"name": "root"}], "slots": [], "skins": {"default": {}},
        "animations": {)" + animations + "}}",
                                       "shot", 1.0f);
}

// The name of the animation playing on track 0 of `unit`.
std::string Playing(Engine::SkeletonAnimation& unit)
{
    // A figure without a state and an empty track both give "(none)", so a failed comparison
    // prints a name instead of dereferencing null.
    const Engine::TrackEntry* entry = unit.state() ? unit.state()->current(0) : nullptr;
    return entry && entry->animation ? entry->animation->name : "(none)";
}

// A stage as the start screen's is built: the cast beside the shots, which
// name their parts by paths from their own objects, each shot waiting
// inactive for its cut.
class IntroStage : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // Shot2's paths are meant not to bind: the stage has no "Late", and Knight carries no
        // particle system. The last test relies on both.
        const nlohmann::json stage = nlohmann::json::parse(R"({"name": "Stage", "children": [
            {"name": "Cast", "children": [
                {"name": "Fire", "components": [{"type": "Engine.ParticleSystem"}]},
                {"name": "Knight", "components": [{"type": "Engine.SkeletonAnimation"}]},
                {"name": "Grunt", "components": [{"type": "Engine.SkeletonAnimation"}]}]},
            {"name": "Shot1", "active": false, "components": [
                {"type": "StartMovie1Script", "fields": {"unit": "../Cast/Knight", "magic": "../Cast/Fire"}}]},
            {"name": "Shot2", "active": false, "components": [
                {"type": "StartMovie2Script", "fields": {"unit": "../Cast/Late", "magic": "../Cast/Knight"}}]},
            {"name": "Shot3", "active": false, "components": [
                {"type": "StartMovie3Script", "fields": {"unit": "../Cast/Knight", "pig": "../Cast/Grunt"}}]}]})");
        ASSERT_TRUE(runtime().templates().add("Stage", stage));
        root = runtime().templates().instantiate("Stage");
        ASSERT_NE(root, nullptr);
        // The template only creates the components. Their skeleton data is set here, before
        // state() is used, and a looping "stand" gives the shots something visible to replace.
        for (const char* name : {"Knight", "Grunt"}) {
            auto* figure = part(std::string("Cast/") + name)->getComponent<Engine::SkeletonAnimation>();
            figure->setSkeletonData(ShotSkeleton());
            figure->state()->setAnimation(0, "stand", true);
        }
    }
    // The path starts at the stage root and must name an existing object, because the result of
    // find is dereferenced directly.
    Engine::GameObject* part(const std::string& path) { return &root->transform().find(path)->gameObject(); }

    Engine::GameObject* root = nullptr;
};

TEST_F(IntroStage, AShotBindsItsFieldsFromTheStageAndPlaysItsStepsFromItsCut)
{
    auto* fire = part("Cast/Fire")->getComponent<Engine::ParticleSystem>();
    auto* knight = part("Cast/Knight")->getComponent<Engine::SkeletonAnimation>();
    fire->play();
    // The shot is still inactive during this second, so none of its steps may have been used up
    // when the cut comes.
    frames(10, 0.1); // the cut comes 1 s after the stage
    part("Shot1")->setActive(true);
    frames(1, 0.1);
    auto* shot = part("Shot1")->getComponent<StartMovie1Script>();
    // "../Cast/Knight" goes from Shot1 up to the stage and down again to the figure, so the field
    // must hold that very component.
    EXPECT_EQ(shot->unit.get(), knight);
    EXPECT_EQ(shot->magic.get(), fire);
    EXPECT_FALSE(fire->isEmitting());
    EXPECT_EQ(Playing(*knight), "stand");
    frames(10, 0.1); // 1 s after the cut
    EXPECT_EQ(Playing(*knight), "attack1");
    EXPECT_FALSE(fire->isEmitting());
    // 16 frames after the cut, the same moment at which the bare shot above has its effect back.
    frames(5, 0.1);
    EXPECT_TRUE(fire->isEmitting());
    // The attack started about 1 s after the cut and lasts 0.5 s, so 2 s after the cut it has
    // ended.
    frames(5, 0.1); // attack1 is over: "stand" loops after it
    EXPECT_EQ(Playing(*knight), "stand");
    EXPECT_TRUE(knight->state()->current(0)->loop);
}

TEST_F(IntroStage, TheThirdShotHidesItsSecondCharacterAndShowsItStanding)
{
    auto* knight = part("Cast/Knight")->getComponent<Engine::SkeletonAnimation>();
    Engine::GameObject* grunt = part("Cast/Grunt");
    part("Shot3")->setActive(true);
    frames(1, 0.1);
    // The shot hides the character by deactivating its whole object, and does so on its first
    // update.
    EXPECT_FALSE(grunt->activeSelf());
    frames(10, 0.1);
    EXPECT_EQ(Playing(*knight), "skill1");
    EXPECT_FALSE(grunt->activeSelf());
    // The hidden character returns half a second after the first one's "skill1" was seen.
    frames(5, 0.1);
    EXPECT_TRUE(grunt->activeSelf());
    const Engine::TrackEntry* standing = grunt->getComponent<Engine::SkeletonAnimation>()->state()->current(0);
    EXPECT_EQ(standing->animation->name, "stand");
    EXPECT_TRUE(standing->loop);
}

// A part that is not there when the shot starts is bound when a step comes
// and it is; a path to an object without the part's kind is reported.
TEST_F(IntroStage, APartThatComesLaterIsBoundAtItsStepAndAWrongOneIsReported)
{
    part("Shot2")->setActive(true);
    frames(1, 0.1);
    auto* shot = part("Shot2")->getComponent<StartMovie2Script>();
    EXPECT_EQ(shot->unit.get(), nullptr);
    EXPECT_EQ(shot->magic.get(), nullptr);
    // Only the path that leads to an object of the wrong kind is looked for in the log, and it
    // must be reported exactly once.
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "../Cast/Knight"), 1);
    // Name and parent now make "../Cast/Late" resolve, although the shot has already started.
    Engine::GameObject* late = runtime().createObject("Late", &part("Cast")->transform());
    auto* figure = late->addComponent<Engine::SkeletonAnimation>();
    figure->setSkeletonData(ShotSkeleton());
    // These frames reach the step at 1 s, which has to look the path up again before it can play
    // "skill0" on the figure.
    frames(10, 0.1);
    EXPECT_EQ(shot->unit.get(), figure);
    EXPECT_EQ(Playing(*figure), "skill0");
}

} // namespace

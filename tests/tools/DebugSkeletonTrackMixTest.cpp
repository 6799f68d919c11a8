// The card-throw try-out on a skeleton: its tracks, the hand bone's child,
// the loop window of the "loop" events and the bone logs.

#include "tools/panels/DebugSkeletonTrackMix.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/testing/SteppedRuntime.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using HotFix_Common::DebugSkeletonTrackMix;

// Tries the card-throw script on a small skeleton parsed from text. Hero supplies two bones and
// the six animations that the script plays; Open builds the object, adds the script and runs two
// frames; Track then names what a track is playing. The tests call the script's button and event
// methods directly and look at the animation state, the hand bone's child or the captured log.
std::shared_ptr<Engine::SkeletonData> Hero()
{
    std::string animations;
    for (const char* name : {"stand", "run", "attack1", "attack3-1", "attack3-2", "attack3-3"}) {
        // Puts the comma before all names but the first, as JSON allows none after the last.
        if (!animations.empty())
            animations += ", ";
        // Two equal keys at 0 and 0.5 move nothing but give the animation a length of half a
        // second, which the timed steps below rely on.
        animations += std::string("\"") + name + "\": {\"bones\": {\"root\": {\"rotate\": [[0, 0], [0.5, 0]]}}}";
    }
    const std::string text = R"({"bones": [{"name": "root"}, {"name": "guang-1", "parent": "root", "x": 2, "y": 3}],
        "animations": {)" +
        animations + "}}";
    return Engine::SkeletonData::parse(text, "hero.skel");
}

// `animation` is null until Open has run, so Track may be called only after it.
struct TrackMix : ::testing::Test {
    DebugSkeletonTrackMix& Open()
    {
        // The skeleton data is in place before the script is added, so the script finds it when
        // the frames below start it.
        Engine::GameObject* o = engine.runtime.createObject("hero");
        animation = o->addComponent<Engine::SkeletonAnimation>();
        animation->setSkeletonData(Hero());
        auto* mix = o->addComponent<DebugSkeletonTrackMix>();
        engine.step(0.02);
        engine.step(0.02);
        return *mix;
    }
    [[nodiscard]] std::string Track(int i) const
    {
        const Engine::TrackEntry* e = animation->state()->current(i);
        // Tells a track with no entry from one that plays the empty animation: clearing a track
        // gives the first, fading it out goes through the second.
        return e ? (e->isEmptyAnimation() ? std::string("<empty>") : e->animationName()) : std::string("<none>");
    }

    Engine::SteppedRuntime engine;
    Engine::SkeletonAnimation* animation = nullptr;
};

TEST_F(TrackMix, BodyAndOverlayTracksFollowTheButtons)
{
    DebugSkeletonTrackMix& mix = Open();
    ASSERT_NE(animation->state(), nullptr);
    EXPECT_EQ(Track(0), "stand");
    EXPECT_TRUE(animation->state()->current(0)->loop);
    ASSERT_NE(mix.Guang(), nullptr) << "the hand bone has its child";
    EXPECT_EQ(mix.Guang()->gameObject().name(), "guang");
    // The child sits at the hand bone's setup position (2, 3), as the root bone adds no offset.
    EXPECT_NEAR(mix.Guang()->localPosition().x, 2.0F, 1e-4);
    EXPECT_NEAR(mix.Guang()->localPosition().y, 3.0F, 1e-4);

    mix.Run();
    EXPECT_EQ(Track(0), "run");
    // Set before HoldCard, because the new entry on track 1 takes its alpha from it.
    mix.Track2Alpha = 0.5F;
    mix.HoldCard();
    EXPECT_EQ(Track(1), "attack3-1");
    EXPECT_FLOAT_EQ(animation->state()->current(1)->alpha, 0.5F);
    // 3 * 0.25 = 0.75 seconds, past the half second of "attack3-1".
    engine.steps(3, 0.25); // past "attack3-1": the held loop follows
    EXPECT_EQ(Track(1), "attack3-2");

    mix.ThrowCard();
    EXPECT_EQ(Track(1), "attack3-3");
    engine.steps(3, 0.25);
    // Only the throw's end is checked, since the track may by now hold the empty animation or
    // nothing.
    EXPECT_NE(Track(1), "attack3-3") << "the throw's completion empties the overlay";
    // Fills the overlay again, so that the attack has something to clear.
    mix.HoldCard();
    mix.Attack();
    EXPECT_EQ(Track(1), "<none>") << "the attack clears the overlay";
    EXPECT_EQ(Track(0), "attack1");
    mix.Stand();
    EXPECT_EQ(Track(0), "stand");
}

TEST_F(TrackMix, LoopEventsSetTheWindowOnceUntilCleared)
{
    DebugSkeletonTrackMix& mix = Open();
    // Played directly on track 1, to give the events an entry whose window can be read back.
    Engine::TrackEntry* entry = animation->state()->setAnimation(1, "attack3-2", true);
    ASSERT_NE(entry, nullptr);
    // The event is passed in by hand, as Hero's animations carry none. Its fields are the name, an
    // integer and a float.
    mix.State_Event(*entry, {"other", 2, 0.0F});
    EXPECT_EQ(mix.m_fLoopEndTime, 0.0F) << "only the event named loop";
    mix.State_Event(*entry, {"loop", 2, 0.0F});
    // The integer picks what is set: 2 stores the loop's end and writes the window to the entry, 1
    // stores the loop's start and the animation's end.
    EXPECT_FLOAT_EQ(mix.m_fLoopEndTime, 0.6F);
    EXPECT_FLOAT_EQ(entry->animationStart, 0.16666667F);
    EXPECT_FLOAT_EQ(entry->animationEnd, 0.6F);
    // Changed by hand, so that a repeated event that wrote the window again would show as 0.6.
    entry->animationEnd = 0.5F;
    mix.State_Event(*entry, {"loop", 2, 0.0F});
    EXPECT_FLOAT_EQ(entry->animationEnd, 0.5F) << "set once";
    mix.State_Event(*entry, {"loop", 1, 0.0F});
    EXPECT_FLOAT_EQ(mix.m_fLoopStartTime, 0.16666667F);
    EXPECT_FLOAT_EQ(mix.m_fAnimationEndTime, 0.73333335F);
    // Zero means not yet set, so after this a loop event can set the times anew.
    mix.Clear();
    EXPECT_EQ(mix.m_fLoopStartTime, 0.0F);
    EXPECT_EQ(mix.m_fLoopEndTime, 0.0F);
    EXPECT_EQ(mix.m_fAnimationEndTime, 0.0F);
}

TEST_F(TrackMix, BonesAreLoggedAndAMissingOneIsAWarning)
{
    DebugSkeletonTrackMix& mix = Open();
    // Opened after Open, so messages from the start-up frames are not counted.
    Engine::LogCapture log;
    EXPECT_NE(mix.FindSpecificBone("guang-1"), nullptr);
    EXPECT_EQ(log.count(Engine::LogLevel::Print, "Found Bone: guang-1"), 1);
    // The object and the root bone are at the origin, so the bone's world position equals its
    // local one.
    EXPECT_EQ(log.count(Engine::LogLevel::Print, "World Position: (2, 3)"), 1);
    EXPECT_EQ(mix.FindSpecificBone("nope"), nullptr);
    EXPECT_EQ(log.count(Engine::LogLevel::Warning, "Bone 'nope' not found!"), 1);
    mix.TraverseBones();
    // The count matches part of a message: one line for each of the two bones, of which only
    // "guang-1" lies at (2, 3).
    EXPECT_EQ(log.count(Engine::LogLevel::Print, "Bone Name: "), 2);
    EXPECT_EQ(log.count(Engine::LogLevel::Print, "Local Position: (2, 3)"), 1);
    EXPECT_EQ(log.count(Engine::LogLevel::Print, "-----------------------------"), 2);

    // On an object without a skeleton animation: an error, no bone, no child.
    auto* bare = engine.runtime.createObject("bare")->addComponent<DebugSkeletonTrackMix>();
    engine.step(0.02);
    EXPECT_EQ(bare->Guang(), nullptr);
    EXPECT_EQ(bare->FindSpecificBone("guang-1"), nullptr);
    // At least one error, as both the start-up and the bone search may report the absent skeleton.
    EXPECT_GE(log.count(Engine::LogLevel::Error, "no skeleton"), 1);
    bare->HoldCard(); // nothing to play: nothing happens
}

} // namespace

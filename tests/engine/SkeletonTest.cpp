/*
 * Checks skeletal animation from parsed JSON up to the quads a component draws. The lower tests
 * give one SkeletonData to both an AnimationState and a Skeleton, advance the state with update(),
 * then pose with apply() and updateWorldTransform() before reading bones. Events and completions
 * come out of update(), so listeners have to be attached before time advances. The component tests
 * leave that cycle to the stepped runtime and look at world positions and emitted quads. Many
 * expected angles rest on the fixture's "wave", which turns the arm from 0° to 90° at 0.5 s and
 * back to 0° at 1 s.
 */
#include "engine/skeleton/Skeleton.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/DrawList.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/testing/SteppedRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Engine::AnimationState;
using Engine::Skeleton;
using Engine::SkeletonData;

// The build has to define CLIENT_SOURCE_DIR as a string; the trailing slash lets callers append a
// bare file name.
const std::string kFixtures = std::string(CLIENT_SOURCE_DIR) + "/tests/engine/fixtures/";

std::shared_ptr<SkeletonData> twoBone()
{
    // Loaded on the first call and shared by later ones, so tests must treat it as read-only. A
    // failed load would stay null for the rest of the process.
    static const std::shared_ptr<SkeletonData> data = SkeletonData::load(kFixtures + "two_bone.skeleton.json");
    return data;
}

// Steps a state in frames of `dt` for `seconds` and poses the skeleton.
void run(AnimationState& state, Skeleton& skeleton, float seconds, float dt = 0.05f)
{
    // The 1e-4 slack keeps rounding in t from adding a frame at the end. A length that is no
    // multiple of dt overshoots: 0.125 s in frames of 0.05 s makes three updates, 0.15 s in all,
    // so callers with such lengths pass a matching dt.
    for (float t = 0.0f; t < seconds - 1e-4f; t += dt)
        state.update(dt);
    // Posing once after the last frame is enough, because callers check only the final pose. With
    // zero seconds no update runs, yet the world transforms are still computed.
    state.apply(skeleton);
    skeleton.updateWorldTransform();
}

// Degrees. The bone pointer is not checked, so the skeleton must have an "arm".
float armRotation(Skeleton& s) { return s.findBone("arm")->rotation; }

TEST(SkeletonDataTest, FixturesParse)
{
    const auto data = twoBone();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->bones().size(), 2u);
    EXPECT_EQ(data->slots().size(), 2u);
    EXPECT_EQ(data->skins().size(), 3u);
    EXPECT_TRUE(data->hasAnimation("wave"));
    EXPECT_FALSE(data->hasAnimation("fly"));
    EXPECT_FLOAT_EQ(data->findAnimation("wave")->duration, 1.0f);
    EXPECT_FLOAT_EQ(data->findAnimation("loopy")->duration, 2.0f);
    const auto soldier = SkeletonData::load(kFixtures + "soldier.skeleton.json");
    ASSERT_NE(soldier, nullptr);
    // Streaming the name into the check tells which animation is absent when one fails.
    for (const char* name : {"stand", "run", "attack1", "yun", "die", "attack3-1", "attack3-2", "attack3-3"})
        EXPECT_TRUE(soldier->hasAnimation(name)) << name;
    // On the data findBone() gives an index, negative when there is no such bone; on a Skeleton it
    // gives a pointer.
    EXPECT_GE(soldier->findBone("guang-1"), 0);
}

TEST(SkeletonDataTest, ScaleAndAnAtlasOfItsOwn)
{
    // Lengths and offsets here are picked so that a scale of 0.01 is easy to follow: y 100 becomes
    // 1, length 50 becomes 0.5, width 20 becomes 0.2 and the translate key 200 becomes 2.
    const std::string skeleton =
        R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "root", "y": 100, "length": 50}],
        "slots": [{"name": "s", "bone": "arm", "attachment": "a"}],
        "skins": {"default": {"s": {"a": {"width": 20, "height": 10, "x": 5}}}},
        "animations": {"lift": {"bones": {"arm": {"translate": [[0, 0, 0], [1, 0, 200]], "scale": [[0, 1, 1], [1, 2, 2]]}}}}})";
    const std::string atlas = R"({"texture": "arm.png", "width": 64, "height": 64, "regions": {"a": [0, 0, 20, 10]}})";
    const auto data = SkeletonData::parse(skeleton, "arm.skel", 0.01f, atlas);
    ASSERT_NE(data, nullptr);
    EXPECT_FLOAT_EQ(data->bones()[1].y, 1.0f);
    EXPECT_FLOAT_EQ(data->bones()[1].length, 0.5f);
    // The 0 is the index of slot "s", the only slot.
    const Engine::RegionAttachment* a = data->defaultSkin()->find(0, "a");
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->width, 0.2f);
    EXPECT_FLOAT_EQ(a->x, 0.05f);
    // This list is indexed by animated bone, not by skeleton bone: "arm" is bone 1 but has the
    // first and only entry here.
    const auto& tl = data->findAnimation("lift")->bones[0];
    EXPECT_FLOAT_EQ(tl.translate[1].y, 2.0f);
    EXPECT_FLOAT_EQ(tl.scale[1].y, 2.0f); // factors are not lengths
    EXPECT_EQ(data->atlasTexture(), "arm.png");
    EXPECT_NE(data->findRegion("a"), nullptr);

    Engine::LogCapture log;
    // The same skeleton text parsed above, so the refusal can only come from the atlas, and the
    // log line has to say so.
    EXPECT_EQ(SkeletonData::parse(skeleton, "arm.skel", 1.0f, "{broken"), nullptr);
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "arm.skel\": atlas"), 1);
    // A zero scale is an error of the caller and throws, while bad data gives null and a log line.
    EXPECT_THROW((void)SkeletonData::parse(skeleton, "arm.skel", 0.0f), std::invalid_argument);
}

TEST(SkeletonDataTest, BrokenDataIsRefusedWithOneLineNamingTheField)
{
    // One broken text and the part of the log line that must point at the fault: a field path with
    // indices, or a word for faults that belong to no field.
    struct Case {
        const char* name;
        std::string text;
        const char* field;
    };
    // Each text has a single fault, so the reported field is not in doubt. In "parent after child"
    // bone "b" does exist, but only later in the list, and parents must come first. In "keys out
    // of order" the second key goes back from 1 to 0.5, hence index 1. The 200 brackets are
    // balanced, which leaves depth as the only complaint.
    const Case cases[] = {
        {"not json", "{\"bones\": [", "syntax"},
        {"no bones", "{}", "bones"},
        {"bone without a name", R"({"bones": [{}]})", "bones[0].name"},
        {"parent after child", R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})", "bones[0].parent"},
        {"slot of no bone", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "x"}]})", "slots[0].bone"},
        {"keys out of order",
         R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": [[1, 0], [0.5, 1]]}}}}})",
         "animations.x.bones.a.rotate[1]"},
        {"unknown event", R"({"bones": [{"name": "a"}], "animations": {"x": {"events": [[0, "boom"]]}}})",
         "animations.x.events"},
        {"number of the wrong kind", R"({"bones": [{"name": "a", "x": "far"}]})", "bones[0].x"},
        {"nested too deep", std::string(200, '[') + std::string(200, ']'), "nested deeper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so that the counts below do not add up over the loop.
        Engine::LogCapture log;
        EXPECT_EQ(SkeletonData::parse(c.text, "bad.skeleton.json"), nullptr);
        EXPECT_EQ(log.count(Engine::LogLevel::Error, "bad.skeleton.json"), 1);
        EXPECT_EQ(log.count(Engine::LogLevel::Error, c.field), 1);
    }
}

TEST(AnimationStateTest, LoopingAndOnceCompleteAndHold)
{
    struct Case {
        const char* name;
        bool loop;
        float seconds;
        int completions;
        float armRotation;
    };
    // Follow the arm by the time within the pass. Looping 2.5 s leaves two finished passes and 0.5
    // s, the 90° peak; 1.25 s leaves one pass and 0.25 s, halfway up at 45°. Played once, the
    // track stops at the last key, 0°, and completes a single time however long it runs on.
    const Case cases[] = {
        {"once before the end", false, 0.25f, 0, 45.0f},
        {"once past the end holds the last key", false, 2.5f, 1, 0.0f},
        {"looping twice and a half", true, 2.5f, 2, 90.0f},
        {"looping a quarter into the second pass", true, 1.25f, 1, 45.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Skeleton skeleton(twoBone());
        AnimationState state(twoBone());
        int completions = 0;
        state.addCompleteListener([&](Engine::TrackEntry&) { ++completions; });
        ASSERT_NE(state.setAnimation(0, "wave", c.loop), nullptr);
        run(state, skeleton, c.seconds);
        EXPECT_EQ(completions, c.completions);
        EXPECT_NEAR(armRotation(skeleton), c.armRotation, 1e-3f);
    }
}

TEST(AnimationStateTest, QueueStartsAfterTheEntryBefore)
{
    Skeleton skeleton(twoBone());
    AnimationState state(twoBone());
    std::vector<std::string> completed;
    state.addCompleteListener([&](Engine::TrackEntry& e) { completed.push_back(e.animationName()); });
    state.setAnimation(0, "attack", false);
    // A delay of 0 asks to start when the entry before ends, so the stored delay becomes the 0.6 s
    // that "attack" lasts.
    Engine::TrackEntry* stand = state.addAnimation(0, "stand", true, 0.0f);
    ASSERT_NE(stand, nullptr);
    EXPECT_FLOAT_EQ(stand->delay, 0.6f);
    state.addAnimation(0, "wave", false, 0.5f); // half a second into "stand"
    // Total time after the three runs is 0.5 s, 0.7 s and 1.2 s. "stand" takes over at 0.6 s and
    // "wave" at 0.6 + 0.5 = 1.1 s, so each check falls clear of a change.
    run(state, skeleton, 0.5f);
    EXPECT_EQ(state.current(0)->animationName(), "attack");
    run(state, skeleton, 0.2f);
    EXPECT_EQ(state.current(0)->animationName(), "stand");
    EXPECT_EQ(completed, std::vector<std::string>{"attack"});
    run(state, skeleton, 0.5f);
    EXPECT_EQ(state.current(0)->animationName(), "wave");
    // An unknown animation is refused with null, but a track number outside 0 to kMaxTracks - 1
    // throws.
    EXPECT_EQ(state.addAnimation(0, "fly", false, 0.0f), nullptr);
    EXPECT_THROW(state.setAnimation(AnimationState::kMaxTracks, "wave", true), std::invalid_argument);
}

TEST(AnimationStateTest, UpperTrackAlphaAndEmptyMix)
{
    Skeleton skeleton(twoBone());
    AnimationState state(twoBone());
    // The lower track keeps the arm at 0°, which is what the upper track is blended against: at
    // 0.5 s the wave's 90° with alpha 0.5 gives 45°.
    state.setAnimation(0, "stand", true);
    Engine::TrackEntry* wave = state.setAnimation(1, "wave", false);
    wave->alpha = 0.5f;
    run(state, skeleton, 0.5f);
    EXPECT_NEAR(armRotation(skeleton), 45.0f, 1e-3f);
    wave->alpha = 1.0f;
    // Applying again without an update shows the new alpha at the same moment in time. World
    // transforms are not needed, since only the bone's own rotation is read.
    state.apply(skeleton);
    EXPECT_NEAR(armRotation(skeleton), 90.0f, 1e-3f);

    // Mixing out over 0.2 s: after 0.1 s the wave (now at 0.6 s, 72°) weighs half.
    state.setEmptyAnimation(1, 0.2f);
    run(state, skeleton, 0.1f, 0.1f);
    EXPECT_NEAR(armRotation(skeleton), 36.0f, 1e-3f);
    // This brings the mix to 0.25 s, past its 0.2 s, so the track has emptied itself and the arm
    // is back to what track 0 gives.
    run(state, skeleton, 0.15f, 0.15f);
    EXPECT_NEAR(armRotation(skeleton), 0.0f, 1e-4f);
    EXPECT_EQ(state.current(1), nullptr);
    EXPECT_NE(state.current(0), nullptr);
}

TEST(AnimationStateTest, EventsInOrderAndTheLoopWindow)
{
    Skeleton skeleton(twoBone());
    AnimationState state(twoBone());
    std::vector<std::string> seen;
    // Name and integer are joined, so "loop1" is the event "loop" with the value 1. The id is kept
    // to remove the listener further down.
    const auto id = state.addEventListener([&](Engine::TrackEntry&, const Engine::SkeletonEvent& e) {
        seen.push_back(e.name + std::to_string(e.intValue));
    });
    state.setAnimation(0, "loopy", true);
    run(state, skeleton, 4.0f, 0.1f);
    EXPECT_EQ(seen, (std::vector<std::string>{"loop1", "loop2", "loop1", "loop2"}));

    // A window between the two events: the track keeps looping inside it.
    seen.clear();
    Engine::TrackEntry* entry = state.setAnimation(0, "loopy", true);
    // The window is set before the first update, so track time 0 falls on 0.4 s of the animation.
    // Only the event at 0.5 s lies inside; it is met after 0.1, 0.7 and 1.3 s of play, hence three
    // times "loop1". The last 0.5 s puts the animation at 0.4 + 0.5 = 0.9 s.
    entry->animationStart = 0.4f;
    entry->animationEnd = 1.0f;
    run(state, skeleton, 1.7f, 0.1f);
    EXPECT_EQ(seen, (std::vector<std::string>{"loop1", "loop1", "loop1"}));
    EXPECT_NEAR(entry->animationTime(), 0.9f, 1e-3f); // 1.7 s = two passes of 0.6 s and 0.5 s

    // The event's own integer, or the event's default when the key has none.
    state.removeListener(id);
    std::vector<int> hits;
    Engine::TrackEntry* attack = state.setAnimation(0, "attack", false);
    attack->onEvent = [&](Engine::TrackEntry&, const Engine::SkeletonEvent& e) { hits.push_back(e.intValue); };
    Engine::TrackEntry* wave = state.addAnimation(0, "wave", false, 0.0f);
    // onEvent belongs to a single entry, so the queued one needs a copy. Both copies add to the
    // same vector, which keeps the order across the two animations.
    wave->onEvent = attack->onEvent;
    run(state, skeleton, 1.5f, 0.1f);
    EXPECT_EQ(hits, (std::vector<int>{0, 7}));
    EXPECT_EQ(seen.size(), 3u); // the removed listener heard nothing more
}

TEST(AnimationStateTest, TimeScalesMultiply)
{
    Skeleton skeleton(twoBone());
    AnimationState state(twoBone());
    state.timeScale = 2.0f;
    // The speeds give 2 × 0.5 = 1, so 0.25 s of frames is 0.25 s of "wave".
    state.setAnimation(0, "wave", false)->timeScale = 0.5f;
    run(state, skeleton, 0.25f);
    EXPECT_NEAR(armRotation(skeleton), 45.0f, 1e-3f);
    state.timeScale = 4.0f;
    // Now 4 × 0.5 = 2, so 0.125 s adds 0.25 s and reaches the peak at 0.5 s. It has to be one
    // frame of 0.125 s; the default frame length would overshoot.
    run(state, skeleton, 0.125f, 0.125f);
    EXPECT_NEAR(armRotation(skeleton), 90.0f, 1e-3f);
}

// Speeds a view may be handed from bad data: each update still returns, the
// events it reports stay few, and the loop plays on at normal speed after.
TEST(AnimationStateTest, UnboundedSpeedsAndStepsStillReturn)
{
    struct Case {
        const char* name;
        float timeScale;
        float deltaTime;
        bool playsOn; // a later second at speed 1 reports one of the two events a second apart
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"speed beyond 2^53 windows a frame", 1e30f, 0.1f, true},
        {"infinite speed", inf, 0.1f, true},
        {"speed not a number", std::numeric_limits<float>::quiet_NaN(), 0.1f, true},
        {"negative infinite speed", -inf, 0.1f, true},
        {"a step beyond 2^53 windows", 1.0f, 1e30f, false},
        {"an infinite step", 1.0f, inf, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No skeleton is needed: events and completions are reported by update() alone.
        AnimationState state(twoBone());
        int events = 0;
        int completions = 0;
        state.addEventListener([&](Engine::TrackEntry&, const Engine::SkeletonEvent&) { ++events; });
        state.addCompleteListener([&](Engine::TrackEntry&) { ++completions; });
        Engine::TrackEntry* entry = state.setAnimation(0, "loopy", true); // 2 s, events at 0.5 s and 1.5 s
        state.timeScale = c.timeScale;
        state.update(c.deltaTime);
        // Two events for each of 65 passes, 130 at most, however many passes the step would span.
        // Completion is reported no more than once for the one update.
        EXPECT_LE(events, 2 * 65);
        EXPECT_LE(completions, 1);
        EXPECT_TRUE(std::isfinite(entry->trackTime));
        EXPECT_GE(entry->animationTime(), 0.0f);
        EXPECT_LE(entry->animationTime(), 2.0f);
        if (c.playsOn) {
            // The speed goes back to 1 and the count to 0, since the extreme step may have
            // reported events itself. Ten frames make one second, and in a 2 s loop with events
            // one second apart that holds exactly one, wherever the loop stands.
            state.timeScale = 1.0f;
            events = 0;
            for (int i = 0; i < 10; ++i)
                state.update(0.1f);
            EXPECT_EQ(events, 1);
        }
    }
}

TEST(SkeletonTest, BonePositionsFlipSkinsAndAttachments)
{
    struct Case {
        const char* name;
        const char* animation;
        float seconds;
        float scaleX;
        float tipX;
        float tipY;
    };
    // The arm starts at (0, 10) and is 10 long, so at rest its tip is at (10, 10), and raised to
    // 90° at (0, 20). In "move" the root has gone 5 to the right and the arm reaches 15, giving
    // 20. Mirroring turns that whole distance round, the root's movement included, giving -20.
    const Case cases[] = {
        {"set-up pose", nullptr, 0.0f, 1.0f, 10.0f, 10.0f},
        {"arm raised", "wave", 0.5f, 1.0f, 0.0f, 20.0f},
        {"root moved and stretched", "move", 0.5f, 1.0f, 5.0f + 15.0f, 10.0f},
        {"mirrored", "move", 0.5f, -1.0f, -20.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Skeleton skeleton(twoBone());
        AnimationState state(twoBone());
        skeleton.scaleX = c.scaleX;
        if (c.animation)
            state.setAnimation(0, c.animation, false);
        run(state, skeleton, c.seconds);
        const Engine::Bone* arm = skeleton.findBone("arm");
        // A point on the bone's own x axis at its full length, taken to the skeleton's space.
        const Engine::Vector2 tip = arm->localToWorld({arm->data->length, 0.0f});
        EXPECT_NEAR(tip.x, c.tipX, 1e-3f);
        EXPECT_NEAR(tip.y, c.tipY, 1e-3f);
    }

    Skeleton skeleton(twoBone());
    EXPECT_EQ(skeleton.findSlot("body")->attachment->region, "body");
    EXPECT_TRUE(skeleton.setSkin("blue"));
    EXPECT_EQ(skeleton.findSlot("body")->attachment->region, "body-blue");
    EXPECT_EQ(skeleton.findSlot("arm")->attachment->region, "arm"); // from the default skin
    // A refused skin changes nothing: "blue" stays in use.
    EXPECT_FALSE(skeleton.setSkin("green"));
    EXPECT_EQ(skeleton.skin()->name, "blue");
    EXPECT_TRUE(skeleton.setSkin("red"));
    EXPECT_EQ(skeleton.findSlot("body")->attachment->region, "body-red");
    EXPECT_TRUE(skeleton.setAttachment("arm", ""));
    EXPECT_EQ(skeleton.findSlot("arm")->attachment, nullptr);
    // An unknown attachment and an unknown slot are both refused with false.
    EXPECT_FALSE(skeleton.setAttachment("arm", "wing"));
    EXPECT_FALSE(skeleton.setAttachment("tail", "arm"));

    // Attachment and colour timelines.
    AnimationState state(twoBone());
    // The arm slot was left without an attachment above, so "arm-up" can only have come from the
    // timeline. By 0.8 s the same timeline has taken it away again.
    state.setAnimation(0, "move", false);
    run(state, skeleton, 0.6f);
    EXPECT_EQ(skeleton.findSlot("arm")->attachmentName, "arm-up");
    EXPECT_NEAR(skeleton.findSlot("body")->color.g, 0.4f, 1e-3f);
    run(state, skeleton, 0.2f);
    EXPECT_EQ(skeleton.findSlot("arm")->attachment, nullptr);
}

TEST(SkeletonAnimationTest, WorldComponentDrawsPlaysAndSwapsData)
{
    Engine::SteppedRuntime engine;
    Engine::GameObject* object = engine.runtime.createObject("Hero");
    object->transform().setLocalPosition({100.0f, 0.0f, 0.0f});
    auto* anim = object->addComponent<Engine::SkeletonAnimation>();
    // Without data there is no skeleton to ask, so the result is empty rather than a zero
    // position.
    EXPECT_FALSE(anim->boneWorldPosition("arm").has_value());
    // Setting the data is what makes state() usable, so listeners and animations come after it.
    anim->setSkeletonData(twoBone());
    ASSERT_NE(anim->state(), nullptr);
    EXPECT_TRUE(anim->hasAnimation("wave"));
    int completions = 0;
    anim->state()->addCompleteListener([&](Engine::TrackEntry&) { ++completions; });
    anim->state()->setAnimation(0, "wave", false);
    engine.steps(5, 0.1); // it starts and plays in the first frame
    const auto arm = anim->boneWorldPosition("arm");
    ASSERT_TRUE(arm.has_value());
    // This is where the arm begins, not its tip, so turning it to 90° does not move it: the
    // object's 100 across and the bone's 10 up.
    EXPECT_NEAR(arm->x, 100.0f, 1e-3f);
    EXPECT_NEAR(arm->y, 10.0f, 1e-3f);
    EXPECT_NEAR(anim->skeleton()->findBone("arm")->rotation, 90.0f, 1e-2f);

    std::vector<Engine::DrawItem> quads;
    anim->emit(quads);
    // One quad for each slot, the body before the arm. The arm's region begins 48 pixels into a
    // texture 64 wide.
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_NEAR(quads[0].uv.x, 0.0f, 1e-6f);
    EXPECT_NEAR(quads[1].uv.x, 48.0f / 64.0f, 1e-6f);
    EXPECT_NEAR(quads[0].model.multiplyPoint({0.0f, 0.0f, 0.0f}).y, 8.0f, 1e-4f); // body centred 8 up

    // Together 1.1 s, one frame past the end of "wave", so rounding cannot leave the completion
    // unreported.
    engine.steps(6, 0.1);
    EXPECT_EQ(completions, 1);

    const auto soldier = SkeletonData::load(kFixtures + "soldier.skeleton.json");
    // New data empties the tracks but keeps the state's listeners, which the count at the end
    // relies on.
    anim->setSkeletonData(soldier);
    EXPECT_EQ(anim->state()->current(0), nullptr);
    EXPECT_TRUE(anim->hasAnimation("attack3-1"));
    anim->state()->setAnimation(0, "run", true);
    engine.steps(3, 0.1);
    EXPECT_TRUE(anim->boneWorldPosition("guang-1").has_value());
    EXPECT_FALSE(anim->boneWorldPosition("arm-2").has_value());
    // Emptied first, so that the count is the soldier's quads alone.
    quads.clear();
    anim->emit(quads);
    EXPECT_EQ(quads.size(), 6u);
    anim->state()->setAnimation(0, "attack1", false);
    engine.steps(8, 0.1);
    EXPECT_EQ(completions, 2); // the listener survived the swap
}

TEST(SkeletonGraphicTest, DrawsOnACanvasWithTheGroupsAlpha)
{
    Engine::SteppedRuntime engine;
    Engine::GameObject* root = engine.runtime.createObject("Canvas");
    root->addComponent<Engine::RectTransform>();
    root->addComponent<Engine::Canvas>();
    Engine::GameObject* reward = engine.runtime.createObject("Chest", &root->transform());
    // Added before the RectTransform on purpose, to reach the case of a graphic without a
    // rectangle.
    auto* graphic = reward->addComponent<Engine::SkeletonGraphic>();
    std::vector<Engine::DrawItem> quads;
    graphic->emitGraphic(quads, 1.0f); // no rectangle yet
    EXPECT_TRUE(quads.empty());
    reward->addComponent<Engine::RectTransform>();
    graphic->emitGraphic(quads, 1.0f); // no data yet
    EXPECT_TRUE(quads.empty());
    graphic->setSkeletonData(twoBone());
    graphic->setColor({1.0f, 0.5f, 1.0f, 1.0f});
    graphic->state()->setAnimation(0, "wave", true);
    EXPECT_TRUE(graphic->hasAnimation("move"));
    engine.steps(5, 0.1);
    EXPECT_NEAR(graphic->skeleton()->findBone("arm")->rotation, 90.0f, 1e-2f);
    // The group's alpha is handed in as 0.5. It scales alpha only: green stays at the 0.5 of the
    // graphic's own colour instead of falling to 0.25.
    graphic->emitGraphic(quads, 0.5f);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(quads[0].color.g, 0.5f);
}

} // namespace

/*
 * Checks easing curves, tweens and sequences by stepping a runtime in frames of 0.1 s and reading
 * the animated values between steps. A tween does not move in the first step after it is made, so
 * after n steps it is n - 1 frames along, and the expected numbers rest on this. Tweens calls are
 * given no runtime, yet their tweens are counted in the one the test holds, so a test makes its
 * runtime before its first tween. Completion callbacks count or record the order of events.
 */
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/testing/SteppedRuntime.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::Ease;
using Engine::Tweens;
using Engine::Vector3;

// Seconds per step. A tween of 1 s needs ten of these after the step that starts it.
constexpr double kFrame = 0.1;

TEST(EaseTest, CurvesAtTheirMeasuredPoints)
{
    struct Case {
        const char* name;
        Ease ease;
        float t;
        float expected;
    };
    // The values follow from the curves: out-quad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, and
    // in-bounce at 0.5 mirrors out-bounce, 1 - 0.765625 = 0.234375. The last two rows pass a time
    // outside 0 to 1, which counts as the nearer end.
    const Case cases[] = {
        {"linear half", Ease::Linear, 0.5f, 0.5f},
        {"out-quad half", Ease::OutQuad, 0.5f, 0.75f},
        {"out-quad quarter", Ease::OutQuad, 0.25f, 0.4375f},
        {"in-quad half", Ease::InQuad, 0.5f, 0.25f},
        {"out-quint half", Ease::OutQuint, 0.5f, 0.96875f},
        {"out-sine half", Ease::OutSine, 0.5f, 0.70710678f},
        {"in-sine half", Ease::InSine, 0.5f, 0.29289322f},
        {"in-out-sine quarter", Ease::InOutSine, 0.25f, 0.14644661f},
        {"out-bounce half", Ease::OutBounce, 0.5f, 0.765625f},
        {"out-bounce first landing", Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {"in-bounce half", Ease::InBounce, 0.5f, 0.234375f},
        {"clamped below", Ease::OutQuint, -1.0f, 0.0f},
        {"clamped above", Ease::OutBounce, 2.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Engine::evaluateEase(c.ease, c.t), c.expected, 1e-5f);
    }
    // Tests that set no ease rely on this default, for example the count-up, which must be ahead
    // of a linear one.
    EXPECT_EQ(Engine::kDefaultEase, Ease::OutQuad);
}

TEST(TweenTest, ValueTimingOnASteppedClock)
{
    struct Case {
        const char* name;
        Ease ease;
        float delay;
        int loops;
        Engine::Tween::LoopType loopType;
        // Values after frames 0 (the frame it was made in), 3, 5, 10 and 20 of 0.1 s.
        float at[5];
        int completedAtFrame; // frames after the one it was made in; 0: not by frame 20
    };
    using L = Engine::Tween::LoopType;
    // On a boundary between passes a restarting tween already shows the start of the next pass,
    // hence 0 at frame 10, but after the last pass it rests on the end value, 10 at frame 20. A
    // yoyo of two passes ends where it began. A delay shifts everything: 0.5 s puts frame 10
    // halfway and the end at frame 15.
    const Case cases[] = {
        {"linear 1 s", Ease::Linear, 0.0f, 1, L::Restart, {0, 3, 5, 10, 10}, 10},
        {"default ease", Engine::kDefaultEase, 0.0f, 1, L::Restart, {0, 5.1f, 7.5f, 10, 10}, 10},
        {"delay 0.5 s", Ease::Linear, 0.5f, 1, L::Restart, {0, 0, 0, 5, 10}, 15},
        {"two passes restart", Ease::Linear, 0.0f, 2, L::Restart, {0, 3, 5, 0, 10}, 20},
        {"two passes yoyo", Ease::Linear, 0.0f, 2, L::Yoyo, {0, 3, 5, 10, 0}, 20},
        {"endless yoyo", Ease::Linear, 0.0f, -1, L::Yoyo, {0, 3, 5, 10, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new runtime for each case, so that the endless tween or any other left-over cannot add
        // to the active count of the next.
        Engine::SteppedRuntime engine;
        float value = 0.0f;
        int completions = 0;
        int completedAt = 0;
        int frame = 0;
        auto tween = Tweens::to([&] { return value; }, [&](const float& v) { value = v; }, 10.0f, 1.0f);
        // `frame` is raised only after a step returns, so during a step it holds the number of
        // frames since the one the tween was made in. A tween of 1 s completes in the eleventh
        // step and records 10.
        tween->setEase(c.ease).setDelay(c.delay).setLoops(c.loops, c.loopType).onComplete([&] {
            ++completions;
            completedAt = frame;
        });
        const int marks[] = {0, 3, 5, 10, 20};
        for (int m = 0; m < 5; ++m) {
            // Runs one step more than the mark, since mark 0 stands for the state after the first
            // step.
            while (frame < marks[m] + 1) {
                engine.step(kFrame);
                ++frame;
            }
            SCOPED_TRACE(marks[m]);
            EXPECT_NEAR(value, c.at[m], 1e-3f);
        }
        EXPECT_EQ(completedAt, c.completedAtFrame);
        // 0 marks the endless case: no completion, and the tween is still active and counted after
        // frame 20. Otherwise the callback must have run exactly once, not once for each pass.
        EXPECT_EQ(completions, c.completedAtFrame == 0 ? 0 : 1);
        EXPECT_EQ(tween->isActive(), c.completedAtFrame == 0);
        EXPECT_EQ(engine.runtime.tweens().activeCount(), c.completedAtFrame == 0 ? 1u : 0u);
    }
}

TEST(TweenTest, ScaledTimeByDefaultAndRealTimeOnRequest)
{
    Engine::SteppedRuntime engine;
    engine.runtime.setTimeScale(0.5f);
    float scaled = 0.0f;
    float real = 0.0f;
    Tweens::to([&] { return scaled; }, [&](const float& v) { scaled = v; }, 1.0f, 1.0f)->setEase(Ease::Linear);
    Tweens::to([&] { return real; }, [&](const float& v) { real = v; }, 1.0f, 1.0f)
        ->setEase(Ease::Linear)
        .setUnscaledTime();
    // Five steps move the tweens four frames: 0.4 s of real time and, at half speed, 0.2 s of
    // scaled time.
    engine.steps(5, kFrame);
    EXPECT_NEAR(scaled, 0.2f, 1e-4f);
    EXPECT_NEAR(real, 0.4f, 1e-4f);
    // With the time scale at 0 the scaled tween stands still while the other gains 0.2 s from two
    // steps.
    engine.runtime.setTimeScale(0.0f);
    engine.steps(2, kFrame);
    EXPECT_NEAR(scaled, 0.2f, 1e-4f);
    EXPECT_NEAR(real, 0.6f, 1e-4f);
}

TEST(TweenTest, TransformGraphicAndCountUpMakers)
{
    Engine::SteppedRuntime engine;
    Engine::GameObject* parent = engine.runtime.createObject("Parent");
    parent->transform().setLocalPosition({100.0f, 0.0f, 0.0f});
    Engine::GameObject* object = engine.runtime.createObject("Card", &parent->transform());
    Engine::Transform& t = object->transform();
    t.setLocalPosition({1.0f, 2.0f, 3.0f});
    auto* image = object->addComponent<Engine::Image>();
    auto* group = parent->addComponent<Engine::CanvasGroup>();
    int count = 0;

    // Several tweens run on one transform at once. Each may write only its own part, or the z move
    // and the x move would overwrite each other's progress.
    Tweens::localMoveZ(t, 13.0f, 1.0f)->setEase(Ease::Linear);
    Tweens::moveX(t, 121.0f, 1.0f)->setEase(Ease::Linear); // world x 101 -> 121
    Tweens::scale(t, 3.0f, 1.0f)->setEase(Ease::Linear);
    Tweens::fade(*image, 0.0f, 1.0f)->setEase(Ease::Linear);
    Tweens::fade(*group, 0.5f, 1.0f)->setEase(Ease::Linear);
    // A tween over whole numbers, lasting longer than the others. After 0.5 of 1.3 s out-quad is
    // at about 0.62, so the count is near 621, where a linear one would be near 385.
    Tweens::to([&] { return count; }, [&](const int& v) { count = v; }, 1000, 1.3f);
    EXPECT_TRUE(engine.runtime.tweens().isTweening(&t));

    engine.steps(6, kFrame); // made in the first frame, then 0.5 s
    EXPECT_NEAR(t.localPosition().z, 8.0f, 1e-3f);
    // The tween works on the world value: local x starts at 1 under a parent at 100, and halfway
    // from 101 to 121 is 111.
    EXPECT_NEAR(t.position().x, 111.0f, 1e-3f);
    EXPECT_NEAR(t.localPosition().y, 2.0f, 1e-6f); // untouched axes stay
    EXPECT_NEAR(t.localScale().y, 2.0f, 1e-3f);
    EXPECT_NEAR(image->color().a, 0.5f, 1e-3f);
    EXPECT_NEAR(group->alpha, 0.75f, 1e-3f);
    EXPECT_GT(count, 500); // out-quad is ahead of linear
    EXPECT_LT(count, 1000);

    // This makes 1.5 s in all, past the longest tween. Several values are then compared exactly,
    // because a finished tween must rest on its end value and not merely near it.
    engine.steps(10, kFrame);
    EXPECT_NEAR(t.localPosition().z, 13.0f, 1e-6f);
    EXPECT_NEAR(t.position().x, 121.0f, 1e-4f);
    EXPECT_EQ(t.localScale(), (Vector3{3.0f, 3.0f, 3.0f}));
    EXPECT_EQ(image->color().a, 0.0f);
    EXPECT_EQ(group->alpha, 0.5f);
    EXPECT_EQ(count, 1000);
    EXPECT_FALSE(engine.runtime.tweens().isTweening(&t));
}

TEST(TweenTest, SequenceAppendInsertIntervalAndCallbacks)
{
    Engine::SteppedRuntime engine;
    Engine::GameObject* object = engine.runtime.createObject("View");
    Engine::Transform& t = object->transform();
    std::vector<std::string> journal;
    auto sequence = Tweens::sequence();
    // Knocked off: up to 2 in 0.4 s, then down to 0 in 0.3 s; a scale pulse
    // inserted at 0.2 s; a pause of 0.3 s; a callback at the end.
    sequence->append(
        Tweens::localMoveY(t, 2.0f, 0.4f)->setEase(Ease::Linear).onComplete([&] { journal.push_back("up"); }));
    // This tween is made while y is still 0, yet it must run down from 2. Its start value is
    // therefore read when its turn comes, not when it is made.
    sequence->append(
        Tweens::localMoveY(t, 0.0f, 0.3f)->setEase(Ease::Linear).onComplete([&] { journal.push_back("down"); }));
    // An inserted part runs beside the appended ones and does not move the place where the next
    // append goes. It ends at 0.4 s, so it does not lengthen the sequence either.
    sequence->insert(0.2f, Tweens::scale(t, 2.0f, 0.2f)->setEase(Ease::Linear));
    sequence->insertCallback(0.1f, [&] { journal.push_back("at 0.1"); });
    // Starts at 0.7 s, after the two moves, and brings the duration to 0.4 + 0.3 + 0.3 = 1.0 s.
    sequence->appendInterval(0.3f);
    sequence->appendCallback([&] { journal.push_back("end"); });
    sequence->onComplete([&] { journal.push_back("complete"); });
    EXPECT_NEAR(sequence->duration(), 1.0f, 1e-6f);
    EXPECT_EQ(engine.runtime.tweens().activeCount(), 1u); // the parts run inside the sequence

    struct Mark {
        int frames;
        float y;
        float scale;
        std::size_t journalSize;
    };
    // The frame counts are totals, one more than the tenths of a second gone by. At 0.5 s the
    // second move is 0.1 s into its 0.3 s, so y is 2 * (1 - 1/3) = 1.33333.
    const Mark marks[] = {
        {1, 0.0f, 1.0f, 0},     // made: nothing has run
        {2, 0.5f, 1.0f, 1},     // 0.1 s: the inserted callback
        {4, 1.5f, 1.5f, 1},     // 0.3 s
        {6, 1.33333f, 2.0f, 2}, // 0.5 s: up done, down from 2
        {9, 0.0f, 2.0f, 3},     // 0.8 s: down done
        {11, 0.0f, 2.0f, 5},    // 1.0 s: interval over, end, completed
    };
    int frame = 0;
    for (const Mark& m : marks) {
        while (frame < m.frames) {
            engine.step(kFrame);
            ++frame;
        }
        SCOPED_TRACE(m.frames);
        EXPECT_NEAR(t.localPosition().y, m.y, 1e-3f);
        EXPECT_NEAR(t.localScale().x, m.scale, 1e-3f);
        EXPECT_EQ(journal.size(), m.journalSize);
    }
    // "end" comes before "complete": the callback at the last instant still belongs to the
    // sequence, which completes after it.
    EXPECT_EQ(journal, (std::vector<std::string>{"at 0.1", "up", "down", "end", "complete"}));
    EXPECT_FALSE(sequence->isActive());
}

TEST(TweenTest, EndlessSequenceRestartsFromItsStartValues)
{
    Engine::SteppedRuntime engine;
    Engine::Transform& t = engine.runtime.createObject("Card")->transform();
    auto loop = Tweens::sequence();
    loop->append(Tweens::localMove(t, {0.0f, 0.4f, 0.0f}, 0.5f)->setEase(Ease::Linear));
    loop->append(Tweens::localMove(t, {0.0f, 0.0f, 0.0f}, 0.5f)->setEase(Ease::Linear));
    loop->setLoops(-1);
    // 0.3 of the 0.5 s up to 0.4 gives 0.24. One pass lasts 1 s, so ten more steps must give the
    // same value again.
    engine.steps(4, kFrame); // 0.3 s
    EXPECT_NEAR(t.localPosition().y, 0.24f, 1e-3f);
    engine.steps(10, kFrame); // 1.3 s: second pass, 0.3 s in
    EXPECT_NEAR(t.localPosition().y, 0.24f, 1e-3f);
    EXPECT_TRUE(loop->isActive());
    // An endless sequence is refused as a part of another, where nothing appended after it could
    // ever have a start time.
    EXPECT_THROW(Engine::Tweens::sequence()->append(loop), std::invalid_argument);
}

TEST(TweenTest, KillAndCompleteByTarget)
{
    struct Case {
        const char* name;
        int action; // 0 kill, 1 kill completing, 2 complete
        float endY;
        float endX;
        int completions;
    };
    const Case cases[] = {
        {"kill leaves values where they are", 0, 0.5f, 5.0f, 0},
        {"kill completing jumps to the end", 1, 1.0f, 10.0f, 2},
        {"complete every tween of the transform", 2, 1.0f, 10.0f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::SteppedRuntime engine;
        Engine::Transform& t = engine.runtime.createObject("Tip")->transform();
        Engine::Transform& other = engine.runtime.createObject("Other")->transform();
        int completions = 0;
        Tweens::localMoveY(t, 1.0f, 1.0f)->setEase(Ease::Linear).onComplete([&] { ++completions; });
        auto sequence = Tweens::sequence();
        // The transform is the target of a part only, not of the sequence itself. Killing or
        // completing by target must still find the sequence through that part.
        sequence->append(Tweens::localMoveX(t, 10.0f, 1.0f)->setEase(Ease::Linear));
        sequence->onComplete([&] { ++completions; });
        // A tween of another transform, which must run on undisturbed and finish by itself in each
        // case.
        auto unrelated = Tweens::localMoveY(other, 1.0f, 1.0f);
        engine.steps(6, kFrame);
        int found = 0;
        if (c.action == 0)
            found = Tweens::kill(&t);
        else if (c.action == 1)
            found = Tweens::kill(&t, true);
        else
            found = Tweens::complete(&t);
        // One for the y move and one for the whole sequence. The same two account for the
        // completions when the tweens are taken to their end.
        EXPECT_EQ(found, 2);
        EXPECT_NEAR(t.localPosition().y, c.endY, 1e-3f);
        EXPECT_NEAR(t.localPosition().x, c.endX, 1e-3f);
        EXPECT_EQ(completions, c.completions);
        // Long enough for both tweens to have reached their ends had they still been running,
        // which would show in the values and in a second completion.
        engine.steps(10, kFrame);
        EXPECT_NEAR(t.localPosition().y, c.endY, 1e-3f); // nothing runs on
        EXPECT_EQ(completions, c.completions);
        EXPECT_FALSE(unrelated->isActive());
        EXPECT_NEAR(other.localPosition().y, 1.0f, 1e-6f);
    }
}

TEST(TweenTest, ATweenOfADestroyedObjectStopsSilently)
{
    Engine::SteppedRuntime engine;
    Engine::GameObject* object = engine.runtime.createObject("Gone");
    int completions = 0;
    auto tween = Tweens::localMoveX(object->transform(), 5.0f, 1.0f);
    tween->onComplete([&] { ++completions; });
    engine.steps(3, kFrame);
    object->destroy();
    // Capturing starts after the destruction, so the log holds only what the following steps
    // write. Those 12 steps go past the end of the 1 s tween, so a completion would have been
    // noticed.
    Engine::LogCapture log;
    engine.steps(12, kFrame);
    EXPECT_FALSE(tween->isActive());
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(log.lines().empty());
}

// Tweens run after update and the routines and before lateUpdate.
class FrameProbe : public Engine::Component {
public:
    // Points to a value owned by the test. It must be set before the first step, because update()
    // reads through it without a check.
    float* value = nullptr;
    std::vector<float> inUpdate;
    std::vector<float> inLateUpdate;

protected:
    // Each callback adds one entry a frame, so the same index in both lists means the same frame.
    void update() override { inUpdate.push_back(*value); }
    void lateUpdate() override { inLateUpdate.push_back(*value); }
};

TEST(TweenTest, StepsAfterUpdateAndBeforeLateUpdate)
{
    Engine::SteppedRuntime engine;
    float value = 0.0f;
    auto* probe = engine.runtime.createObject("Probe")->addComponent<FrameProbe>();
    probe->value = &value;
    engine.step(kFrame); // the probe starts
    Tweens::to([&] { return value; }, [&](const float& v) { value = v; }, 1.0f, 1.0f)->setEase(Ease::Linear);
    engine.steps(3, kFrame);
    ASSERT_EQ(probe->inUpdate.size(), 4u);
    // The tween is made after the first step, starts in the second and moves in the third and
    // fourth. In the fourth, update() still sees 0.1 from the frame before, while lateUpdate()
    // already sees 0.2.
    EXPECT_NEAR(probe->inUpdate[3], 0.1f, 1e-4f);
    EXPECT_NEAR(probe->inLateUpdate[3], 0.2f, 1e-4f);
}

TEST(TweenTest, BadArgumentsThrow)
{
    Engine::SteppedRuntime engine;
    float v = 0.0f;
    auto get = [&] { return v; };
    auto set = [&](const float& x) { v = x; };
    EXPECT_THROW(Tweens::to(get, set, 1.0f, -1.0f), std::invalid_argument);
    // Zero passes are refused, while -1 is valid and means endless.
    EXPECT_THROW(Tweens::to(get, set, 1.0f, 1.0f)->setLoops(0), std::invalid_argument);
    EXPECT_THROW(Tweens::to(get, set, 1.0f, 1.0f)->setDelay(-0.5f), std::invalid_argument);
    // An empty function is refused at once; calling it later would raise from within a frame, far
    // from the mistake.
    EXPECT_THROW(Tweens::to(std::function<float()>{}, set, 1.0f, 1.0f), std::invalid_argument);
    EXPECT_THROW(Tweens::sequence()->insert(-1.0f, Tweens::to(get, set, 1.0f, 1.0f)), std::invalid_argument);
}

} // namespace

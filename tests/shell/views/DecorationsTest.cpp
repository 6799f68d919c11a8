/*
 * Puts small decorative view components on a test runtime, steps it frame by frame and reads back
 * the offsets, positions, angles, sprites and scales they leave. The tests build their objects and
 * set the fields before the frame in which a component first updates, since several take their
 * start state then. Where timers are involved, the expected numbers follow from frame length times
 * frame count, so changing a step or a duration shifts them. The wave tests also stop their
 * routines through RoutineManager at the end.
 */
#include "ShellTestSupport.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/RectTransform.h"
#include "services/util/RoutineManager.h"
#include "shell/views/AnimatorToImage.h"
#include "shell/views/ButtonShowOrHide.h"
#include "shell/views/FloatView.h"
#include "shell/views/FrameCircle.h"
#include "shell/views/SkillCheckOn.h"
#include "shell/views/WaveTextAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using Decorations = ShellTest::ShellFixture;

// Seconds per frame in these tests: a whole number of physics steps.
constexpr double kFrame = 0.02;

Engine::MeshText* waveLabel(Engine::Runtime& runtime, const std::string& text)
{
    Engine::GameObject* o = runtime.createObject("label");
    o->addComponent<Engine::RectTransform>()->setSizeDelta({400, 40});
    auto* label = o->addComponent<Engine::MeshText>();
    label->setFont(std::make_shared<Engine::FixedAdvanceFont>());
    label->setText(text);
    return label;
}

// Gives one height per entry of characterVertices(), not per character of the text. A blank has no
// entry, so "a b" yields two heights and index 1 is the "b".
std::vector<float> rises(const Engine::MeshText& label)
{
    std::vector<float> out;
    for (std::size_t i = 0; i < label.characterVertices().size(); ++i)
        out.push_back(label.characterOffset(i).y);
    return out;
}

TEST_F(Decorations, TheWaveRaisesOneLetterAfterAnother)
{
    // Binary fractions, so that the routines' timers add up exactly.
    constexpr double dt = 1.0 / 32.0;
    Engine::MeshText* label = waveLabel(runtime(), "a b");
    auto* wave = label->gameObject().addComponent<WaveTextAnimation>();
    wave->waveDuration = 0.25f;
    wave->delayBetweenChars = 0.125f;
    frames(1, dt); // first update: the copy and the first letter's first step
    EXPECT_EQ(wave->originalVertices.size(), 2u);
    frames(1, dt);
    // One frame into the rise is (1/32) / 0.25 = 1/8 of its duration, so the height is 5 * sin(pi
    // / 8), about 1.91.
    EXPECT_NEAR(rises(*label)[0], 5.0f * std::sin(std::numbers::pi_v<float> / 8.0f), 1e-4f);
    EXPECT_EQ(rises(*label)[1], 0.0f);
    // The blank is skipped without waiting: the second letter rises a delay later.
    int frame = 2;
    // The frame limit ends the loop if the letter never moves, so the test then fails on the count
    // instead of hanging.
    while (rises(*label)[1] == 0.0f && frame < 20) {
        frames(1, dt);
        ++frame;
    }
    // The delay of 0.125 s is 4 frames. The "b" therefore starts on frame 5, where the sine is
    // still 0, and shows its first height on frame 6. A second wait for the blank would make this
    // 10.
    EXPECT_EQ(frame, 6);
    EXPECT_GT(rises(*label)[0], 0.0f);
    // The first letter's rise ends after its duration: the whole mesh is reset,
    // and the second letter, still rising, is raised again after it.
    while (rises(*label)[0] != 0.0f && frame < 40) {
        frames(1, dt);
        ++frame;
    }
    // The rise of 0.25 s is 8 frames and began on frame 1, so it ends on frame 9.
    EXPECT_EQ(frame, 9);
    EXPECT_GT(rises(*label)[1], 0.0f);
    // The "b" began on frame 5 and ends on frame 13; five more frames reach frame 14, just past
    // it.
    frames(5, dt);
    EXPECT_EQ(rises(*label), (std::vector<float>{0.0f, 0.0f}));
    RoutineManager::StopRoutineAll();
}

TEST_F(Decorations, AllBlankTextWaitsAndMovesNothing)
{
    Engine::MeshText* label = waveLabel(runtime(), "   ");
    auto* wave = label->gameObject().addComponent<WaveTextAnimation>();
    // This is 2.4 s of waiting, during which a routine that indexed into the empty vertex list
    // would have many chances to fail.
    frames(120, kFrame);
    EXPECT_TRUE(wave->originalVertices.empty());
    EXPECT_TRUE(label->characterVertices().empty());
    RoutineManager::StopRoutineAll();
}

TEST_F(Decorations, DestroyingAWavingLabelEndsItsRoutines)
{
    Engine::MeshText* label = waveLabel(runtime(), "abc");
    label->gameObject().addComponent<WaveTextAnimation>();
    // Ten frames are 0.2 s, so the wave has already started its routines when the label is
    // destroyed.
    frames(10, kFrame);
    label->gameObject().destroy();
    frames(2, kFrame);
    // The routine host carries on without them; no error on the way.
    frames(60, kFrame);
    EXPECT_EQ(log.count(Engine::LogLevel::Error), 0);
    RoutineManager::StopRoutineAll();
}

TEST_F(Decorations, FloatingBobsByAFixedStepPerFrame)
{
    Engine::GameObject* parent = runtime().createObject("parent");
    Engine::GameObject* o = runtime().createObject("float", &parent->transform());
    o->transform().setLocalPosition({4.0f, 4.0f, 4.0f});
    auto* view = o->addComponent<FloatView>();
    for (int n : {1, 2, 10, 50}) {
        SCOPED_TRACE(n);
        // The radian runs on from one n to the next: 1 frame, then 1 more, then 8, then 40. The
        // margin of 1e-5 keeps a sum that rounds just below the target from costing an extra
        // frame.
        while (view->radian < 0.03f * static_cast<float>(n) - 1e-5f)
            frames(1, 0.5); // the frame time does not matter
        const Engine::Vector3 at = o->transform().localPosition();
        // The start at (4, 4, 4) is overwritten, not added to: x and z become 0, and y depends on
        // the radian alone.
        EXPECT_EQ(at.x, 0.0f);
        EXPECT_NEAR(at.y, 0.3f * std::cos(0.03f * static_cast<float>(n)), 1e-4f);
        EXPECT_EQ(at.z, 0.0f);
    }
}

TEST_F(Decorations, TheGradientAngleWrapsOnlyAbove180)
{
    struct Case {
        float start, speed;
        int steps;
        float angle;
    };
    // The limit itself is kept and anything above it becomes exactly -180, with the excess
    // dropped: 170 + 10 stays 180, while 175 + 7.2 = 182.2 gives -180 and not -177.8.
    const Case cases[] = {
        {0.0f, 7.2f, 1, 7.2f},      {0.0f, 7.2f, 3, 21.6f},      {175.0f, 7.2f, 1, -180.0f},
        {170.0f, 10.0f, 1, 180.0f}, {170.0f, 10.0f, 2, -180.0f}, {-180.0f, 7.2f, 1, -172.8f},
    };
    auto shared = std::make_shared<Engine::Material>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " +" + std::to_string(c.speed) + " x" + std::to_string(c.steps));
        // The start angle has to be on the shared material before the circle first updates,
        // because the circle's own copy begins from it.
        shared->properties().setFloat(FrameCircle::kAngleProperty, c.start);
        Engine::GameObject* o = runtime().createObject("frame");
        auto* raw = o->addComponent<Engine::RawImage>();
        raw->setMaterial(shared);
        auto* circle = o->addComponent<FrameCircle>();
        circle->speed = c.speed;
        // A frame here lasts one physics step, so the angle grows by speed once per frame and
        // c.steps counts the additions.
        frames(c.steps, runtime().time().fixedDeltaTime);
        ASSERT_TRUE(circle->_material);
        EXPECT_NEAR(circle->_material->properties().getFloat(FrameCircle::kAngleProperty), c.angle, 1e-4f);
        EXPECT_EQ(shared->properties().getFloat(FrameCircle::kAngleProperty), c.start); // its own copy
        o->destroy();
    }
}

TEST_F(Decorations, TheImageShowsTheRenderersSprite)
{
    Engine::GameObject* o = runtime().createObject("anim");
    auto* renderer = o->addComponent<Engine::SpriteRenderer>();
    auto* image = o->addComponent<Engine::Image>();
    o->addComponent<AnimatorToImage>();
    auto sprite = Engine::Sprite::Create(std::make_shared<Engine::Texture>("t", 4, 4));
    renderer->setSprite(sprite);
    frames(1);
    EXPECT_EQ(image->sprite(), sprite);
    // A null sprite is carried over like any other, so clearing the renderer also empties the
    // image.
    renderer->setSprite(nullptr);
    frames(1);
    EXPECT_EQ(image->sprite(), nullptr);
}

TEST_F(Decorations, ThePanelStartsHiddenAndSlidesOnClick)
{
    Engine::GameObject* panel = runtime().createObject("panel");
    panel->transform().setPosition({0.0f, 100.0f, 0.0f});
    Engine::GameObject* button = runtime().createObject("btn", &panel->transform());
    button->transform().setLocalPosition({0.0f, 40.0f, 0.0f});
    auto* click = button->addComponent<Engine::Button>();
    auto* slide = button->addComponent<ButtonShowOrHide>();
    frames(2, 0.02);
    EXPECT_FALSE(slide->m_bShow);
    // Hidden lies 40 below the starting place, the same distance as the button's local y: 100 - 40
    // = 60.
    EXPECT_NEAR(panel->transform().position().y, 60.0f, 1e-3f);
    click->press();
    EXPECT_TRUE(slide->m_bShow);
    // The flag flips inside press(), but the panel needs time to arrive; 30 frames of 0.02 s give
    // it 0.6 s.
    frames(30, 0.02);
    EXPECT_NEAR(panel->transform().position().y, 100.0f, 1e-3f);
    click->press();
    frames(30, 0.02);
    EXPECT_FALSE(slide->m_bShow);
    EXPECT_NEAR(panel->transform().position().y, 60.0f, 1e-3f);
}

TEST_F(Decorations, OnlyALaterUnlockBounces)
{
    Engine::GameObject* o = runtime().createObject("skill");
    auto* mark = o->addComponent<SkillCheckOn>();
    Engine::GameObject* lock = runtime().createObject("lock", &o->transform());
    Engine::GameObject* unlock = runtime().createObject("unlock", &o->transform());
    // A scale other than 1 shows that the bounce is relative to the scale found at the start: 10 *
    // 0.5 = 5.
    unlock->transform().setLocalScale({0.5f, 0.5f, 0.5f});
    unlock->setActive(false);
    mark->LockImage = lock;
    mark->UnLockImage = unlock;
    // The view takes m_fInitScale from the unlock image in this frame, so both images must be
    // assigned before it.
    frames(1);
    EXPECT_EQ(mark->m_fInitScale, 0.5f);

    struct Step {
        bool locked;
        float scaleAtOnce;
    };
    // First call unlocks without the bounce; lock; unlock bounces from 10x;
    // unlock again while unlocked does not bounce.
    const Step steps[] = {{false, 0.5f}, {true, 0.5f}, {false, 5.0f}, {false, 0.5f}};
    for (const Step& s : steps) {
        mark->SetSkillLock(s.locked);
        EXPECT_EQ(lock->activeSelf(), s.locked);
        EXPECT_EQ(unlock->activeSelf(), !s.locked);
        // This is read before any frame runs, so it sees the scale the call itself set, not a
        // later point of the bounce.
        EXPECT_FLOAT_EQ(unlock->transform().localScale().x, s.scaleAtOnce);
        frames(30, 0.02);
        EXPECT_NEAR(unlock->transform().localScale().x, 0.5f, 1e-4f);
        EXPECT_FALSE(mark->m_bFirstCall);
    }
}

} // namespace

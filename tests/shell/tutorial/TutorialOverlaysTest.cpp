/*
 * Tests the battle tutorial's overlays: the curved route arrow, the pointing fingers and frames,
 * and the help pages, lines and entries that depend on the battle mode. A typical test builds a
 * few objects by hand, fills the component's public fields, steps frames of a chosen length and
 * compares transforms or active flags. TutorialOverlays replaces the global mode and settings
 * directory for each test and puts them back. FingerFrame instead loads the shipped asset
 * manifest, because its test needs real sprites, and steps frames of zero length while it waits
 * for them.
 */
#include "ShellTestSupport.h"

#include "NetPacket.pb.h"
#include "battle/core/GameData.h"
#include "battle/core/MapInfo.h"
#include "battle/net/UDPManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/RenderComponent.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "services/assets/ABManager.h"
#include "services/assets/AssetbundleLoader.h"
#include "services/assets/ObjectTemplate.h"
#include "services/config/DownloadConfig.h"
#include "services/config/XMLManage.h"
#include "shell/tutorial/ArrowRenderer.h"
#include "shell/tutorial/FingerAnimation.h"
#include "shell/tutorial/FingerUIAnimation.h"
#include "shell/tutorial/HelpBuildingVisible.h"
#include "shell/tutorial/HelpLineVisible.h"
#include "shell/tutorial/HelpMainPanel.h"
#include "shell/tutorial/IndicatorAnimation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <thread>

namespace {

using HotFix_Common::GameData;

// The battle mode and the settings file are globals: both are restored.
class TutorialOverlays : public ShellTest::ShellFixture {
protected:
    // mkdtemp writes the final name into the pattern itself, so the pattern is the directory
    // afterwards. The settings instance is reset after the path changes, so that one created from
    // here on starts with the empty directory and no help page counts as shown.
    void SetUp() override
    {
        ShellFixture::SetUp();
        m_savedMode = GameData::g_GameType.load();
        m_savedPath = DownloadConfig::downLoadPath;
        std::string pattern = (std::filesystem::temp_directory_path() / "tutorial-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        DownloadConfig::downLoadPath = m_dir;
        XMLManage::ResetInstance();
    }
    // The settings instance goes first, while its directory still exists. The error_code form of
    // remove_all reports a failure without throwing, so the remaining globals are restored in any
    // case.
    void TearDown() override
    {
        XMLManage::ResetInstance();
        DownloadConfig::downLoadPath = m_savedPath;
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
        GameData::g_GameType = m_savedMode;
        ShellFixture::TearDown();
    }
    // Compares each component to within 0.001. A failure is reported at these lines and not at the
    // caller's.
    static void near(const Engine::Vector3& a, const Engine::Vector3& b)
    {
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
        EXPECT_NEAR(a.z, b.z, 1e-3f);
    }
    // A route arrow whose segment template and material are there already.
    ArrowRenderer* arrowBetween(const Engine::Vector3& from, const Engine::Vector3& to)
    {
        Engine::GameObject* a = runtime().createObject("from");
        Engine::GameObject* b = runtime().createObject("to");
        a->transform().setPosition(from);
        b->transform().setPosition(to);
        auto* arrow = runtime().createObject("route")->addComponent<ArrowRenderer>();
        // The innermost braces form an object and the pair around them an array, so "components"
        // becomes a list with one mesh renderer entry.
        arrow->templateSegment = std::make_shared<ObjectTemplate>(
            "Segment", nlohmann::json{{"name", "Segment"}, {"components", {{{"type", "Engine.MeshRenderer"}}}}});
        arrow->matBlueFade = std::make_shared<Engine::Material>();
        arrow->SetPositions(&a->transform(), &b->transform());
        return arrow;
    }
    // Counts what is shown, not what exists: hidden segments stay in the list, so its size can be
    // larger. An empty handle is skipped before it is dereferenced.
    static std::size_t activeSegments(const ArrowRenderer& arrow)
    {
        std::size_t n = 0;
        for (const auto& s : arrow.segments)
            n += s && s->gameObject().activeSelf() ? 1 : 0;
        return n;
    }

    Packet::RoomType m_savedMode{};
    std::string m_savedPath;
    std::string m_dir;
};

TEST_F(TutorialOverlays, TheArcFollowsChordAndHeight)
{
    struct Case {
        const char* name;
        float chord, height, segment;
        bool defined;
        float radius, halfAngle;
        std::size_t count;
    };
    const float pi = std::numbers::pi_v<float>;
    // For chord c and height h the radius is (c²/4 + h²) / 2h, and the cosine of the half angle is
    // (R - h) / R. Chord 2 and height 0.5 give 1.25 and 0.75 / 1.25 = 0.6. The arc is then 2 ×
    // 1.25 × 0.927 = 2.32 long, which takes 4.64 segments of 0.5, rounded up to 5. The last case
    // would need about 3e12 segments and is refused.
    const Case cases[] = {
        {"same place: a full circle", 0.0f, 0.5f, 0.5f, true, 0.25f, pi, 4},
        {"chord 2, height 0.5", 2.0f, 0.5f, 0.5f, true, 1.25f, std::acos(0.6f), 5},
        {"chord 4, height 1", 4.0f, 1.0f, 0.5f, true, 2.5f, std::acos(0.6f), 10},
        {"zero height", 2.0f, 0.0f, 0.5f, false, 0, 0, 0},
        {"negative height", 2.0f, -0.5f, 0.5f, false, 0, 0, 0},
        {"zero segment length", 2.0f, 0.5f, 0.0f, false, 0, 0, 0},
        {"height not a number", 2.0f, std::nanf(""), 0.5f, false, 0, 0, 0},
        {"more segments than an arrow draws", 2.0f, 1e9f, 1e-3f, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArrowRenderer::Arc arc;
        // A refused arc must be reported by the return value. Its fields are not looked at.
        ASSERT_EQ(ArrowRenderer::ArcFor(c.chord, c.height, c.segment, arc), c.defined);
        if (!c.defined)
            continue;
        EXPECT_NEAR(arc.radius, c.radius, 1e-5f);
        EXPECT_NEAR(arc.halfAngle, c.halfAngle, 1e-5f);
        // A segment's length is laid along the arc, so the step is length over radius: 0.5 / 1.25
        // = 0.4 rad, or 22.9 degrees. It is not stretched to divide the arc evenly.
        EXPECT_NEAR(arc.stepDegrees, c.segment / c.radius * 180.0f / pi, 1e-3f);
        EXPECT_EQ(arc.count, c.count);
    }
}

TEST_F(TutorialOverlays, TheSegmentsLieOnTheArcAndCrawlTowardTheEnd)
{
    // The ends are 2 apart along z, and the arrow keeps its default height and segment length.
    // Five segments are therefore the second case of the arc table.
    ArrowRenderer* arrow = arrowBetween({1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 2.0f});
    frames(1);
    ASSERT_EQ(activeSegments(*arrow), 5u);
    ASSERT_EQ(arrow->renderers.size(), 5u);
    ASSERT_TRUE(arrow->renderers[0]);
    EXPECT_EQ(arrow->renderers[0]->material()->renderQueue(), 3000);
    EXPECT_TRUE(arrow->renderers[0]->hasInstanceMaterial());
    // The arrow's object stands at the start and faces the end, so in its own space the chord runs
    // along z and the arc rises along y.
    near(arrow->transform().position(), {1.0f, 0.0f, 0.0f});
    near(arrow->transform().forward(), {0.0f, 0.0f, 1.0f});
    // Centre of the circle, in the arrow's space: (0, -(R - h), L / 2).
    const Engine::Vector3 centre{0.0f, -0.75f, 1.0f};
    const float step = 0.5f / 1.25f * 180.0f / std::numbers::pi_v<float>;
    // Measures the angle from straight up, growing toward the end: the start lies at -0.927 rad
    // and the end at +0.927.
    auto angleOf = [&](const Engine::Vector3& p) { return std::atan2(p.z - centre.z, p.y - centre.y); };
    const float firstBefore = angleOf(arrow->segments[0]->localPosition());
    for (std::size_t i = 0; i < 5; ++i) {
        const Engine::Vector3 p = arrow->segments[i]->localPosition();
        // Together with x staying zero, this puts the segment on the circle in the upright plane
        // through both ends.
        EXPECT_NEAR((p - centre).magnitude(), 1.25f, 1e-3f);
        EXPECT_NEAR(p.x, 0.0f, 1e-5f);
        // Each segment's up axis points away from the centre.
        near(arrow->segments[i]->localRotation() * Engine::Vector3{0.0f, 1.0f, 0.0f}, (p - centre) / 1.25f);
        if (i > 0) {
            EXPECT_NEAR((angleOf(p) - angleOf(arrow->segments[i - 1]->localPosition())) * 180.0f /
                            std::numbers::pi_v<float>,
                        step, 1e-2f);
        }
    }
    // A quarter of a spacing later (speed 1: one spacing per second) the row moved on toward the end.
    frames(1, 0.25);
    const float firstAfter = angleOf(arrow->segments[0]->localPosition());
    // A quarter of the 0.4 rad spacing is 0.1 rad. The sign matters too: a row crawling back to
    // the start would give a negative difference.
    EXPECT_NEAR(firstAfter - firstBefore, 0.25f * step * std::numbers::pi_v<float> / 180.0f, 1e-3f);
    ASSERT_TRUE(arrow->arrow);
    // The tip sits at the end point (0, 0, 2). Seen from the centre (0, -0.75, 1) that is (0,
    // 0.75, 1), which divided by the radius is its expected up axis.
    near(arrow->arrow->localRotation() * Engine::Vector3{0.0f, 1.0f, 0.0f}, Engine::Vector3{0.0f, 0.75f, 1.0f} / 1.25f);
}

TEST_F(TutorialOverlays, SamePlaceMakesACircleAboveTheStart)
{
    // With no chord the height is the circle's diameter: radius 0.25, centre 0.25 above the start,
    // and a circumference of 1.57 that takes four segments of 0.5.
    ArrowRenderer* arrow = arrowBetween({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    frames(1);
    ASSERT_EQ(activeSegments(*arrow), 4u);
    for (const auto& s : arrow->segments) {
        const Engine::Vector3 p = s->localPosition();
        EXPECT_NEAR((p - Engine::Vector3{0.0f, 0.25f, 0.0f}).magnitude(), 0.25f, 1e-4f);
        // The circle touches the start at its lowest point and reaches the full height of 0.5 at
        // its top.
        EXPECT_GE(p.y, -1e-4f);
        EXPECT_LE(p.y, 0.5f + 1e-4f);
    }
}

TEST_F(TutorialOverlays, AZeroHeightArrowIsHidden)
{
    ArrowRenderer* arrow = arrowBetween({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f});
    frames(1);
    ASSERT_EQ(activeSegments(*arrow), 5u);
    // A zero height has no arc, so the next update has to hide the row and the tip. The first
    // frame above makes sure there was something to hide.
    arrow->height = 0.0f;
    frames(1);
    EXPECT_EQ(activeSegments(*arrow), 0u);
    EXPECT_FALSE(arrow->arrow->gameObject().activeSelf());
    // Back to a height: shown again, fewer segments for a lower arc stay hidden.
    arrow->height = 0.25f;
    frames(1);
    ArrowRenderer::Arc arc;
    // Here the radius is (1 + 0.0625) / 0.5 = 2.125 and the arc about 2.08 long, so the count is
    // 4.16 rounded up to 5.
    ASSERT_TRUE(ArrowRenderer::ArcFor(2.0f, 0.25f, 0.5f, arc));
    EXPECT_EQ(activeSegments(*arrow), arc.count);
    EXPECT_TRUE(arrow->arrow->gameObject().activeSelf());
}

TEST_F(TutorialOverlays, TheFingerBobsAroundItsOffset)
{
    Engine::GameObject* o = runtime().createObject("guide");
    auto* guide = o->addComponent<FingerUIAnimation>();
    Engine::GameObject* finger = runtime().createObject("finger", &o->transform());
    Engine::GameObject* frame = runtime().createObject("frame", &o->transform());
    // A scale other than 1 shows that the component sets the frame back itself before it begins to
    // pulse.
    frame->transform().setLocalScale({3.0f, 3.0f, 3.0f});
    guide->Finger = &finger->transform();
    guide->Frame = &frame->transform();
    // A frame of zero length lets the component start its loops without using up any of their
    // time, so the frames after it can be counted from zero.
    frames(1, 0.0);
    near(frame->transform().localScale(), Engine::Vector3::one());
    frames(35, 0.02); // 0.7 s
    // After 0.7 s the finger is at the far end of its bob, 30 below its offset.
    near(finger->transform().localPosition(), {0.0f, -30.0f, 0.0f});
    frames(5, 0.02); // frame pulse at 0.8 s
    near(frame->transform().localScale(), Engine::Vector3{1.3f, 1.3f, 1.3f});
    guide->SetFingerOffset(0.0f, 250.0f, 0.0f);
    // The finger jumps to the new offset within the call, without waiting for a frame.
    near(finger->transform().localPosition(), {0.0f, 250.0f, 0.0f});
    // The new bob starts counting on the next frame.
    frames(36, 0.02);
    // Of the 36 frames one only starts the bob. The other 35 make 0.7 s, which puts the finger at
    // 250 - 30 = 220.
    near(finger->transform().localPosition(), {0.0f, 220.0f, 0.0f});
    frames(35, 0.02);
    near(finger->transform().localPosition(), {0.0f, 250.0f, 0.0f});
    guide->DisableFrame();
    EXPECT_FALSE(frame->activeSelf());
}

TEST_F(TutorialOverlays, TheIndicatorPicksTheFrameBySize)
{
    struct Case {
        float width, height;
        IndicatorAnimation::FramePick pick;
    };
    using Pick = IndicatorAnimation::FramePick;
    // The cases sit close to the limits. At height 100 a width of 150 is still Big and 160 is
    // Button, while 99 by 99 is Small and a width of 100 is Big. A height of zero must give Button
    // and not fail.
    const Case cases[] = {{160, 100, Pick::Button}, {80, 90, Pick::Small}, {100, 90, Pick::Big},
                          {150, 100, Pick::Big},    {99, 99, Pick::Small}, {300, 0, Pick::Button}};
    Engine::GameObject* o = runtime().createObject("indicator");
    auto* indicator = o->addComponent<IndicatorAnimation>();
    Engine::GameObject* frames3[3];
    // The order has to match the values of FramePick, because the pick is cast to an index into
    // this array.
    const char* names[] = {"button", "small", "big"};
    for (int i = 0; i < 3; ++i) {
        frames3[i] = runtime().createObject(names[i], &o->transform());
        frames3[i]->addComponent<Engine::ParticleSystem>();
    }
    indicator->FrameButton = &frames3[0]->transform();
    indicator->FrameSmall = &frames3[1]->transform();
    indicator->FrameBig = &frames3[2]->transform();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(IndicatorAnimation::PickFor(c.width, c.height), c.pick);
        // No frame is stepped in this test, so SetSize has to switch the frames and write the
        // sizes within the call.
        indicator->SetSize(c.width, c.height);
        // Exactly one frame may be active. As the cases follow one another on the same indicator,
        // the frame picked before must also be put away.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(frames3[i]->activeSelf(), i == static_cast<int>(c.pick));
        auto* particles = frames3[static_cast<int>(c.pick)]->getComponent<Engine::ParticleSystem>();
        // The picked frame is drawn by particles, so the size asked for must arrive as their start
        // size.
        EXPECT_EQ(particles->main.startSizeX.constant, c.width);
        EXPECT_EQ(particles->main.startSizeY.constant, c.height);
    }
}

TEST_F(TutorialOverlays, TheRingAndFingersLoop)
{
    Engine::GameObject* o = runtime().createObject("indicator");
    Engine::GameObject* circle = runtime().createObject("circle", &o->transform());
    Engine::GameObject* finger = runtime().createObject("finger", &o->transform());
    // The start is off the origin to show that this finger moves relative to where it was placed:
    // it should reach (10, 0, 0) + (30, 30, 0).
    finger->transform().setLocalPosition({10.0f, 0.0f, 0.0f});
    auto* indicator = o->addComponent<IndicatorAnimation>();
    indicator->Circle = &circle->transform();
    indicator->Finger = &finger->transform();
    Engine::GameObject* world = runtime().createObject("world");
    Engine::GameObject* worldFinger = runtime().createObject("finger", &world->transform());
    world->addComponent<FingerAnimation>()->Finger = &worldFinger->transform();
    frames(1, 0.0);
    frames(35, 0.02); // 0.7 s
    near(finger->transform().localPosition(), {40.0f, 30.0f, 0.0f});
    near(worldFinger->transform().localPosition(), {0.5f, -0.5f, 0.0f});
    frames(5, 0.02);
    // The ring has its own rhythm: it is at its largest after 0.8 s, when the fingers are already
    // on their way back.
    near(circle->transform().localScale(), Engine::Vector3{1.3f, 1.3f, 1.3f});
    frames(30, 0.02); // 1.4 s: both fingers back, and looping on
    near(finger->transform().localPosition(), {10.0f, 0.0f, 0.0f});
    near(worldFinger->transform().localPosition(), Engine::Vector3::zero());
    // At 2.1 s the world finger must be out again, which a single run there and back would not
    // show.
    frames(35, 0.02);
    near(worldFinger->transform().localPosition(), {0.5f, -0.5f, 0.0f});
}

// The endless loops go with the parts they move: none stays in the tween
// manager, stepped every frame, once its part is destroyed.
TEST_F(TutorialOverlays, TheLoopsEndWithThePartsTheyMove)
{
    Engine::GameObject* o = runtime().createObject("indicator");
    Engine::GameObject* circle = runtime().createObject("circle", &o->transform());
    Engine::GameObject* finger = runtime().createObject("finger", &o->transform());
    auto* indicator = o->addComponent<IndicatorAnimation>();
    indicator->Circle = &circle->transform();
    indicator->Finger = &finger->transform();
    Engine::GameObject* world = runtime().createObject("world");
    Engine::GameObject* worldFinger = runtime().createObject("finger", &world->transform());
    world->addComponent<FingerAnimation>()->Finger = &worldFinger->transform();
    frames(3, 0.02);
    // Other tweens may be running as well, so the count is compared with itself later and not with
    // a fixed number. The check for at least three also keeps the unsigned subtraction below from
    // wrapping round.
    const std::size_t running = Engine::Tweens::manager().activeCount();
    ASSERT_GE(running, 3U);
    // Only the moved parts are destroyed. The indicator and the world object with their components
    // live on, so the loops must be tied to the parts and not to the components.
    circle->destroy();
    finger->destroy();
    worldFinger->destroy();
    frames(3, 0.02);
    EXPECT_EQ(Engine::Tweens::manager().activeCount(), running - 3);
}

TEST_F(TutorialOverlays, EachHelpPageShowsOncePerMode)
{
    struct Case {
        Packet::RoomType mode;
        const char* key;
    };
    // ROOM_SINGLE and ROOM_2V2 share a key, as do the two 3V3 modes, so a page seen in one mode of
    // a pair counts as seen in the other.
    const Case cases[] = {{Packet::ROOM_SINGLE, "helpSingle"},
                          {Packet::ROOM_2V2, "helpSingle"},
                          {Packet::ROOM_ADVENTURE, "helpAdventure"},
                          {Packet::ROOM_3V3, "help3V3"},
                          {Packet::ROOM_3V3_TREASURE, "help3V3"}};
    for (const Case& c : cases)
        EXPECT_EQ(HelpMainPanel::PageKeyFor(c.mode), c.key);

    // Plays the start of one battle in the given mode and returns the help object and its page.
    // The page starts inactive, so if it is active afterwards the panel has opened it. The button
    // is in place before the first frame.
    auto battle = [&](Packet::RoomType mode) {
        GameData::g_GameType = mode;
        Engine::GameObject* o = runtime().createObject("help");
        auto* panel = o->addComponent<HelpMainPanel>();
        o->addComponent<Engine::Button>();
        Engine::GameObject* page = runtime().createObject("page");
        page->setActive(false);
        panel->pnlHelp = page;
        frames(1);
        return std::pair{o, page};
    };
    auto [first, firstPage] = battle(Packet::ROOM_SINGLE);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_TRUE(firstPage->activeSelf());
    // Showing the page is what records it, before the player has closed it.
    EXPECT_EQ(XMLManage::Instance().getVal("helpSingle"), "1");
    // Pressing the button on the panel's own object closes the panel and the separate page object
    // together.
    first->getComponent<Engine::Button>()->press();
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FALSE(firstPage->activeSelf());

    // The record left by the first battle hides this page. The calls therefore depend on their
    // order and on sharing one settings directory.
    auto [second, secondPage] = battle(Packet::ROOM_2V2); // same page
    EXPECT_FALSE(second->activeSelf());
    EXPECT_FALSE(secondPage->activeSelf());
    // A record under one key must not keep the page of another key from being shown.
    auto [other, otherPage] = battle(Packet::ROOM_3V3);
    EXPECT_TRUE(otherPage->activeSelf());
    EXPECT_EQ(XMLManage::Instance().getVal("helpAdventure"), "");
}

TEST_F(TutorialOverlays, TheTutorialMapShowsNoHelpPage)
{
    auto tutorial = std::make_shared<HotFix_Common::MapInfo>();
    tutorial->Catalog = HotFix_Common::MapCatalog::NavHelp;
    // The panel is given no map directly, so the tutorial map is placed in the global battle
    // manager before the panels start.
    HotFix_Common::UDPManager::Instance().Init(0, nullptr, tutorial);
    // The two modes use different keys and the settings start out empty, so an earlier showing
    // cannot be what hides a page here.
    for (Packet::RoomType mode : {Packet::ROOM_ADVENTURE, Packet::ROOM_SINGLE}) {
        SCOPED_TRACE(mode);
        GameData::g_GameType = mode;
        Engine::GameObject* o = runtime().createObject("help");
        auto* panel = o->addComponent<HelpMainPanel>();
        Engine::GameObject* page = runtime().createObject("page");
        // The page is left active this time, so a hidden page is the panel's doing.
        panel->pnlHelp = page;
        frames(1);
        // Only the adventure mode knows the tutorial map.
        const bool shown = mode != Packet::ROOM_ADVENTURE;
        EXPECT_EQ(o->activeSelf(), shown);
        EXPECT_EQ(page->activeSelf(), shown);
    }
    EXPECT_EQ(XMLManage::Instance().getVal("helpAdventure"), "");
    // The manager outlives the test, so the map is taken out again for the tests that follow.
    HotFix_Common::UDPManager::Instance().Init(0, nullptr, nullptr);
}

TEST_F(TutorialOverlays, HelpLinesFollowTheModeOrTheirButton)
{
    struct Case {
        Packet::RoomType mode;
        bool singleView;
        bool shown;
    };
    // With SingleView set, a line belongs to the single, 2V2 and adventure modes. Without it, the
    // line belongs to the two 3V3 modes. Each kind is also tried in a mode of the other.
    const Case cases[] = {
        {Packet::ROOM_SINGLE, true, true},        {Packet::ROOM_ADVENTURE, true, true}, {Packet::ROOM_2V2, true, true},
        {Packet::ROOM_3V3, true, false},          {Packet::ROOM_SINGLE, false, false},  {Packet::ROOM_3V3, false, true},
        {Packet::ROOM_3V3_TREASURE, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.singleView ? " single view" : ""));
        GameData::g_GameType = c.mode;
        Engine::GameObject* o = runtime().createObject("line");
        o->addComponent<HelpLineVisible>()->SingleView = c.singleView;
        frames(1);
        EXPECT_EQ(o->activeSelf(), c.shown);
    }
    // A line that hid itself stays hidden until something shows it.
    GameData::g_GameType = Packet::ROOM_3V3;
    Engine::GameObject* o = runtime().createObject("line");
    auto* line = o->addComponent<HelpLineVisible>();
    line->SingleView = true;
    frames(1);
    EXPECT_FALSE(o->activeSelf());
    // The mode would now allow the line, but it must not come back by itself in the next two
    // frames.
    GameData::g_GameType = Packet::ROOM_SINGLE;
    frames(2);
    EXPECT_FALSE(o->activeSelf());
    // With a button it follows the button.
    Engine::GameObject* button = runtime().createObject("btn");
    line->Btn = button;
    // By mode alone this single view line would hide again, so if it is still active after a frame
    // the active button has decided.
    GameData::g_GameType = Packet::ROOM_3V3;
    o->setActive(true);
    frames(1);
    EXPECT_TRUE(o->activeSelf());
}

TEST_F(TutorialOverlays, HelpEntriesStackBelowTheFirst)
{
    struct Case {
        Packet::RoomType mode;
        // The number is an index into the array of list pointers below, which has to keep this
        // order.
        int list; // 0 single, 1 3V3, 2 adventure
    };
    const Case cases[] = {
        {Packet::ROOM_SINGLE, 0}, {Packet::ROOM_2V2, 0}, {Packet::ROOM_ADVENTURE, 2}, {Packet::ROOM_3V3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        GameData::g_GameType = c.mode;
        Engine::GameObject* o = runtime().createObject("help");
        // The object is inactive while the entries and lists are filled in. The work is done
        // within setActive(true), as no frame is stepped before the checks, so the lists must be
        // complete by then.
        o->setActive(false);
        auto* help = o->addComponent<HelpBuildingVisible>();
        std::vector<Engine::GameObject*> entries;
        for (int i = 0; i < 6; ++i) {
            entries.push_back(runtime().createObject("entry", &o->transform()));
            // The y values differ and z is not zero, so it shows that the layout sets both and
            // leaves x at 12.
            entries.back()->transform().setLocalPosition({12.0f, 300.0f + 7.0f * static_cast<float>(i), 5.0f});
            help->listAll.emplace_back(entries.back());
        }
        // The picks are deliberately out of creation order: stacking follows the order of the
        // list, so entries[3] comes above entries[1].
        help->listSingle = {entries[3], entries[1]};
        help->list3V3 = {entries[0], entries[2], entries[4]};
        help->listAdventure = {entries[5]};
        const HelpBuildingVisible::Entries* lists[] = {&help->listSingle, &help->list3V3, &help->listAdventure};
        o->setActive(true);
        const HelpBuildingVisible::Entries& pick = *lists[c.list];
        // Every entry is checked, so those in listAll that the mode does not pick must have been
        // switched off.
        for (Engine::GameObject* e : entries) {
            bool picked = false;
            for (const auto& p : pick)
                picked = picked || p.get() == e;
            EXPECT_EQ(e->activeSelf(), picked);
        }
        // The first pick goes to y 300 and each further one 80 lower, so the third entry of the
        // 3V3 list ends at 140.
        for (std::size_t i = 0; i < pick.size(); ++i)
            near(pick[i]->transform().localPosition(), {12.0f, 300.0f - 80.0f * static_cast<float>(i), 0.0f});
    }
}

} // namespace

namespace {

// The frame sprites come from the shipped "images/ui" bundle.
class FingerFrame : public ShellTest::ShellFixture {
protected:
    // The root path has to point at the shipped assets before the manifest is requested. The
    // manifest loads in a routine, so the set-up waits until it is there and the test can ask for
    // bundles at once.
    void SetUp() override
    {
        ShellFixture::SetUp();
        m_savedRoot = AssetbundleLoader::ROOT_PATH;
        AssetbundleLoader::ROOT_PATH = CLIENT_STREAMING_ASSETS_DIR;
        ABManager::getInstance()->startRoutine(ABManager::getInstance()->InitManifest());
        ASSERT_TRUE(stepUntil([] { return ABManager::getInstance()->mainManifest.has_value(); }));
    }
    void TearDown() override
    {
        AssetbundleLoader::ROOT_PATH = m_savedRoot;
        ShellFixture::TearDown();
    }
    // Frames of zero length let routines go on without moving the pulses, so scales are unchanged
    // by however long a load takes. After 60 s it gives up and returns false instead of hanging,
    // and the condition is asked once more at the end.
    bool stepUntil(const std::function<bool()>& done)
    {
        // The bundle reader answers from its own thread: frames are stepped until it has.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            frames(1, 0.0);
        }
        return done();
    }
    std::string m_savedRoot;
};

TEST_F(FingerFrame, ANewScaleReplacesThePulseAndTheSameScaleKeepsIt)
{
    Engine::GameObject* o = runtime().createObject("guide");
    auto* guide = o->addComponent<FingerUIAnimation>();
    Engine::GameObject* frame = runtime().createObject("frame", &o->transform());
    auto* rect = frame->addComponent<Engine::RectTransform>();
    auto* image = frame->addComponent<Engine::Image>();
    guide->Frame = &frame->transform();
    frames(1, 0.0);
    // Holding the first pulse here keeps it alive after the component drops it, so its state can
    // still be read and its address cannot be reused by the new one.
    const std::shared_ptr<Engine::Sequence> first = guide->m_sq;
    ASSERT_TRUE(first);

    guide->SetFrame("Button", 1.0f); // the scale it has
    ASSERT_TRUE(stepUntil([&] { return image->sprite() != nullptr; }));
    // The scale did not change, so the running pulse has to go on and not start over.
    EXPECT_EQ(guide->m_sq, first);
    EXPECT_TRUE(first->isActive());
    EXPECT_EQ(rect->sizeDelta().x, image->sprite()->rect.width); // native size without a size set

    guide->SetFrameSize(300.0f, 120.0f);
    // Clearing the sprite makes the wait below see the new arrival. Otherwise the old sprite would
    // end it at once.
    image->setSprite(nullptr);
    guide->SetFrame("Button", 2.3f);
    ASSERT_TRUE(stepUntil([&] { return image->sprite() != nullptr; }));
    // The old pulse must be stopped, or two loops would write the same scale.
    EXPECT_FALSE(first->isActive());
    ASSERT_TRUE(guide->m_sq);
    EXPECT_NE(guide->m_sq, first);
    EXPECT_EQ(guide->Scale, 2.3f);
    // A size set explicitly takes precedence over the native size of the sprite that arrives after
    // it.
    EXPECT_EQ(rect->sizeDelta(), (Engine::Vector2{300.0f, 120.0f}));
    // No time has passed since the change, so the frame stands at the foot of the new pulse, which
    // is the new scale itself.
    EXPECT_NEAR(frame->transform().localScale().x, 2.3f, 1e-5f);
    frames(1, 0.0);
    frames(40, 0.02); // 0.8 s: the new pulse's top
    // The pulse grows in proportion to the scale: 2.3 × 1.3 = 2.99, not 2.3 + 0.3.
    EXPECT_NEAR(frame->transform().localScale().x, 2.3f * 1.3f, 1e-3f);
}

} // namespace

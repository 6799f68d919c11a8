// The card-place flight: the parabola's worked values, the flying component,
// the launch of a place-card effect, the pool of place-card animations, the
// race lights and the placement line.

#include "battle/view/UnitController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/effects/LineRenderer.h"
#include "engine/testing/SteppedRuntime.h"
#include "scene/cards/CurveShot.h"
#include "scene/cards/ParabolaPath.h"
#include "scene/cards/PlaceAnimation.h"
#include "scene/cards/PlaceCardAnimationManager.h"
#include "scene/cards/PlaceCardAnimationRaceLight.h"
#include "scene/cards/PlaceCardLineView.h"
#include "scene/effect/AnimationPlay.h"
#include "scene/effect/ChangeMagicColor.h"
#include "scene/pool/PoolLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A colour switcher that records the sides it is given.
namespace CardFlightTest {

struct RecordingColor : HotFix_Common::ChangeMagicColor {
    // Keeps repeats and their order, so a test can tell a side painted once from the same side
    // painted twice.
    std::vector<HotFix_Common::ColorSide> sides;
    void SetColor(HotFix_Common::ColorSide side) override { sides.push_back(side); }
};

} // namespace CardFlightTest

namespace {

using Engine::Vector3;
using HotFix_Common::ColorSide;
using HotFix_Common::CurveShot;
using HotFix_Common::ParabolaPath;
using HotFix_Common::PlaceAnimation;
using HotFix_Common::PlaceCardAnimationManager;

// The expected values in the tables are written to four or five digits, so a tighter tolerance
// would fail on their rounding alone.
constexpr float kNear = 1e-4F;

void ExpectNear(const Vector3& got, const Vector3& want, float tolerance = kNear)
{
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// False for NaN as well as for either infinity, the two results a division by zero gravity or zero
// time would leave in a position.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// ---- ParabolaPath ------------------------------------------------------------

struct PathCase {
    const char* name;
    // Picks how gravityOrTime is read: as an acceleration handed to Init when false, as the flight
    // time in seconds handed to InitWithTime when true.
    bool withTime;
    Vector3 start, end;
    float height, gravityOrTime;
    // Expected seconds up to the apex, seconds down from it and their sum, then the gravity the
    // path reports. By time that gravity is worked out by the path rather than given.
    float up, down, total, gravity;
    Vector3 velocity;
    Vector3 top; // GetPosition(up)
};

TEST(ParabolaPathTest, WorkedValues)
{
    // By gravity, the apex lies height above the higher end. For the first row the start speed is
    // sqrt(2 * 9.8 * 6) = 10.8444, the climb 10.8444 / 9.8 = 1.1066 s, and the level speed 10 /
    // 2.2131 = 4.5185. By time, height 6 over a climb of 1 s gives start speed 6 and gravity -6,
    // so the apex is 6 * 1 - 6 * 1 / 2 = 3, half the height passed in.
    const PathCase cases[] = {
        {"by gravity, level ends",
         false,
         {0, 0, 0},
         {10, 0, 0},
         6,
         -9.8F,
         1.1066F,
         1.1066F,
         2.2131F,
         -9.8F,
         {4.5185F, 10.8444F, 0},
         {5, 6, 0}},
        {"by time, level ends", true, {0, 0, 0}, {10, 0, 0}, 6, 2, 1, 1, 2, -6, {5, 6, 0}, {5, 3, 0}},
        // Apex 4 at x 0.6667 of the way: up sqrt(8/9.8), down sqrt(2/9.8).
        {"by gravity, a higher end",
         false,
         {0, 0, 0},
         {6, 3, 0},
         1,
         -9.8F,
         0.90351F,
         0.45175F,
         1.35526F,
         -9.8F,
         {4.4272F, 8.8544F, 0},
         {4, 4, 0}},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        ParabolaPath path;
        if (c.withTime)
            path.InitWithTime(c.start, c.end, c.height, c.gravityOrTime);
        else
            path.Init(c.start, c.end, c.height, c.gravityOrTime);
        EXPECT_FALSE(path.straight());
        EXPECT_NEAR(path.upTime(), c.up, kNear);
        EXPECT_NEAR(path.downTime(), c.down, kNear);
        EXPECT_NEAR(path.totalTime(), c.total, kNear);
        EXPECT_NEAR(path.gravity(), c.gravity, kNear);
        ExpectNear(path.velocityStart(), c.velocity, 1e-3F);
        ExpectNear(path.top(), c.top, 1e-3F);
        // A newly set path stands at time 0 on its start. The ends are compared without a
        // tolerance, unlike the apex, because a flight has to finish on its target and not merely
        // close to it.
        EXPECT_EQ(path.time(), 0.0F);
        EXPECT_EQ(path.position(), c.start);
        EXPECT_EQ(path.GetPosition(0.0F), c.start);
        EXPECT_EQ(path.GetPosition(path.totalTime()), c.end);
    }
}

TEST(ParabolaPathTest, ClampedTimeSnapsToTheEnds)
{
    ParabolaPath path({0, 0, 0}, {10, 0, 0}, 6, -9.8F);
    path.isClampStartEnd = true;
    // Setting the time also moves position(). The flight lasts 2.2131 s, so 5 s is cut back to
    // that and lands on the end; the -1 below is raised to 0, which also takes finished() back to
    // false.
    path.setTime(5.0F);
    EXPECT_EQ(path.time(), path.totalTime());
    EXPECT_EQ(path.position(), (Vector3{10, 0, 0}));
    EXPECT_TRUE(path.finished());
    path.setTime(-1.0F);
    EXPECT_EQ(path.time(), 0.0F);
    EXPECT_EQ(path.position(), (Vector3{0, 0, 0}));
    EXPECT_FALSE(path.finished());

    // Clamping is off unless asked for, and the curve then runs on past its end: at 5 s, y is
    // 10.8444 * 5 - 4.9 * 25, about -68, well under the ground.
    ParabolaPath loose({0, 0, 0}, {10, 0, 0}, 6, -9.8F);
    loose.setTime(5.0F);
    EXPECT_EQ(loose.time(), 5.0F);
    EXPECT_LT(loose.position().y, -50.0F);
}

// Values that give no parabola: the text's formulas would give NaN or a
// flight of no time; the path flies straight from start to end instead.
struct StraightCase {
    const char* name;
    bool withTime;
    Vector3 start, end;
    float height, gravityOrTime;
    // Expected length of the straight flight: a usable flight time is kept, as with the 2 s rows,
    // and in the other rows, where no usable time was given, it is 1 s.
    float total;
};

TEST(ParabolaPathTest, ValuesWithoutAParabolaFlyStraight)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each row breaks one need of the parabola: a finite gravity that pulls down, a height that is
    // a number, a time above zero, or an apex above both ends. In "apex below the higher end" the
    // apex would be 8 - 1 = 7 under an end at 8, leaving a negative fall to take the root of.
    const StraightCase cases[] = {
        {"no gravity", false, {0, 0, 0}, {10, 0, 0}, 6, 0.0F, 1.0F},
        {"gravity upwards", false, {0, 0, 0}, {10, 0, 0}, 6, 9.8F, 1.0F},
        {"gravity not a number", false, {0, 0, 0}, {10, 0, 0}, 6, nan, 1.0F},
        {"gravity infinite", false, {0, 0, 0}, {10, 0, 0}, 6, -inf, 1.0F},
        {"apex below the higher end", false, {0, 0, 0}, {6, 8, 0}, -1, -9.8F, 1.0F},
        {"no height over level ends", false, {0, 2, 0}, {10, 2, 0}, 0, -9.8F, 1.0F},
        {"height not a number", false, {0, 0, 0}, {10, 0, 0}, nan, -9.8F, 1.0F},
        {"no time", true, {0, 0, 0}, {10, 0, 0}, 6, 0.0F, 1.0F},
        {"a negative time", true, {0, 0, 0}, {10, 0, 0}, 6, -2.0F, 1.0F},
        {"time not a number", true, {0, 0, 0}, {10, 0, 0}, 6, nan, 1.0F},
        {"apex at the start, by time", true, {0, 5, 0}, {10, 0, 0}, 0, 2.0F, 2.0F},
        {"apex below the end, by time", true, {0, 0, 0}, {10, 4, 0}, -6, 2.0F, 2.0F},
    };
    for (const StraightCase& c : cases) {
        SCOPED_TRACE(c.name);
        ParabolaPath path;
        if (c.withTime)
            path.InitWithTime(c.start, c.end, c.height, c.gravityOrTime);
        else
            path.Init(c.start, c.end, c.height, c.gravityOrTime);
        EXPECT_TRUE(path.straight());
        EXPECT_NEAR(path.totalTime(), c.total, kNear);
        EXPECT_EQ(path.GetPosition(0.0F), c.start);
        EXPECT_EQ(path.GetPosition(path.totalTime()), c.end);
        // Half the time gives the midpoint in height too, so the replacement flight runs at an
        // even speed and has no arc.
        ExpectNear(path.GetPosition(path.totalTime() / 2), (c.start + c.end) / 2.0F);
        // Walks the flight between its ends as well, since correct end points alone would not show
        // a NaN in the middle.
        for (float t = 0.0F; t <= path.totalTime(); t += 0.05F)
            EXPECT_TRUE(Finite(path.GetPosition(t))) << "at " << t;
    }
    // With start and end the same there is no distance to cover, so the fallback lasts 0 s instead
    // of 1 s and counts as finished before any time passes. Code that divides by totalTime() has
    // to allow for this.
    ParabolaPath none({1, 0, 1}, {1, 0, 1}, 0.0F, -9.8F);
    EXPECT_TRUE(none.straight());
    EXPECT_EQ(none.totalTime(), 0.0F);
    EXPECT_TRUE(none.finished());
}

// ---- The flight ----------------------------------------------------------------

// A place-card effect as the kit makes it: the root flies and carries the
// launch, a muzzle flash and a colour switcher below it.
Engine::GameObject* MakeEffect(Engine::Runtime& runtime, const std::string& name, Engine::Transform* parent = nullptr)
{
    Engine::GameObject* root = runtime.createObject(name, parent);
    root->addComponent<HotFix_Common::AnimationPlay>();
    root->addComponent<CurveShot>();
    Engine::GameObject* muzzle = runtime.createObject("Muzzle", &root->transform());
    // The offset and scale differ from the defaults so that tests can see a launch change them
    // when it detaches the muzzle.
    muzzle->transform().setLocalPosition({0, 0.5F, 0});
    muzzle->transform().setLocalScale({2, 2, 2});
    muzzle->addComponent<HotFix_Common::AnimationPlay>();
    Engine::GameObject* skin = runtime.createObject("Skin", &root->transform());
    skin->addComponent<CardFlightTest::RecordingColor>();
    // Added last, once the children exist, with the muzzle handed over by hand. Tests reach the
    // muzzle through this field because a launch moves it out from under the root.
    root->addComponent<PlaceAnimation>()->muzzle = muzzle;
    return root;
}

// Fixed steps (0.02 s) until the object stops flying, at most `limit`.
int StepsUntilLanded(Engine::SteppedRuntime& engine, const Engine::Handle<Engine::GameObject>& object, int limit)
{
    for (int i = 1; i <= limit; ++i) {
        engine.step(0.02);
        // The handle is tested first because the step may have destroyed the object, and the other
        // two checks would then read through a dead one. Inactive means parked by a pool; pending
        // destroy means landed without one.
        if (!object || !object->activeSelf() || object->isPendingDestroy())
            return i;
    }
    // Still flying after the limit. Callers compare the result with a positive number, so this
    // value fails their check instead of passing as a quick landing.
    return -1;
}

struct FlightCase {
    const char* name;
    Vector3 start, target;
    float height, gravity;
    // Whether the launch is expected to fall back to the straight flight, which also decides if an
    // error is logged and if the apex is checked.
    bool straight;
};

// Template arrivals wait until the test lets them come.
class DeferredLoader final : public HotFix_Common::PoolLoader {
public:
    explicit DeferredLoader(Engine::Runtime& runtime) : m_runtime(runtime) {}
    void Instantiate(const std::string& bundle, const std::string& name, Callback callback) override
    {
        // Recorded when asked, not on arrival, so tests can count requests that are still waiting.
        requests.push_back(bundle + "/" + name);
        m_waiting.emplace_back(name, std::move(callback));
    }
    // Answers at once with nothing, and leaves no trace in requests or in the waiting list.
    void CreateSkeleton(const std::string&, const std::string&, Callback callback) override { callback(nullptr); }
    // Every waiting template arrives (a name ending in "Missing" as none).
    void Arrive()
    {
        // The list is moved out before any callback runs, because a callback may ask for another
        // template and push into m_waiting while the loop walks it. Such a new request waits for
        // the next Arrive. The clear() puts the moved-from vector into a known empty state.
        auto waiting = std::move(m_waiting);
        m_waiting.clear();
        // The clone gets a name unlike the one asked for, so a test that finds the requested name
        // on it knows the pool did the renaming.
        for (auto& [name, callback] : waiting)
            callback(name.ends_with("Missing") ? nullptr : MakeEffect(m_runtime, "(clone)"));
    }
    std::vector<std::string> requests;

private:
    // Held by reference, so the runtime has to outlive the loader and any Arrive call.
    Engine::Runtime& m_runtime;
    std::vector<std::pair<std::string, Callback>> m_waiting;
};

TEST(CurveShotTest, LandsOnItsTargetWhenTheFlightTimeIsUp)
{
    const FlightCase cases[] = {
        {"level ground", {0, 0, 0}, {10, 0, 0}, 6, -9.8F, false},
        {"from the hand down to the ground", {0, 1.5F, 0}, {4, 0, 3}, 6, -9.8F, false},
        // The landing used to be a height test: a higher target counted as
        // landed at the first step.
        {"up to a higher target", {0, 0, 0}, {4, 3, 0}, 1, -9.8F, false},
        {"no gravity flies straight", {0, 0, 0}, {5, 0, 0}, 6, 0.0F, true},
        {"a negative height flies straight", {0, 0, 0}, {3, 4, 0}, -2, -9.8F, true},
    };
    // Every flight runs with and without a pool, since the two landings differ: with a pool the
    // effect is parked and stays alive, without one it is destroyed.
    for (const bool withPool : {true, false}) {
        for (const FlightCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (withPool ? ", parked" : ", destroyed"));
            Engine::SteppedRuntime engine;
            Engine::LogCapture capture;
            if (withPool) {
                auto* pool = engine.runtime.createObject("pool")->addComponent<PlaceCardAnimationManager>();
                // This loader is never told to let its templates arrive, so the pool's own
                // defaults stay out of the cached list and the landed effect is its single entry
                // below.
                pool->SetLoader(std::make_shared<DeferredLoader>(engine.runtime));
            }
            Engine::GameObject* effect = MakeEffect(engine.runtime, "NormalAnimation");
            effect->transform().setPosition(c.start);
            auto* shot = effect->getComponent<CurveShot>();
            // Set before the launch, because the path is already built from them when ShotOnTarget
            // returns.
            shot->height = c.height;
            shot->gravity = c.gravity;
            engine.step(0.02);
            shot->ShotOnTarget(c.target, ColorSide::Red);
            ASSERT_TRUE(shot->path().has_value());
            const ParabolaPath path = *shot->path();
            EXPECT_EQ(path.straight(), c.straight);
            // The fallback is reported once per launch and not on each step of the flight.
            EXPECT_EQ(capture.count(Engine::LogLevel::Error, "no parabola"), c.straight ? 1 : 0);
            // Whole steps needed to use up the flight time: 2.2131 s / 0.02 = 110.66 gives 111.
            // The small subtraction keeps a quotient a hair above a whole number, such as 1 s /
            // 0.02 landing just over 50, from being rounded up to one step more.
            const int expected = static_cast<int>(std::ceil(path.totalTime() / 0.02F - 1e-3F));
            const Engine::Handle<Engine::GameObject> handle(effect);
            float highest = c.start.y;
            int steps = 0;
            // The cap of 1000 steps, 20 s of flight, ends the loop if the effect never lands; the
            // step count check then fails instead of the test hanging.
            while (steps < 1000 && handle && handle->activeSelf()) {
                engine.step(0.02);
                ++steps;
                // Checked again after the step, which may have destroyed the effect and left the
                // raw pointer dangling.
                if (handle)
                    highest = std::max(highest, effect->transform().position().y);
            }
            EXPECT_NEAR(static_cast<float>(steps), static_cast<float>(expected), 1.0F);
            // Guards against a landing in the first few steps, which for a higher target would
            // mean that the height and not the time had decided it.
            EXPECT_GT(steps, 5);
            if (!c.straight) {
                // The apex is measured from the higher end: from the hand at 1.5 with height 6 it
                // is 7.5, and up to a target at 3 with height 1 it is 4. The tolerance covers an
                // apex that falls between two steps.
                EXPECT_NEAR(highest, std::max(c.start.y, c.target.y) + c.height, 0.05F);
            }
            if (withPool) {
                ASSERT_TRUE(handle.alive());
                // The last step must put the effect on the target itself, without a tolerance,
                // although the flight time is rarely a whole number of steps.
                EXPECT_EQ(effect->transform().position(), c.target);
                EXPECT_EQ(PlaceCardAnimationManager::getInstance()->CachedAnimations().size(), 1u);
            } else {
                EXPECT_FALSE(handle.alive());
            }
        }
    }
}

TEST(CurveShotTest, FacesAlongItsPath)
{
    Engine::SteppedRuntime engine;
    Engine::GameObject* effect = MakeEffect(engine.runtime, "NormalAnimation");
    auto* shot = effect->getComponent<CurveShot>();
    engine.step(0.02);
    shot->ShotOnTarget({0, 0, 10}, ColorSide::Blue);
    engine.step(0.02);
    const Vector3 forward = effect->transform().forward();
    // The target lies straight along z, so a nose pointing both forward and up shows that the
    // facing follows the direction of flight and not the line to the target.
    EXPECT_GT(forward.z, 0.2F);
    EXPECT_GT(forward.y, 0.5F); // rising at first
    // With Rotate off the flight goes on, but the facing keeps whatever it had at that moment.
    shot->Rotate = false;
    const Engine::Quaternion held = effect->transform().rotation();
    engine.steps(10, 0.02);
    EXPECT_EQ(effect->transform().rotation(), held);
}

TEST(PlaceAnimationTest, LaunchesLeavesTheMuzzleAndPaintsTheSide)
{
    Engine::SteppedRuntime engine;
    Engine::GameObject* hand = engine.runtime.createObject("Hand");
    Engine::GameObject* effect = MakeEffect(engine.runtime, "NormalAnimation", &hand->transform());
    // Under this scale the muzzle's offset of 0.5 puts it 0.25 above the effect, at y 2.25.
    // Finding it at y 2 after the launch shows that it was moved onto the effect and did not just
    // keep its place.
    effect->transform().setPosition({1, 2, 3});
    effect->transform().setLocalScale({0.5F, 0.5F, 0.5F});
    engine.step(0.02);
    auto* place = effect->getComponent<PlaceAnimation>();
    Engine::GameObject* muzzle = place->muzzle.get();
    place->Place({6, 0, 3}, ColorSide::Blue);

    EXPECT_EQ(effect->getComponent<CurveShot>()->targetPosition(), (Vector3{6, 0, 3}));
    EXPECT_TRUE(effect->getComponent<HotFix_Common::AnimationPlay>()->Played());
    EXPECT_TRUE(muzzle->getComponent<HotFix_Common::AnimationPlay>()->Played());
    // The muzzle goes to the effect's own parent, so the flash stays at the hand while the card
    // flies off. The effect therefore needs its final parent before Place is called.
    EXPECT_EQ(muzzle->parent(), hand);
    EXPECT_EQ(muzzle->transform().position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(muzzle->transform().localScale(), Vector3::one());
    auto* skin = effect->transform().find("Skin")->gameObject().getComponent<CardFlightTest::RecordingColor>();
    // Painted once, with the side passed to Place, on a switcher that sits in a child of the
    // effect.
    EXPECT_EQ(skin->sides, (std::vector<HotFix_Common::ColorSide>{ColorSide::Blue}));
    engine.steps(5, 0.02);
    // Checked again in mid-flight: a muzzle still attached to the effect would have travelled with
    // it by now.
    EXPECT_EQ(muzzle->transform().position(), (Vector3{1, 2, 3}));
}

// ---- The pool --------------------------------------------------------------------

struct PoolFixture : ::testing::Test {
    // Members are initialised in the order they are declared, and the loader and map below are
    // built from this engine, so it has to stay first.
    Engine::SteppedRuntime engine;
    std::shared_ptr<DeferredLoader> loader = std::make_shared<DeferredLoader>(engine.runtime);
    Engine::GameObject* map = engine.runtime.createObject("map");
    PlaceCardAnimationManager* pool = nullptr;

    void SetUp() override
    {
        Engine::GameObject* holder = engine.runtime.createObject("holder", &map->transform());
        pool = holder->addComponent<PlaceCardAnimationManager>();
        // The loader is in place before the first step, after which the tests find the pool's
        // default requests already recorded.
        pool->SetLoader(loader);
        engine.step(0.02);
    }
    std::vector<std::string> Parked() const
    {
        std::vector<std::string> names;
        // Active entries are marked in the name, so comparing with a list of plain names also
        // proves that the parked effects are switched off.
        for (const auto& h : pool->CachedAnimations())
            names.push_back(h->name() + (h->activeSelf() ? " active" : ""));
        return names;
    }
};

TEST_F(PoolFixture, MakesFiveDefaultsAndServesCallersWhileTheyLoad)
{
    EXPECT_EQ(PlaceCardAnimationManager::getInstance(), pool);
    // The object was created as "holder", so the pool renames the object it sits on.
    EXPECT_EQ(pool->gameObject().name(), "PlaceCardAnimationManager");
    EXPECT_EQ(loader->requests, std::vector<std::string>(5, "templates/battle/NormalAnimation"));
    std::vector<Engine::GameObject*> got;
    pool->GetAnimation("NormalAnimation", [&](Engine::GameObject& o) { got.push_back(&o); });
    // The five defaults are still loading and cannot serve the caller, so a sixth template is
    // requested for it. When all six arrive, one goes to the caller and five are parked.
    EXPECT_EQ(loader->requests.size(), 6u);
    loader->Arrive();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]->name(), "NormalAnimation");
    // An effect is handed over inactive and still under the pool; the caller has to move it, show
    // it and launch it.
    EXPECT_FALSE(got[0]->activeSelf());
    EXPECT_EQ(got[0]->parent(), &pool->gameObject());
    EXPECT_EQ(Parked(), std::vector<std::string>(5, "NormalAnimation"));
}

TEST_F(PoolFixture, ParkedFirstServedFirstThenNewOnes)
{
    loader->Arrive();
    const Engine::GameObject* first = pool->CachedAnimations()[0].get();
    std::vector<Engine::GameObject*> got;
    const auto take = [&](Engine::GameObject& o) { got.push_back(&o); };
    for (int i = 0; i < 5; ++i)
        pool->GetAnimation("NormalAnimation", take);
    // Parked effects are handed over inside the GetAnimation call itself, with no Arrive in
    // between, while the two requests further down find nothing parked and have to wait.
    EXPECT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0], first);
    EXPECT_TRUE(Parked().empty());
    pool->GetAnimation("NormalAnimation", take);
    pool->GetAnimation("HeroAnimation", take);
    EXPECT_EQ(got.size(), 5u);
    loader->Arrive();
    ASSERT_EQ(got.size(), 7u);
    EXPECT_EQ(got[6]->name(), "HeroAnimation");

    Engine::LogCapture capture;
    // A template that fails to load leaves its caller uncalled, so the count stays at 7. Two
    // failures of the same name give one error in the log.
    pool->GetAnimation("CardMissing", take);
    pool->GetAnimation("CardMissing", take);
    loader->Arrive();
    EXPECT_EQ(got.size(), 7u);
    EXPECT_EQ(capture.count(Engine::LogLevel::Error, "\"CardMissing\""), 1);
}

TEST_F(PoolFixture, ALandedFlightIsParkedWithItsMuzzleBack)
{
    loader->Arrive();
    Engine::GameObject* effect = nullptr;
    pool->GetAnimation("NormalAnimation", [&](Engine::GameObject& o) { effect = &o; });
    ASSERT_TRUE(effect);
    // Fetched before the launch, while it still hangs under the effect, to follow it out to the
    // map and back.
    Engine::GameObject* muzzle = effect->getComponent<PlaceAnimation>()->muzzle.get();
    // The hero view's part: at the hand, shown, launched.
    effect->transform().setParent(&map->transform());
    effect->transform().setPosition({0, 1.5F, 0});
    effect->setActive(true);
    effect->getComponent<PlaceAnimation>()->Place({2, 3, 0}, ColorSide::Red);
    EXPECT_EQ(muzzle->parent(), map);
    const int steps = StepsUntilLanded(engine, effect, 500);
    EXPECT_GT(steps, 10);
    EXPECT_EQ(effect->parent(), &pool->gameObject());
    // Parking undoes the launch by hanging the muzzle under the effect again, which makes the
    // effect ready to be launched once more.
    EXPECT_EQ(muzzle->parent(), effect);
    EXPECT_EQ(Parked().size(), 5u);
    // A landed effect joins the end of the list. Together with serving from the front, this gives
    // the one that has rested longest to the next caller.
    EXPECT_EQ(pool->CachedAnimations().back().get(), effect);
    // Parking twice lists it once.
    pool->CacheAnimation(*effect);
    EXPECT_EQ(Parked().size(), 5u);
}

TEST_F(PoolFixture, AnEffectWithItsOwnParkingIsNotListed)
{
    loader->Arrive();
    Engine::GameObject* shelf = engine.runtime.createObject("shelf");
    Engine::GameObject* effect = MakeEffect(engine.runtime, "HeroAnimation", &map->transform());
    // With its own Manager set, the effect is parked under that transform and switched off, and
    // the pool's list keeps just its five defaults.
    effect->getComponent<PlaceAnimation>()->Manager = &shelf->transform();
    pool->CacheAnimation(*effect);
    EXPECT_EQ(effect->parent(), shelf);
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_EQ(Parked().size(), 5u);
}

TEST_F(PoolFixture, ArrivalsAfterThePoolIsGoneAreDestroyed)
{
    pool->gameObject().destroy();
    // Gives the requested destruction a step to take effect, so that the five waiting callbacks
    // below arrive with no pool left to receive them.
    engine.step(0.02);
    EXPECT_EQ(PlaceCardAnimationManager::getInstance(), nullptr);
    loader->Arrive();
    engine.step(0.02);
    // Looks for both names, since a leftover clone could be lying around either before or after
    // the pool's renaming.
    EXPECT_EQ(engine.runtime.findObject("(clone)"), nullptr);
    EXPECT_EQ(engine.runtime.findObject("NormalAnimation"), nullptr);
}

// The hero view's side of a placement, through the unit view interface: a
// small double that takes the default animation from the pool at its hand.
class HandDouble final : public HotFix_Common::UnitController {
public:
    explicit HandDouble(Engine::Transform& hand) : m_hand(&hand) {}
    std::optional<Vector3> ViewPosition() const override { return m_hand->position(); }
    void UpdateRenderPosition(const HotFix_Common::BattleUnitObject&, HotFix_Common::RenderFraction) override {}
    void ShowDefaultCardPlaceAnimation(Vector3 target) override
    {
        PlaceCardAnimationManager::getInstance()->GetAnimation(
            PlaceCardAnimationManager::DefaultAnimationName, [this, target](Engine::GameObject& effect) {
                // Order matters: the parent decides where the muzzle is left behind and the
                // position is where the flight starts, so both are set before Place. The callback
                // holds this double by pointer, so the double must outlive any request still
                // waiting.
                effect.transform().setParent(m_hand->parent());
                effect.transform().setPosition(*ViewPosition());
                effect.setActive(true);
                effect.getComponent<PlaceAnimation>()->Place(target, ColorSide::Blue);
                // Raw pointers, one per launch. A reused effect appears again in later rounds, so
                // back() is the latest launch and not necessarily a new object.
                launched.push_back(&effect);
            });
    }
    std::vector<Engine::GameObject*> launched;

private:
    Engine::Transform* m_hand;
};

TEST_F(PoolFixture, PlacementsThroughTheUnitViewReuseTheParkedFlights)
{
    loader->Arrive();
    Engine::GameObject* hand = engine.runtime.createObject("hand", &map->transform());
    hand->transform().setPosition({0.3F, 1.5F, 0});
    HandDouble view(hand->transform());
    HotFix_Common::UnitController& controller = view;
    for (int round = 0; round < 3; ++round) {
        controller.ShowDefaultCardPlaceAnimation({3, 0, 2});
        controller.ShowDefaultCardPlaceAnimation({-2, 0, 4});
        // Two of the five are in flight. Both drop from 1.5 to 0 with the same settings, so they
        // land at about the same time; the five extra steps below cover any difference before the
        // count must be 5 again.
        EXPECT_EQ(Parked().size(), 3u);
        EXPECT_GT(StepsUntilLanded(engine, view.launched.back(), 500), 0);
        engine.steps(5, 0.02);
        EXPECT_EQ(Parked().size(), 5u);
    }
    // Six launches were served by the five templates loaded at the start, with no further request.
    EXPECT_EQ(loader->requests.size(), 5u);
}

// ---- Race lights -------------------------------------------------------------------

TEST(PlaceCardAnimationRaceLightTest, LightsTheRaceOfThePlacingPlayer)
{
    struct Case {
        const char* name;
        std::int32_t race;
        std::vector<bool> lit;
    };
    // Races count from 1, so race 2 lights index 1. Zero, negative numbers and races beyond the
    // list light nothing. The rows share one component, so "beyond" also shows that the light left
    // on by race 3 is switched off.
    const Case cases[] = {
        {"race 0", 0, {false, false, false}}, {"race 1", 1, {true, false, false}},
        {"race 2", 2, {false, true, false}},  {"race 3", 3, {false, false, true}},
        {"beyond", 4, {false, false, false}}, {"negative", -1, {false, false, false}},
    };
    Engine::SteppedRuntime engine;
    Engine::GameObject* root = engine.runtime.createObject("NormalAnimation");
    auto* lights = root->addComponent<HotFix_Common::PlaceCardAnimationRaceLight>();
    for (const char* name : {"human", "orc", "demon"})
        lights->Lights.emplace_back(engine.runtime.createObject(name, &root->transform()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lights->Show(c.race);
        std::vector<bool> lit;
        for (const auto& light : lights->Lights)
            lit.push_back(light->activeSelf());
        EXPECT_EQ(lit, c.lit);
    }
}

// ---- The placement line -------------------------------------------------------------

TEST(PlaceCardLineViewTest, SamplesTheParabolaAboveTheEndAndRedrawsOnlyWhenAnEndMoves)
{
    Engine::SteppedRuntime engine;
    Engine::GameObject* hero = engine.runtime.createObject("hero");
    hero->transform().setPosition({0, 1, 0});
    Engine::GameObject* lineObject = engine.runtime.createObject("PlaceCardLine");
    auto* line = lineObject->addComponent<Engine::LineRenderer>();
    auto* view = lineObject->addComponent<HotFix_Common::PlaceCardLineView>();
    view->SetStart(&hero->transform());
    view->SetEnd({4, 0, 0});
    engine.step();
    // Apex 3 under -9.8: up 0.639 s, down 0.782 s; samples at 0.1 .. 1.4 s.
    const ParabolaPath path({0, 1, 0}, {4, 0, 0}, 2, -9.8F);
    std::vector<Vector3> want{{0, 1, 0}};
    // Each time is multiplied out afresh instead of being added up, so rounding does not build up
    // over the samples.
    for (int i = 1; 0.1F * static_cast<float>(i) < path.totalTime(); ++i)
        want.push_back(path.GetPosition(0.1F * static_cast<float>(i)));
    want.push_back({4, 0, 0});
    // Start, 14 samples and end. The last sample is at 1.4 s, just short of the total of about
    // 1.421 s, and the end point is added separately so that the line closes on it.
    EXPECT_EQ(want.size(), 16u);
    EXPECT_EQ(line->positions(), want);
    EXPECT_EQ(view->RebuildCount(), 1);
    engine.steps(5);
    EXPECT_EQ(view->RebuildCount(), 1);
    view->SetEnd({2, 0, 1});
    engine.step();
    EXPECT_EQ(view->RebuildCount(), 2);
    EXPECT_EQ(line->positions().back(), (Vector3{2, 0, 1}));
    // The view is not told about this move, so it has to notice by itself that the start transform
    // has a new position.
    hero->transform().setPosition({0, 1, 1});
    engine.step();
    EXPECT_EQ(view->RebuildCount(), 3);
    EXPECT_EQ(line->positions().front(), (Vector3{0, 1, 1}));
    engine.steps(3);
    EXPECT_EQ(view->RebuildCount(), 3);
}

TEST(PlaceCardLineViewTest, AnEndAboveTheStartOrNoParabolaGivesAStraightLine)
{
    struct Case {
        const char* name;
        Vector3 end;
        float gravity;
    };
    // The first end gives a valid parabola as far as gravity goes, yet the view draws it straight
    // because it lies above the start. The second fails for want of gravity.
    const Case cases[] = {{"end above the start", {3, 2, 0}, -9.8F}, {"no gravity", {3, 0, 0}, 0.0F}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::SteppedRuntime engine;
        Engine::GameObject* hero = engine.runtime.createObject("hero");
        hero->transform().setPosition({0, 1, 0});
        Engine::GameObject* lineObject = engine.runtime.createObject("PlaceCardLine");
        auto* line = lineObject->addComponent<Engine::LineRenderer>();
        auto* view = lineObject->addComponent<HotFix_Common::PlaceCardLineView>();
        view->gravity = c.gravity;
        view->SetStart(&hero->transform());
        view->SetEnd(c.end);
        engine.step();
        // Stops the test here if the line is too short, since front() and back() on an empty list
        // are undefined.
        ASSERT_GE(line->positions().size(), 2u);
        EXPECT_EQ(line->positions().front(), (Vector3{0, 1, 0}));
        EXPECT_EQ(line->positions().back(), c.end);
        for (const Vector3& p : line->positions())
            EXPECT_TRUE(Finite(p));
    }
}

} // namespace

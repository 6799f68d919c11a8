// Floating numbers, picture tips and floating animations: pooling, the jump's
// scatter from the engine's random, one tip at a time, the treasure table.

#include "SceneFixtures.h"

#include "battle/core/GameData.h"
#include "battle/view/BattleViews.h"
#include "battle/view/UnitController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/testing/SteppedRuntime.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "lockstep/SRandom.h"
#include "scene/detail/ZOrderUtils.h"
#include "scene/pool/PoolLoader.h"
#include "scene/text/FloatAnimation.h"
#include "scene/text/FloatAnimationUtils.h"
#include "scene/text/FloatText.h"
#include "scene/text/FloatTextUtils.h"
#include "scene/text/SceneFloatViews.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Engine::Vector3;
using HotFix_Common::FloatAnimation;
using HotFix_Common::FloatAnimationUtils;
using HotFix_Common::FloatText;
using HotFix_Common::FloatTextUtils;

// A one-slot skeleton with the "open" animation (1 s) and the treasure skins.
std::shared_ptr<const Engine::SkeletonData> TreasureSkeleton()
{
    // The local static is parsed on the first call and then shared, so every skeleton the loader
    // makes points at the same immutable data. The two scale keys at 0 and 1 give "open" its
    // length of one second, which the step counts in the treasure tests rely on.
    static const auto data = Engine::SkeletonData::parse(
        R"({"bones": [{"name": "root"}],
            "slots": [{"name": "s", "bone": "root", "attachment": "a"}],
            "skins": {"default": {"s": {"a": {"width": 20, "height": 20}}},
                      "jiaose": {"s": {"a": {"width": 30, "height": 20}}},
                      "kapai": {"s": {"a": {"width": 20, "height": 30}}}},
            "animations": {"open": {"bones": {"root": {"scale": [[0, 1, 1], [1, 2, 2]]}}}}})",
        "treasure.skel");
    return data;
}

// Templates and skeletons made on request; arrivals wait until Arrive().
class MemoryLoader final : public HotFix_Common::PoolLoader {
public:
    explicit MemoryLoader(Engine::Runtime& runtime) : m_runtime(runtime) {}
    void Instantiate(const std::string& bundle, const std::string& name, Callback callback) override
    {
        // Both kinds of request go into this one list in call order, so a test can tell a reused
        // object from a newly loaded one by the list's size alone.
        requests.push_back(bundle + "/" + name);
        m_waiting.emplace_back(name, std::move(callback));
    }
    void CreateSkeleton(const std::string& bundle, const std::string& name, Callback callback) override
    {
        requests.push_back(bundle + "/" + name);
        // The prefix marks the entry as a skeleton for Make(), which cuts it off again. The
        // request recorded above keeps the plain name.
        m_waiting.emplace_back("skeleton " + name, std::move(callback));
    }
    void Arrive()
    {
        // The waiting list is moved out before any callback runs. A callback that asks for another
        // object then appends to the emptied member, not to the vector being walked, and that new
        // request waits for the next Arrive().
        auto waiting = std::move(m_waiting);
        m_waiting.clear();
        for (auto& [name, callback] : waiting)
            callback(Make(name));
    }
    std::vector<std::string> requests;

private:
    Engine::GameObject* Make(const std::string& name)
    {
        // "skeleton " is nine characters long, so substr(9) leaves the requested name: "skeleton
        // get_box" becomes an object called "get_box".
        if (name.starts_with("skeleton ")) {
            Engine::GameObject* o = m_runtime.createObject(name.substr(9));
            o->addComponent<Engine::SkeletonAnimation>()->setSkeletonData(TreasureSkeleton());
            return o;
        }
        Engine::GameObject* o = m_runtime.createObject(name);
        auto* body = o->addComponent<Engine::Rigidbody>();
        // The body starts kinematic, so physics does not move the object before the code under
        // test throws it. The number test later expects false during the jump and true again once
        // parked.
        body->isKinematic = true;
        // The plain "FloatText" template comes without the component, while the number templates
        // such as "FloatText1" carry it already.
        if (name != "FloatText")
            o->addComponent<FloatText>();
        // The label has to sit at the path "Canvas/Text" below the root, because the tests look it
        // up by that path.
        Engine::GameObject* canvas = m_runtime.createObject("Canvas", &o->transform());
        m_runtime.createObject("Text", &canvas->transform())->addComponent<Engine::Text>();
        return o;
    }
    Engine::Runtime& m_runtime;
    std::vector<std::pair<std::string, Callback>> m_waiting;
};

// The float utilities keep their pools and loaders in static state, so the fixture has to leave
// nothing behind for the next test. previousMap is read while the members are initialised, before
// SetUp() replaces the global map. The engine is declared first and so destroyed last, after the
// loader that holds a reference to its runtime.
struct FloatFixture : ::testing::Test {
    Engine::SteppedRuntime engine;
    std::shared_ptr<MemoryLoader> loader = std::make_shared<MemoryLoader>(engine.runtime);
    std::shared_ptr<SceneTest::FlowMap> map = std::make_shared<SceneTest::FlowMap>();
    std::shared_ptr<HotFix_Common::IMapObject> previousMap = HotFix_Common::GameData::g_map;
    std::vector<std::string> pictures;
    std::vector<std::function<void(std::shared_ptr<Engine::Sprite>)>> pictureArrivals;

    void SetUp() override
    {
        map->sceneObject = engine.runtime.createObject("map");
        HotFix_Common::GameData::g_map = map;
        // Clearing comes before the loaders are set, so each test starts with empty pools and
        // cannot be handed an object that belongs to another runtime.
        FloatTextUtils::Clear();
        FloatAnimationUtils::Clear();
        // The picture loader only records the name and keeps the callback, which lets a test look
        // at a tip before its picture is there. The lambda captures this, so TearDown() must
        // replace it before the fixture dies.
        FloatTextUtils::SetLoaders(loader, [this](const std::string& picture, auto arrived) {
            pictures.push_back(picture);
            pictureArrivals.push_back(std::move(arrived));
        });
        FloatAnimationUtils::SetLoader(loader);
        engine.step(0.02);
    }
    void TearDown() override
    {
        // The pools are emptied while the engine still exists, since the members are destroyed
        // after TearDown() returns. Dropping the loaders afterwards releases the static references
        // to this fixture.
        FloatTextUtils::Clear();
        FloatAnimationUtils::Clear();
        FloatTextUtils::SetLoaders(nullptr, nullptr);
        FloatAnimationUtils::SetLoader(nullptr);
        HotFix_Common::GameData::g_map = previousMap;
    }
    void PicturesArrive()
    {
        // The same move-then-clear order as in MemoryLoader::Arrive(): a picture requested from
        // inside a callback waits for the next call and does not disturb this loop.
        auto arrivals = std::move(pictureArrivals);
        pictureArrivals.clear();
        for (auto& arrived : arrivals) {
            auto sprite = std::make_shared<Engine::Sprite>();
            // The width of 300 is what the tip test later expects in the tip's sizeDelta.
            sprite->rect = {0, 0, 300, 80};
            arrived(sprite);
        }
    }
    const std::vector<Engine::Handle<FloatText>>& Numbers(const std::string& name)
    {
        // at() throws for a name that has no list, so a test using this needs an earlier Show() of
        // that name. An empty list and a missing one are therefore different results.
        return FloatTextUtils::CachedFloatTexts().at(name);
    }
};

TEST_F(FloatFixture, TheJumpScattersFromTheEngineRandomAndLeavesTheBattleStreamAlone)
{
    // The battle seed is global, so it is saved here and put back in the last line. The checks in
    // between are EXPECTs, which do not return early, so the restoring line is reached even when
    // one fails.
    const std::uint64_t saved = LockStep::SRandom::randSeed;
    LockStep::SRandom::seed(12345);
    (void)LockStep::SRandom::Range(0, 10);
    const std::uint64_t battleState = LockStep::SRandom::randSeed;
    // The bounds start inverted, low far above and high far below the possible forces, so the
    // first sample replaces both.
    Vector3 low{1e9F, 1e9F, 1e9F}, high{-1e9F, -1e9F, -1e9F};
    for (int i = 0; i < 2000; ++i) {
        const Vector3 f = FloatText::RandomForce();
        low = {std::min(low.x, f.x), std::min(low.y, f.y), std::min(low.z, f.z)};
        high = {std::max(high.x, f.x), std::max(high.y, f.y), std::max(high.z, f.z)};
    }
    // 200 x [-0.3, 0.3], 200 x [1, 1.1], 200 x [-0.1, 0.4]; the spread is used.
    const struct {
        const char* axis;
        float lo, hi, gotLo, gotHi;
    } axes[] = {{"x", -60, 60, low.x, high.x}, {"y", 200, 220, low.y, high.y}, {"z", -20, 80, low.z, high.z}};
    for (const auto& a : axes) {
        SCOPED_TRACE(a.axis);
        EXPECT_GE(a.gotLo, a.lo);
        EXPECT_LE(a.gotHi, a.hi);
        // The extremes must also come within 5% of each end, which a constant or a narrowed range
        // would fail. For x the spread is 120, so the lowest sample must be under -54 and the
        // highest over 54; for y the limits are 201 and 219.
        EXPECT_LT(a.gotLo, a.lo + (a.hi - a.lo) * 0.05F);
        EXPECT_GT(a.gotHi, a.hi - (a.hi - a.lo) * 0.05F);
    }
    // The drawing code is now run for a full second of frames, not just RandomForce() alone, and
    // the battle seed must still equal the value noted before the first sample.
    FloatTextUtils::Show("FloatText1", 12, {1, 0.5F, 2});
    loader->Arrive();
    FloatTextUtils::ShowImageTips("bt_tips_1");
    engine.steps(50, 0.02);
    EXPECT_EQ(LockStep::SRandom::randSeed, battleState);
    LockStep::SRandom::randSeed = saved;
}

TEST_F(FloatFixture, NumbersJumpGrowParkAndAreReusedInCreationOrder)
{
    FloatTextUtils::Show("FloatText1", 25, {1, 0.5F, 2});
    // No number has arrived yet, so there is no free one to take and the second call has to send
    // its own request for the same prefab.
    FloatTextUtils::Show("FloatText1", -7, {3, 0.5F, 2});
    FloatTextUtils::Show("FloatTextDamage", 0, {0, 0, 0});
    EXPECT_EQ(loader->requests,
              (std::vector<std::string>{"prefab/battle/FloatText1", "prefab/battle/FloatText1",
                                        "prefab/battle/FloatTextDamage"}));
    loader->Arrive();
    // This is an ASSERT because the next two lines index into the list and would read past its end
    // if an arrival were missing.
    ASSERT_EQ(Numbers("FloatText1").size(), 2u);
    FloatText* first = Numbers("FloatText1")[0].get();
    FloatText* second = Numbers("FloatText1")[1].get();
    EXPECT_EQ(first->gameObject().parent(), map->sceneObject);
    EXPECT_FALSE(first->Free());
    EXPECT_EQ(first->transform().find("Canvas/Text")->gameObject().getComponent<Engine::Text>()->text(), "25");
    EXPECT_EQ(second->transform().find("Canvas/Text")->gameObject().getComponent<Engine::Text>()->text(), "-7");
    // Position and the starting scale of one half are checked before any frame has run, so they
    // must be set on arrival and not by the first update.
    EXPECT_EQ(first->transform().position(), (Vector3{1, 0.5F, 2}));
    EXPECT_EQ(first->transform().localScale(), (Vector3{0.5F, 0.5F, 0.5F}));
    engine.steps(10, 0.02);
    // It jumps up and grows.
    EXPECT_GT(first->transform().position().y, 1.0F);
    EXPECT_GT(first->transform().localScale().x, 0.5F);
    EXPECT_FALSE(first->getComponent<Engine::Rigidbody>()->isKinematic);
    // Together with the ten steps above this makes 45 x 0.02 = 0.9 s, by which time the jump is
    // over and both numbers are parked.
    engine.steps(35, 0.02);
    EXPECT_TRUE(first->Free());
    EXPECT_TRUE(second->Free());
    EXPECT_EQ(first->transform().position(), FloatText::kRestPosition);
    EXPECT_TRUE(first->getComponent<Engine::Rigidbody>()->isKinematic);
    // A parked number stays active; it is taken out of sight by its rest position, and its
    // kinematic body keeps it there.
    EXPECT_TRUE(first->gameObject().activeSelf());
    // With both numbers free, the one created first is taken, and the next call gets the second.
    // The request count stays at three because neither call loads anything.
    FloatTextUtils::Show("FloatText1", 3, {0, 0, 0});
    EXPECT_FALSE(first->Free());
    EXPECT_TRUE(second->Free());
    FloatTextUtils::Show("FloatText1", 4, {0, 0, 0});
    EXPECT_FALSE(second->Free());
    EXPECT_EQ(loader->requests.size(), 3u);
}

TEST_F(FloatFixture, ANumberArrivingAfterItsMapIsGoneIsDestroyed)
{
    FloatTextUtils::Show("FloatText1", 5, {0, 0, 0});
    // This empties just the global pointer; the fixture's own map pointer still keeps the map
    // object alive. What counts for the late arrival is therefore the global, not whether the map
    // still exists.
    HotFix_Common::GameData::g_map.reset();
    loader->Arrive();
    engine.step(0.02);
    // The list for this name must exist but hold nothing, so the late number was not pooled. The
    // step before it gives the destruction a frame to take effect.
    EXPECT_TRUE(Numbers("FloatText1").empty());
    EXPECT_EQ(engine.runtime.findObject("FloatText1"), nullptr);
}

TEST_F(FloatFixture, AFloatingTextGoesOnceGrown)
{
    FloatTextUtils::ShowText("hello", {1, 1, 1}, {0.2F, 0.8F, 0.2F, 1.0F});
    loader->Arrive();
    Engine::GameObject* text = engine.runtime.findObject("FloatText");
    ASSERT_NE(text, nullptr);
    // The handle can still be asked after the object is destroyed, which the raw pointers text and
    // label do not allow; they must not be used after the last steps.
    const Engine::Handle<Engine::GameObject> handle(text);
    auto* label = text->transform().find("Canvas/Text")->gameObject().getComponent<Engine::Text>();
    EXPECT_EQ(label->text(), "hello");
    EXPECT_FLOAT_EQ(label->color().g, 0.8F);
    // The text is still there after 20 steps, 0.4 s, and gone after 30, 0.6 s. Unlike the numbers
    // it is destroyed and not parked for reuse.
    engine.steps(20, 0.02);
    EXPECT_TRUE(handle.alive());
    engine.steps(10, 0.02);
    EXPECT_FALSE(handle.alive());
}

// Adds the root "Canvas" that picture tips are attached to; the plain fixture leaves it out, which
// the test without a canvas depends on.
struct TipFixture : FloatFixture {
    Engine::GameObject* canvas = nullptr;
    void SetUp() override
    {
        FloatFixture::SetUp();
        canvas = engine.runtime.createObject("Canvas");
    }
    Engine::GameObject* Tip(const std::string& name)
    {
        return canvas->transform().find("Tips_" + name) ? &canvas->transform().find("Tips_" + name)->gameObject()
                                                        : nullptr;
    }
};

TEST_F(TipFixture, OneTipAtATimeAtAQuarterOfTheScreen)
{
    // The quarter is rounded down to a whole number: a height of 1082 would give 270.5 and so 270.
    const float quarter = std::floor(static_cast<float>(engine.runtime.screen().height()) / 4.0F);
    FloatTextUtils::ShowImageTips("bt_tips_1");
    // The flag goes up with the call itself, before the picture is there, so a slow load already
    // blocks other tips.
    EXPECT_TRUE(FloatTextUtils::TipsFlying());
    EXPECT_EQ(pictures, (std::vector<std::string>{"bt_tips_1.png"}));
    PicturesArrive();
    Engine::GameObject* tip = Tip("bt_tips_1");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->transform().localScale(), (Vector3{0.75F, 0.75F, 0.75F}));
    EXPECT_EQ(tip->getComponent<Engine::RectTransform>()->anchoredPosition().y, quarter);
    EXPECT_EQ(tip->getComponent<Engine::RectTransform>()->sizeDelta().x, 300.0F);
    engine.steps(25, 0.02); // 0.5 s: fully shown
    EXPECT_NEAR(tip->getComponent<Engine::Image>()->color().a, 1.0F, 0.05F);
    // A tip asked for while another flies is dropped, not queued. The same request is repeated at
    // 1.5 s, and the object for it must still be missing.
    FloatTextUtils::ShowImageTips("bt_tips_2");
    engine.steps(50, 0.02);
    EXPECT_GT(tip->getComponent<Engine::RectTransform>()->anchoredPosition().y, quarter + 19.0F);
    FloatTextUtils::ShowImageTips("bt_tips_2");
    EXPECT_EQ(Tip("bt_tips_2"), nullptr);
    // The total is now 105 steps, 2.1 s, and the first tip is over. Its object is deactivated but
    // kept, so the pointer stays usable for the checks further down.
    engine.steps(30, 0.02);
    EXPECT_FALSE(FloatTextUtils::TipsFlying());
    EXPECT_FALSE(tip->activeSelf());
    FloatTextUtils::ShowImageTips("bt_tips_2");
    // The tip object exists as soon as it is shown, before PicturesArrive() has delivered its
    // sprite.
    EXPECT_NE(Tip("bt_tips_2"), nullptr);
    PicturesArrive();
    engine.steps(110, 0.02);
    // Shown again: the same object, back at a quarter of the screen.
    FloatTextUtils::ShowImageTips("bt_tips_1");
    EXPECT_EQ(Tip("bt_tips_1"), tip);
    EXPECT_TRUE(tip->activeSelf());
    EXPECT_EQ(tip->getComponent<Engine::RectTransform>()->anchoredPosition().y, quarter);
    // Three tips were shown but two pictures were asked for: the repeated tip kept the one it had.
    EXPECT_EQ(pictures.size(), 2u);
}

TEST_F(TipFixture, ATipWhosePictureFailsIsNotKeptAndTheNextBattleShowsTips)
{
    FloatTextUtils::ShowImageTips("bt_tips_3");
    // The callbacks are run by hand here because PicturesArrive() would give each of them a real
    // sprite.
    for (auto& arrived : pictureArrivals)
        arrived(nullptr);
    pictureArrivals.clear();
    EXPECT_TRUE(FloatTextUtils::Tips().empty());
    // A failed picture does not shorten the wait: at 99 steps, 1.98 s, the flag is still up, and
    // ten steps later it is down.
    engine.steps(99, 0.02);
    EXPECT_TRUE(FloatTextUtils::TipsFlying());
    engine.steps(10, 0.02);
    EXPECT_FALSE(FloatTextUtils::TipsFlying());
    FloatTextUtils::ShowImageTips("bt_tips_3");
    // The second request shows that the failed tip was forgotten, so showing it again tries the
    // picture anew.
    EXPECT_EQ(pictures.size(), 2u);
    // The battle ends while the tip flies: the flag must not outlive it.
    HotFix_Common::SceneFloatViews views;
    HotFix_Common::BattleSceneViews& seam = views;
    seam.ClearFloatTexts();
    EXPECT_FALSE(FloatTextUtils::TipsFlying());
    seam.ShowImageTips("bt_surrender_1");
    EXPECT_NE(Tip("bt_surrender_1"), nullptr);
    // The flying tip's object is destroyed from outside, without ClearFloatTexts(). The flag must
    // come down all the same, or no later tip could be shown.
    Tip("bt_surrender_1")->destroy();
    engine.step(0.02);
    EXPECT_FALSE(FloatTextUtils::TipsFlying());
}

TEST_F(FloatFixture, NoCanvasNoTip)
{
    Engine::LogCapture capture;
    FloatTextUtils::ShowImageTips("bt_tips_4");
    FloatTextUtils::ShowImageTips("bt_tips_2");
    EXPECT_FALSE(FloatTextUtils::TipsFlying());
    // Two failed calls leave a single error in the log, and neither leaves the flag raised.
    EXPECT_EQ(capture.count(Engine::LogLevel::Error, "no \"Canvas\""), 1);
}

// The hero view's side of a treasure opening, through the unit view interface.
class HeroDouble final : public HotFix_Common::UnitController {
public:
    explicit HeroDouble(Engine::Transform& view) : m_view(&view) {}
    std::optional<Vector3> ViewPosition() const override { return m_view->position(); }
    void UpdateRenderPosition(const HotFix_Common::BattleUnitObject&, HotFix_Common::RenderFraction) override {}
    void ShowFloatAnimation(std::string_view animation, std::string_view skin) override
    {
        FloatAnimationUtils::Show(std::string(animation), std::string(skin), m_view);
    }

private:
    Engine::Transform* m_view;
};

TEST_F(FloatFixture, TreasureAnimationsFollowTheHeroAndAreReused)
{
    const struct {
        const char* animation;
        const char* skin;
    } table[] = {{"get_box", "jiaose"}, {"get_box", "kapai"}, {"get_energy", ""},
                 {"get_potion", ""},    {"get_purify", ""},   {"get_stealth", ""}};
    Engine::GameObject* hero = engine.runtime.createObject("hero");
    hero->transform().setPosition({2, 0, 1.5F});
    HeroDouble view(hero->transform());
    HotFix_Common::UnitController& seam = view;
    for (const auto& row : table) {
        SCOPED_TRACE(std::string(row.animation) + "/" + row.skin);
        seam.ShowFloatAnimation(row.animation, row.skin);
        // On the second "get_box" row nothing is waiting, because the parked object was taken at
        // once, so this call does nothing there.
        loader->Arrive();
        const auto& list = FloatAnimationUtils::CachedFloatAnimations().at(row.animation);
        ASSERT_FALSE(list.empty());
        FloatAnimation* floating = list.front().get();
        EXPECT_EQ(floating->gameObject().name(), std::string("Float_") + row.animation);
        EXPECT_FALSE(floating->Free());
        Engine::SkeletonAnimation* skeleton = floating->skeletonAnimation();
        ASSERT_NE(skeleton, nullptr);
        EXPECT_EQ(skeleton->gameObject().layer(), 15);
        EXPECT_EQ(skeleton->state()->current(0)->animation->name, "open");
        if (*row.skin) {
            EXPECT_EQ(skeleton->skeleton()->skin()->name, row.skin);
        }
        engine.step(0.02);
        // The animation hangs two units above the hero: the hero's y is 0 and the result is 2,
        // while x and z are copied. The sorting order follows from the same z.
        EXPECT_EQ(floating->transform().position(), (Vector3{2, 2, 1.5F}));
        EXPECT_EQ(skeleton->sortingOrder(), HotFix_Common::ZOrderUtils::GetOrder(1.5F));
        hero->transform().setPosition({3, 0, 1});
        engine.step(0.02);
        EXPECT_EQ(floating->transform().position(), (Vector3{3, 2, 1}));
        // With the two single steps above this makes 62 x 0.02 = 1.24 s, past the one-second
        // "open", so the object has to be parked again.
        engine.steps(60, 0.02);
        EXPECT_TRUE(floating->Free());
        EXPECT_EQ(floating->transform().position(), FloatText::kRestPosition);
        // The hero goes back to its start because the next row expects the first position again.
        hero->transform().setPosition({2, 0, 1.5F});
    }
    // get_box twice: one object, reused.
    EXPECT_EQ(FloatAnimationUtils::CachedFloatAnimations().at("get_box").size(), 1u);
    // Six rows need five loads, since the two "get_box" rows share one object and differ in skin.
    EXPECT_EQ(loader->requests.size(), 5u);
}

TEST_F(FloatFixture, AnAnimationWhoseHeroIsGoneStaysUntilItCompletes)
{
    Engine::GameObject* hero = engine.runtime.createObject("hero");
    hero->transform().setPosition({1, 0, 1});
    FloatAnimationUtils::Show("get_energy", &hero->transform());
    loader->Arrive();
    FloatAnimation* floating = FloatAnimationUtils::CachedFloatAnimations().at("get_energy").front().get();
    engine.step(0.02);
    hero->destroy();
    engine.steps(10, 0.02);
    // With the hero destroyed, the animation stays at the last place it followed to, two units
    // above (1, 0, 1). It still becomes free by its own end, after 61 steps or 1.22 s.
    EXPECT_EQ(floating->transform().position(), (Vector3{1, 2, 1}));
    EXPECT_FALSE(floating->Free());
    engine.steps(50, 0.02);
    EXPECT_TRUE(floating->Free());
}

} // namespace

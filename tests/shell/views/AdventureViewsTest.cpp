#include "ShellTestSupport.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/Text.h"
#include "services/assets/ABManager.h"
#include "services/assets/AssetbundleLoader.h"
#include "services/media/SkeletonAnimUtils.h"
#include "shell/views/AdventureTowerView.h"
#include "shell/views/RaceView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace {

// The shipped footman skeleton ("Res/Ani/footman") stands in for the tower
// where a test needs other animations than the tower's: a graphic placed on
// the object before the view is the tower's.
class AdventureViews : public ShellTest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        m_savedRoot = AssetbundleLoader::ROOT_PATH;
        AssetbundleLoader::ROOT_PATH = CLIENT_STREAMING_ASSETS_DIR;
        ABManager::getInstance()->startRoutine(ABManager::getInstance()->InitManifest());
        ASSERT_TRUE(stepUntil([] { return ABManager::getInstance()->mainManifest.has_value(); }));
    }
    // Errors of the views: the loading manager's own start-up line, which
    // the manifest's arrival sets off, is not one.
    int errors() const
    {
        return log.count(Engine::LogLevel::Error) - log.count(Engine::LogLevel::Error, "ServerLinkCanvas");
    }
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
    void TearDown() override
    {
        AssetbundleLoader::ROOT_PATH = m_savedRoot;
        ShellFixture::TearDown();
    }
    AdventureTowerView* tower()
    {
        Engine::GameObject* object = runtime().createObject("tower");
        EXPECT_NE(SkeletonAnimUtils::AddToUI(object, "Ani/", "footman"), nullptr);
        auto* view = object->addComponent<AdventureTowerView>();
        Engine::GameObject* label = runtime().createObject("lblName", &object->transform());
        view->lblName = label->addComponent<Engine::MeshText>();
        return view;
    }
    static std::string playing(const AdventureTowerView& view)
    {
        const Engine::TrackEntry* entry = view.skeletonGraphic->state()->current(0);
        return entry ? entry->animation->name : std::string("<none>");
    }

    std::string m_savedRoot;
};

TEST_F(AdventureViews, ATowerAppliesNameAndAnimationTogether)
{
    AdventureTowerView* view = tower();
    ASSERT_TRUE(view->skeletonGraphic);
    Engine::SkeletonGraphic& graphic = *view->skeletonGraphic;
    EXPECT_EQ(playing(*view), "<none>"); // the stand-in has no animation "0"

    view->setName("3");
    frames(2);
    EXPECT_TRUE(view->m_bDirty);
    EXPECT_EQ(view->lblName->text(), "");
    EXPECT_EQ(graphic.transform().localScale().x, 1.0f);

    view->Skin = "blue";
    view->setAnimation("idle");
    frames(1);
    EXPECT_FALSE(view->m_bDirty);
    EXPECT_EQ(view->lblName->text(), "第3关");
    EXPECT_EQ(playing(*view), "idle");
    EXPECT_EQ(graphic.transform().localScale(), (Engine::Vector3{2.0f, 2.0f, 2.0f}));

    // An empty animation keeps the flag set and changes nothing.
    view->setAnimation("");
    view->setName("4");
    frames(1);
    EXPECT_TRUE(view->m_bDirty);
    EXPECT_EQ(view->lblName->text(), "第3关");
}

TEST_F(AdventureViews, HeadAndRewardCardOnlyHideWhenShowIsClear)
{
    AdventureTowerView* view = tower();
    Engine::Transform& root = view->skeletonGraphic->transform();
    Engine::GameObject* head = runtime().createObject("imgHead", &root);
    head->addComponent<Engine::Image>();
    runtime().createObject("imgFrame", &head->transform())->addComponent<Engine::Image>();
    Engine::GameObject* card = runtime().createObject("imgRewardCard", &root);
    Engine::GameObject* panel =
        runtime().createObject("cardPnl", &runtime().createObject("imgCard", &card->transform())->transform());
    Engine::GameObject* picture =
        runtime().createObject("imgHead", &runtime().createObject("Mask", &panel->transform())->transform());
    auto* image = picture->addComponent<Engine::Image>();
    auto* name = runtime().createObject("lblName", &panel->transform())->addComponent<Engine::Text>();

    view->showHead(false, 1001, 2);
    view->ShowRewardCard(false, 1001, "弓箭手");
    frames(30);
    EXPECT_FALSE(head->activeSelf());
    EXPECT_FALSE(card->activeSelf());
    EXPECT_EQ(name->text(), "");
    EXPECT_EQ(errors(), 0); // nothing was asked for

    view->ShowRewardCard(true, 1001, "弓箭手");
    EXPECT_TRUE(card->activeSelf());
    EXPECT_EQ(name->text(), "弓箭手");
    EXPECT_NE(image->sprite(), nullptr); // the kit's card picture
    view->showHead(true, 1001, 2);
    EXPECT_TRUE(head->activeSelf());
}

// The shipped tower ("spine/Magic_tower") comes in red, playing its first
// state; each stage state is an animation of it, in every side's skin.
TEST_F(AdventureViews, TheShippedTowerStartsRedOnItsFirstStateAndHasEveryState)
{
    Engine::GameObject* object = runtime().createObject("tower");
    auto* view = object->addComponent<AdventureTowerView>();
    ASSERT_TRUE(view->skeletonGraphic);
    Engine::SkeletonGraphic& graphic = *view->skeletonGraphic;
    EXPECT_EQ(&graphic.gameObject(), object);
    ASSERT_NE(graphic.skeleton(), nullptr);
    ASSERT_NE(graphic.skeleton()->skin(), nullptr);
    EXPECT_EQ(graphic.skeleton()->skin()->name, "red");
    EXPECT_EQ(playing(*view), "0");
    EXPECT_NE(graphic.player().atlasTexture(), nullptr);
    for (const char* state : {"0", "1", "2"})
        EXPECT_TRUE(graphic.hasAnimation(state)) << state;
    for (const char* skin : {"red", "blue", "purple"})
        EXPECT_TRUE(graphic.skeleton()->setSkin(skin)) << skin;

    view->lblName = runtime().createObject("lblName", &object->transform())->addComponent<Engine::MeshText>();
    view->setName("7");
    view->setAnimation("2");
    view->showHead(true, 11, 2);
    view->ShowRewardCard(true, 1001, "x"); // no such children: nothing to show
    frames(1);
    EXPECT_EQ(view->lblName->text(), "第7关");
    EXPECT_EQ(playing(*view), "2");
    EXPECT_FALSE(view->m_bDirty);
    EXPECT_EQ(errors(), 0);
}

// A tower's head and reward card as a screen builds them inside the
// graphic: the head picture and its frame arrive from "images/head", the
// card picture from "image/card/<id>.png" at once.
TEST_F(AdventureViews, TheHeadAndRewardCardLoadTheirShippedPictures)
{
    Engine::GameObject* object = runtime().createObject("tower");
    auto* view = object->addComponent<AdventureTowerView>();
    ASSERT_TRUE(view->skeletonGraphic);
    Engine::Transform& root = view->skeletonGraphic->transform();
    Engine::GameObject* head = runtime().createObject("imgHead", &root);
    auto* face = head->addComponent<Engine::Image>();
    auto* frame = runtime().createObject("imgFrame", &head->transform())->addComponent<Engine::Image>();
    Engine::GameObject* card = runtime().createObject("imgRewardCard", &root);
    Engine::GameObject* panel =
        runtime().createObject("cardPnl", &runtime().createObject("imgCard", &card->transform())->transform());
    auto* picture = runtime()
                        .createObject("imgHead", &runtime().createObject("Mask", &panel->transform())->transform())
                        ->addComponent<Engine::Image>();
    auto* name = runtime().createObject("lblName", &panel->transform())->addComponent<Engine::Text>();

    view->ShowRewardCard(true, 1002, "Archer");
    ASSERT_NE(picture->sprite(), nullptr);
    EXPECT_EQ(name->text(), "Archer");
    view->showHead(true, 11, 2);
    EXPECT_TRUE(stepUntil([&] { return face->sprite() && frame->sprite(); }));
    EXPECT_TRUE(head->activeSelf());
    EXPECT_EQ(errors(), 0);
}

TEST_F(AdventureViews, ARaceThatNeverArrivesShowsNothing)
{
    Engine::GameObject* object = runtime().createObject("race");
    auto* view = object->addComponent<RaceView>();
    view->ShowRace("nobody", "red");
    view->ShowLevelUp();
    frames(30, 0.02);
    EXPECT_FALSE(view->raceAnimation);
    EXPECT_EQ(object->transform().childCount(), 0u);
}

// Two quick calls end with one figure: each arrival, in whatever order the
// two arrive, puts away the figure shown before it; the one kept stands in
// its own skin, at twice its size.
TEST_F(AdventureViews, TwoQuickRacesEndWithOneFigure)
{
    Engine::GameObject* object = runtime().createObject("race");
    auto* view = object->addComponent<RaceView>();
    view->ShowRace("race_human", "blue");
    view->ShowRace("race_orc", "red");
    ASSERT_TRUE(stepUntil([&] { return static_cast<bool>(view->raceAnimation); }));
    const Engine::Handle<Engine::GameObject> first = view->raceAnimation;
    ASSERT_TRUE(stepUntil([&] { return view->raceAnimation.get() != first.get(); }));
    frames(2);
    EXPECT_FALSE(first);
    ASSERT_EQ(object->transform().childCount(), 1u);
    Engine::GameObject* figure = view->raceAnimation.get();
    ASSERT_NE(figure, nullptr);
    auto* skeleton = figure->getComponent<Engine::SkeletonAnimation>();
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->skeleton()->skin()->name, figure->name() == "race_human" ? "blue" : "red");
    EXPECT_EQ(skeleton->state()->current(0)->animation->name, "stand");
    EXPECT_EQ(figure->transform().localScale(), (Engine::Vector3{2.0f, 2.0f, 2.0f}));

    view->ShowLevelUp();
    ASSERT_TRUE(stepUntil([&] { return object->transform().childCount() == 2u; }));
    EXPECT_EQ(object->transform().child(1)->gameObject().name().rfind(RaceView::kLevelUpTemplate, 0), 0u);
    EXPECT_EQ(errors(), 0);
}

} // namespace

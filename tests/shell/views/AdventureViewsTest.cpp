#include "ShellTestSupport.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/Text.h"
#include "services/assets/AssetbundleLoader.h"
#include "services/media/SkeletonAnimUtils.h"
#include "shell/views/AdventureTowerView.h"
#include "shell/views/RaceView.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The shipped footman skeleton ("Res/Ani/footman") stands in for the tower:
// a graphic placed on the object before the view is the tower's.
class AdventureViews : public ShellTest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        m_savedRoot = AssetbundleLoader::ROOT_PATH;
        AssetbundleLoader::ROOT_PATH = CLIENT_STREAMING_ASSETS_DIR;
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
    EXPECT_EQ(log.count(Engine::LogLevel::Error), 0); // nothing was asked for

    view->ShowRewardCard(true, 1001, "弓箭手");
    EXPECT_TRUE(card->activeSelf());
    EXPECT_EQ(name->text(), "弓箭手");
    EXPECT_EQ(image->sprite(), nullptr); // no such card picture is shipped
    view->showHead(true, 1001, 2);
    EXPECT_TRUE(head->activeSelf());
}

TEST_F(AdventureViews, ATowerWithoutSkeletonStillNamesItsStage)
{
    Engine::GameObject* object = runtime().createObject("tower");
    auto* view = object->addComponent<AdventureTowerView>();
    EXPECT_FALSE(view->skeletonGraphic); // "spine/Magic_tower" is not shipped
    view->lblName = runtime().createObject("lblName", &object->transform())->addComponent<Engine::MeshText>();
    view->setName("7");
    view->setAnimation("0");
    view->showHead(true, 1, 1);
    view->ShowRewardCard(true, 1, "x");
    frames(1);
    EXPECT_EQ(view->lblName->text(), "第7关");
    EXPECT_FALSE(view->m_bDirty);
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

} // namespace

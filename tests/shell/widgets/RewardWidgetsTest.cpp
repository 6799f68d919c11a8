/*
 * Exercises the widgets that present gained rewards: a cell that switches between two looks, a
 * number label that counts to its new value, an icon that flies to a counter, and the registry
 * that says which counter to fly to. Components are built by hand and advanced with chosen frame
 * lengths, so that animated values can be compared with the easing formula at exact times. Frames
 * of zero length let an animation read its start or a label catch up without moving the clock. The
 * registry is static and shared between tests, so the fixture empties it around them.
 */
#include "ShellTestSupport.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/RectTransform.h"
#include "shell/widgets/BattleGetItemView.h"
#include "shell/widgets/ItemGetAnimation.h"
#include "shell/widgets/LabelNumberAnimation.h"
#include "shell/widgets/TopPanelManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using ShellTest::ShellFixture;

class RewardWidgets : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        TopPanelManager::ResetForTests();
    }
    void TearDown() override
    {
        // The static lists hold transforms of this test's objects, so they are emptied before the
        // fixture is torn down.
        TopPanelManager::ResetForTests();
        ShellFixture::TearDown();
    }

    // Without a parent the label becomes a top-level object.
    Engine::MeshText* label(const char* name, Engine::Transform* parent = nullptr)
    {
        return runtime().createObject(name, parent)->addComponent<Engine::MeshText>();
    }
};

TEST_F(RewardWidgets, AnItemCellShowsEitherTheFlowingIconOrTheAlternativeCell)
{
    struct Case {
        bool showFlow, showFx;
    };
    // The two flags are independent. showFlow chooses between the icon with its glow and
    // background and the alternative cell, while showFx switches Fx alone; {false, false}
    // therefore shows only the alternative cell.
    for (const Case c : {Case{true, false}, Case{true, true}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(std::to_string(c.showFlow) + std::to_string(c.showFx));
        Engine::GameObject* root = runtime().createObject("cell");
        auto* view = root->addComponent<BattleGetItemView>();
        view->Icon = runtime().createObject("Icon", &root->transform())->addComponent<Engine::Image>();
        view->Amount = label("Amount", &root->transform());
        view->Glow = runtime().createObject("Glow", &root->transform());
        view->Fx = runtime().createObject("Fx", &root->transform());
        Engine::GameObject* item = runtime().createObject("item", &root->transform());
        runtime().createObject("imgItem", &item->transform())->addComponent<Engine::Image>();
        view->item = &item->transform();
        view->backgroundImage = runtime().createObject("bg", &root->transform());

        view->ShowItem("Icon_Gold", 250, c.showFlow, c.showFx);
        EXPECT_EQ(view->Amount.get()->text(), "250");
        EXPECT_EQ(view->Glow.get()->activeSelf(), c.showFlow);
        EXPECT_EQ(view->Fx.get()->activeSelf(), c.showFx);
        EXPECT_EQ(item->activeSelf(), !c.showFlow);
        EXPECT_EQ(view->Icon.get()->gameObject().activeSelf(), c.showFlow);
        EXPECT_EQ(view->backgroundImage.get()->activeSelf(), c.showFlow);
        // Destroys the cell and runs a frame, so that the next case starts without it.
        root->destroy();
        frames(1);
    }
}

TEST_F(RewardWidgets, TheCountUpRunsOnTheSteppedClockAndShowsTheChange)
{
    Engine::GameObject* root = runtime().createObject("Gold");
    auto* number = root->addComponent<LabelNumberAnimation>();
    number->Text = label("value", &root->transform());
    number->TextChange = label("change", &root->transform());
    // Leftover text of this kind must not survive the first update, or the label would show a
    // change that never happened.
    number->TextChange.get()->setText("stale");
    frames(1);
    EXPECT_EQ(number->TextChange.get()->text(), ""); // cleared when first updated
    EXPECT_EQ(number->Text.get()->text(), "0");

    // Without animation the value is taken at once, but the label is written by the update in the
    // next frame.
    number->SetValue(120, false);
    frames(1);
    EXPECT_EQ(number->Text.get()->text(), "120");
    EXPECT_EQ(number->TextChange.get()->text(), "");

    // The same value with animation: no change text, no count.
    number->SetValue(120, true);
    frames(1);
    EXPECT_EQ(number->TextChange.get()->text(), "");
    EXPECT_EQ(number->m_nCurrentValue, 120);

    // 120 -> 100 counts down over 1.5 s (default ease) and shows -20 fading
    // in (0.1 s) then out (1.4 s) from the transparent label of the scene.
    number->TextChange.get()->setColor({1.0f, 1.0f, 1.0f, 0.0f});
    number->SetValue(100, true);
    EXPECT_EQ(number->TextChange.get()->text(), "-20");
    frames(1, 0.0); // the count and the fade read their start
    float elapsed = 0.0f;
    // The running sums are 0.05, 0.1, 0.35, 0.6, 0.85, 1.1, 1.35 and 1.5 s. The second lands on
    // the switch from fading in to fading out, and the last on the end of both the count and the
    // fade.
    for (const double step : {0.05, 0.05, 0.25, 0.25, 0.25, 0.25, 0.25, 0.15}) {
        frames(1, step);
        elapsed += static_cast<float>(step);
        SCOPED_TRACE(elapsed);
        const float t = elapsed / LabelNumberAnimation::kCountSeconds;
        // Rounds to the nearest whole number instead of cutting off. At t = 1 the ease is 1, which
        // gives 120 - 20 = 100.
        const int expected =
            static_cast<int>(std::lround(120.0 + (100.0 - 120.0) * Engine::evaluateEase(Engine::kDefaultEase, t)));
        EXPECT_EQ(number->m_nCurrentValue, expected);
        // At 0.1 s the alpha reaches 1. From there the second part runs over the remaining 1.4 s,
        // and at 1.5 s it is 1 - 1 = 0.
        const float alpha = elapsed <= 0.1f
            ? Engine::evaluateEase(Engine::kDefaultEase, elapsed / 0.1f)
            : 1.0f - Engine::evaluateEase(Engine::kDefaultEase, (elapsed - 0.1f) / 1.4f);
        EXPECT_NEAR(number->TextChange.get()->color().a, alpha, 1e-3f);
        frames(1, 0.0); // the label shows the value in the next frame's update
        EXPECT_EQ(number->Text.get()->text(), std::to_string(expected));
    }
    EXPECT_EQ(number->m_nCurrentValue, 100);
    frames(1);
    EXPECT_EQ(number->Text.get()->text(), "100");

    // Upwards shows a plus sign; a new value while counting goes on from where it is.
    number->SetValue(160, true);
    EXPECT_EQ(number->TextChange.get()->text(), "+60");
    frames(1, 0.0);
    // Three frames of 0.25 s are half of the 1.5 s count, so the value must lie strictly between
    // the two ends.
    frames(3, 0.25);
    const int midway = number->m_nCurrentValue;
    EXPECT_GT(midway, 100);
    EXPECT_LT(midway, 160);
    number->SetValue(0, false);
    // Runs for 2 s, longer than the whole count. A count still alive would have carried the value
    // on to 160.
    frames(8, 0.25);
    EXPECT_EQ(number->m_nCurrentValue, 0); // the running count was dropped
}

TEST_F(RewardWidgets, ChangeTextsCarryTheirSign)
{
    struct Case {
        long long difference;
        const char* text;
    };
    // The last case is the drop from 2147483647 to -2147483648. It does not fit in 32 bits, which
    // is why the difference is a long long.
    for (const Case c : {Case{20, "+20"}, Case{-20, "-20"}, Case{1, "+1"}, Case{-4294967295LL, "-4294967295"}})
        EXPECT_EQ(LabelNumberAnimation::ChangeText(c.difference), c.text);
}

TEST_F(RewardWidgets, AFlightWithoutATargetCallsBackAtOnceAndCopiesNothing)
{
    Engine::GameObject* root = runtime().createObject("reward");
    Engine::GameObject* top = runtime().createObject("top");
    // The panel lies two levels below the root, under "frame", so it has to be searched for deeper
    // than the direct children.
    runtime().createObject("itemPnl", &runtime().createObject("frame", &root->transform())->transform());
    auto* flight = root->addComponent<ItemGetAnimation>();
    flight->TopParent = &top->transform();
    int calls = 0;
    // No target is set, so the callback runs inside MoveTo itself, before any frame.
    flight->MoveTo([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(top->childCount(), 0u);
    EXPECT_EQ(root->child(0)->childCount(), 1u);

    // A target but nothing to fly: logged, and the flow goes on.
    flight->Target = &top->transform();
    // The panel is found by its name, so renaming it leaves nothing to fly. The callback must
    // still run, or whoever waits for it would be stuck.
    root->child(0)->child(0)->setName("other");
    flight->MoveTo([&] { ++calls; });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "ItemGetAnimation on \"reward\": no itemPnl to fly"), 1);
}

TEST_F(RewardWidgets, AGainedItemFliesToItsCounterShrinkingAndStaysThere)
{
    runtime().screen().setSize(1280, 720);
    Engine::GameObject* canvas = runtime().createObject("Canvas");
    canvas->addComponent<Engine::RectTransform>();
    canvas->addComponent<Engine::Canvas>();
    Engine::GameObject* top = runtime().createObject("Top", &canvas->transform());
    top->addComponent<Engine::RectTransform>()->setCentered({0.0f, 0.0f}, {1280.0f, 720.0f});
    Engine::GameObject* counter = runtime().createObject("Gold", &top->transform());
    counter->addComponent<Engine::RectTransform>()->setCentered({400.0f, 300.0f}, {100.0f, 40.0f});

    Engine::GameObject* cell = runtime().createObject("cell", &canvas->transform());
    cell->addComponent<Engine::RectTransform>()->setCentered({-100.0f, -50.0f}, {200.0f, 200.0f});
    Engine::GameObject* panel = runtime().createObject("itemPnl", &cell->transform());
    panel->addComponent<Engine::RectTransform>()->setCentered({10.0f, 20.0f}, {120.0f, 120.0f});
    auto* icon = panel->addComponent<Engine::Image>();
    icon->setColor({1.0f, 0.5f, 0.25f, 1.0f});
    Engine::GameObject* amount = runtime().createObject("amount", &panel->transform());
    amount->addComponent<Engine::RectTransform>();
    amount->addComponent<Engine::MeshText>()->setText("x50");
    auto* flight = cell->addComponent<ItemGetAnimation>();
    flight->TopParent = &top->transform();
    flight->Target = &counter->transform();
    frames(1);
    // World positions, because the flying copy hangs under the top bar while the original stays in
    // its cell; local positions under different parents could not be compared.
    const Engine::Vector3 start = panel->transform().position();
    const Engine::Vector3 end = counter->transform().position();

    int calls = 0;
    flight->MoveTo([&] { ++calls; });
    // The counter is the first child, and the copy is added behind it as the second.
    ASSERT_EQ(top->childCount(), 2u);
    Engine::GameObject* copy = top->child(1);
    EXPECT_EQ(copy->name(), "itemPnl");
    // The colour and the child's text show that the whole panel was copied with its current
    // values, not made anew.
    EXPECT_EQ(copy->getComponent<Engine::Image>()->color().b, 0.25f);
    ASSERT_EQ(copy->childCount(), 1u);
    EXPECT_EQ(copy->child(0)->getComponent<Engine::MeshText>()->text(), "x50");
    EXPECT_EQ(cell->childCount(), 1u); // the original stays in its cell
    // Lets the flight read its start without any time passing, so the steps below are measured
    // from 0.
    frames(1, 0.0);
    EXPECT_NEAR(copy->transform().position().x, start.x, 1e-3f); // moved up without jumping

    struct Step {
        double seconds;
        float t;
    };
    // The flight takes 0.5 s: 0.125 s is a quarter of it, and the three steps add up to the whole.
    for (const Step s : {Step{0.125, 0.25f}, Step{0.125, 0.5f}, Step{0.25, 1.0f}}) {
        frames(1, s.seconds);
        SCOPED_TRACE(s.t);
        // Halfway in time, OutSine gives sin(pi / 4), about 0.707. By then the copy has covered
        // 71% of the way and its scale is 1 - 0.5 * 0.707, about 0.65.
        const float p = Engine::evaluateEase(Engine::Ease::OutSine, s.t);
        EXPECT_NEAR(copy->transform().position().x, start.x + (end.x - start.x) * p, 1e-2f);
        EXPECT_NEAR(copy->transform().position().y, start.y + (end.y - start.y) * p, 1e-2f);
        EXPECT_NEAR(copy->transform().localScale().x, 1.0f + (0.5f - 1.0f) * p, 1e-4f);
        // The callback runs in the very frame in which the flight reaches its end, not one later.
        EXPECT_EQ(calls, s.t == 1.0f ? 1 : 0);
    }
    // Further frames neither repeat the callback nor remove or move the copy, which remains a
    // child of the top bar.
    frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(copy->transform().parent(), &top->transform());
    EXPECT_NEAR(copy->transform().position().x, end.x, 1e-2f);
    EXPECT_NEAR(copy->transform().position().y, end.y, 1e-2f);
}

TEST_F(RewardWidgets, TheCountersOfTheFirstTopBarStillOpenAnswer)
{
    EXPECT_EQ(TopPanelManager::GetGold(), nullptr);
    EXPECT_EQ(TopPanelManager::GetMoney(), nullptr);
    EXPECT_EQ(TopPanelManager::GetStone(), nullptr);

    // Makes a bar with its own three counters; the fields are set before the first frame, in which
    // the bar registers them.
    auto bar = [&](const char* name) {
        Engine::GameObject* object = runtime().createObject(name);
        auto* view = object->addComponent<TopInfoRightView>();
        view->Gold = &runtime().createObject("Gold", &object->transform())->transform();
        view->Money = &runtime().createObject("Money", &object->transform())->transform();
        view->Stone = &runtime().createObject("Stone", &object->transform())->transform();
        return view;
    };
    TopInfoRightView* first = bar("first");
    TopInfoRightView* second = bar("second");
    EXPECT_EQ(TopPanelManager::GetGold(), nullptr); // registered when first updated
    frames(1);
    EXPECT_EQ(TopPanelManager::GetGold(), first->Gold.get());
    EXPECT_EQ(TopPanelManager::GetMoney(), first->Money.get());
    EXPECT_EQ(TopPanelManager::GetStone(), first->Stone.get());
    // Both bars are registered although only the first one answers, so the second can take over
    // without registering again.
    EXPECT_EQ(TopPanelManager::ListGoldTransform.size(), 2u);

    Engine::Transform* secondGold = second->Gold.get();
    // The bar's entries are gone after the following frame, and the lookup falls to the next bar
    // in the list.
    first->gameObject().destroy();
    frames(1);
    EXPECT_EQ(TopPanelManager::GetGold(), secondGold);
    EXPECT_EQ(TopPanelManager::ListGoldTransform.size(), 1u);
    second->gameObject().destroy();
    frames(1);
    // With no bar left the lookups return null again, so callers have to be ready for that, as
    // ItemGetAnimation is with a missing target.
    EXPECT_EQ(TopPanelManager::GetGold(), nullptr);
    EXPECT_EQ(TopPanelManager::GetMoney(), nullptr);
    EXPECT_EQ(TopPanelManager::GetStone(), nullptr);
    EXPECT_TRUE(TopPanelManager::ListStoneTransform.empty());
}

} // namespace

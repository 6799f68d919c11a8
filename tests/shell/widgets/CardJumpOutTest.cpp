/*
 * Plays a chest-opening screen on the stepped clock and checks how CardJumpOut hands out a list of
 * rewards. SetRewardsData takes the first reward from the list; the chest animator's open event
 * then reveals it and starts the card's jump, whose own event marks the end. Only after that end
 * does ShowNext move on, closing the chest so that it opens again for the next reward, or return
 * true when none is left. Both animator events pass through CardJumpEvent components on child
 * objects, which look for the view above them.
 */
#include "ShellTestSupport.h"

#include "battle/model/card/CardBase.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/Text.h"
#include "scene/effect/AnimationPlay.h"
#include "services/media/AudioManager.h"
#include "services/util/ColorUtils.h"
#include "shell/data/RewardItem.h"
#include "shell/widgets/CardJumpOut.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using ShellTest::ShellFixture;

// Builds a state from its length in seconds and, optionally, a following state and timed events.
// With next left empty the state has no successor.
Engine::AnimatorState State(std::string name, float length, std::string next = {},
                            std::vector<Engine::AnimationEvent> events = {})
{
    Engine::AnimatorState state;
    state.name = std::move(name);
    state.length = length;
    state.next = std::move(next);
    state.events = std::move(events);
    return state;
}

// The chest-opening screen: the chest opens 0.4 s into its "open" state
// (which its closing state goes on to), the card's jump-out ends 0.5 s in.
class ChestReveal : public ShellFixture {
protected:
    static constexpr double kOpenAt = 0.4;
    // Counted from the start of the jump-out, which begins when the chest opens. The first reward
    // thus takes 0.4 + 0.5 = 0.9 s, and a later one 0.2 s more for the closing state.
    static constexpr double kCardEndsAt = 0.5;

    void SetUp() override
    {
        ShellFixture::SetUp();
        // Records the clip names so that the tests can count the sounds. The lambda captures this
        // fixture, so it must not outlive it; TearDown puts an empty loader in its place.
        AudioManager::SetClipLoader(
            [this](const std::string&, const std::string& name, auto, auto) { sounds.push_back(name); });
        runtime().createObject("AudioManager")->addComponent<AudioManager>();

        Engine::Runtime& rt = runtime();
        root = rt.createObject("ChestCanvas");
        view = root->addComponent<CardJumpOut>();
        // A null parent stands for the root, which keeps the new object below the view.
        auto child = [&](const char* name, Engine::GameObject* parent) {
            return rt.createObject(name, &(parent ? parent : root)->transform());
        };
        view->lblAmount = child("amount", nullptr)->addComponent<Engine::MeshText>();
        // A text the view would not write itself shows whether the label was left alone.
        view->lblAmount.get()->setText("-");
        cardFace = child("cardFace", nullptr);
        view->lblName = child("name", cardFace)->addComponent<Engine::Text>();
        view->imgEnergy = child("energy", cardFace)->addComponent<Engine::Image>();
        view->CardImage = child("picture", cardFace)->addComponent<Engine::Image>();
        view->CardFrame = child("frame", cardFace)->addComponent<Engine::Image>();
        view->CardGlow = child("glow", cardFace)->addComponent<Engine::Image>();
        itemFace = child("itemFace", nullptr);
        view->imgItem = child("item", itemFace)->addComponent<Engine::Image>();
        view->lblItemAmount = child("itemAmount", itemFace)->addComponent<Engine::MeshText>();

        Engine::GameObject* chest = child("chest", nullptr);
        // Must sit on the object that has the animator: the state's event is delivered there by
        // name, and this component passes it up to the view.
        chest->addComponent<CardJumpEvent>();
        auto* chestAnimator = chest->addComponent<Engine::Animator>();
        chestAnimator->addState(State("Open", 1.0f, {}, {{static_cast<float>(kOpenAt), "ChestBoxOpen"}}));
        // Closing runs into "Open" again, so playing this one state also brings the next
        // ChestBoxOpen event, 0.2 + 0.4 = 0.6 s later.
        chestAnimator->addState(State(CardJumpOut::kChestClose, 0.2f, "Open"));
        view->chestBox = chestAnimator;

        card = child("card", nullptr);
        card->addComponent<CardJumpEvent>();
        auto* cardAnimator = card->addComponent<Engine::Animator>();
        cardAnimator->addState(
            State(CardJumpOut::kCardJumpOut, 0.6f, {}, {{static_cast<float>(kCardEndsAt), "CardJumpEnd"}}));
        cardAnimator->addState(State(CardJumpOut::kCardJumpBack, 0.2f));
        view->cardJumpOut = cardAnimator;
        // The card stays inactive until the first chest opening switches it on, which the tests
        // check.
        card->setActive(false);

        view->fx = child("fx", nullptr)->addComponent<Engine::ParticleSystem>();
        Engine::GameObject* effect = child("itemFx", nullptr);
        auto* play = effect->addComponent<HotFix_Common::AnimationPlay>();
        glitter = child("glitter", effect)->addComponent<Engine::ParticleSystem>();
        // The effect plays and stops the systems in this list, so the glitter's state tells
        // whether the item effect is running.
        play->particleSystems.emplace_back(glitter);
        view->itemFx = play;
        frames(1);
    }
    void TearDown() override
    {
        AudioManager::SetClipLoader({});
        ShellFixture::TearDown();
    }

    // Goes through the text form, with the type first and the amount last: Gold(500) is "3 1 500".
    static RewardItem Gold(int amount)
    {
        RewardItem r("3 1 " + std::to_string(amount));
        return r;
    }
    // Fills the fields directly, because the face needs a card definition as well. The row text
    // supplies the id; type and energy are then set on the parsed row.
    static RewardItem Card(int id, CardType type, int energy)
    {
        RewardItem r;
        r.type = RewardItem::kCard;
        r.id = id;
        r.Amount = 1;
        r.name = "Card " + std::to_string(id);
        r.icon = std::to_string(id);
        auto row = std::make_shared<HotFix_Common::CardBase>("[" + std::to_string(id) +
                                                             ",0,1,0,0,0,0,0,\"\",0,0,0,[],\"\",\"\"]");
        row->m_cardType = type;
        row->m_nCardEnergy = energy;
        r.cardBase = row;
        return r;
    }
    // Steps `seconds` in frames of at most 0.05 s.
    void run(double seconds)
    {
        // The limit of 1e-9 prevents an extra frame from a rounding remainder. For example, 0.41 s
        // becomes eight frames of 0.05 s and one of 0.01 s.
        for (; seconds > 1e-9; seconds -= 0.05)
            frames(1, seconds < 0.05 ? seconds : 0.05);
    }
    Engine::Animator& chestAnimator() { return *view->chestBox.get(); }
    Engine::Animator& cardAnimator() { return *view->cardJumpOut.get(); }

    std::vector<std::string> sounds;
    Engine::GameObject* root = nullptr;
    Engine::GameObject* cardFace = nullptr;
    Engine::GameObject* itemFace = nullptr;
    Engine::GameObject* card = nullptr;
    Engine::ParticleSystem* glitter = nullptr;
    CardJumpOut* view = nullptr;
};

TEST_F(ChestReveal, AnEmptyListChangesNothing)
{
    // Starts beyond the open event at 0.4 s, in a state that an accidental restart or closing
    // would change.
    chestAnimator().play("Open", 0.9f);
    view->SetRewardsData({});
    EXPECT_EQ(view->lblAmount.get()->text(), "-");
    EXPECT_FALSE(card->activeSelf());
    EXPECT_EQ(chestAnimator().currentState(), "Open");
    EXPECT_EQ(view->rewardType(), 0);
    EXPECT_FALSE(view->ShowNext()); // nothing has played: not ended
}

TEST_F(ChestReveal, RewardsComeOneATimeInOrderWithTheClosingStatesFromTheSecondOn)
{
    chestAnimator().play("Open");
    view->SetRewardsData({Gold(500), Card(101, CardType::Building, 4), Card(102, CardType::Soldier, 2)});
    // The label counts rewards not yet revealed and drops only when the chest opens. The list is
    // already one shorter, because the first reward was taken out at once.
    EXPECT_EQ(view->lblAmount.get()->text(), "3");
    EXPECT_EQ(view->rewards().size(), 2u);
    EXPECT_EQ(view->rewardType(), RewardItem::kCurrency);
    EXPECT_EQ(chestAnimator().currentState(), "Open"); // the first reward plays no closing state
    EXPECT_TRUE(cardAnimator().currentState().empty());

    // Before the card's end event a tap does nothing.
    EXPECT_FALSE(view->ShowNext());
    EXPECT_EQ(view->rewards().size(), 2u);

    struct Stage {
        const char* name;
        const char* title; // card name shown, for cards
        bool cardShown, itemShown;
        const char* amountLeft;
    };
    const Stage stages[] = {{"gold", "", false, true, "2"},
                            {"building", "Card 101", true, false, "1"},
                            {"soldier", "Card 102", true, false, "0"}};
    for (std::size_t i = 0; i < std::size(stages); ++i) {
        const Stage& s = stages[i];
        SCOPED_TRACE(s.name);
        // These checks run in the same frame as the ShowNext call that ended the previous pass, so
        // they see what that call did by itself.
        if (i > 0) {
            EXPECT_EQ(chestAnimator().currentState(), CardJumpOut::kChestClose);
            EXPECT_EQ(cardAnimator().currentState(), CardJumpOut::kCardJumpBack);
            EXPECT_FALSE(glitter->gameObject().activeSelf()); // the item effect stopped
            EXPECT_EQ(view->lblName.get()->text(), s.title);
            run(0.2); // the chest closes and opens again
        }
        EXPECT_EQ(view->jumpAmount(), static_cast<int>(i));
        // The extra 0.01 s carries the clock just past the open event, yet far from the card's end
        // event, so the checks below see the reward revealed but not finished.
        run(kOpenAt + 0.01);
        EXPECT_EQ(view->jumpAmount(), static_cast<int>(i) + 1);
        EXPECT_EQ(view->lblAmount.get()->text(), s.amountLeft);
        EXPECT_TRUE(card->activeSelf());
        EXPECT_EQ(cardAnimator().currentState(), CardJumpOut::kCardJumpOut);
        EXPECT_TRUE(view->fx.get()->isPlaying());
        EXPECT_TRUE(glitter->isPlaying());
        EXPECT_EQ(cardFace->activeSelf(), s.cardShown);
        EXPECT_EQ(itemFace->activeSelf(), s.itemShown);
        EXPECT_EQ(sounds.size(), i + 1);
        EXPECT_FALSE(view->IsAnimationEnd());
        EXPECT_FALSE(view->ShowNext());
        run(kCardEndsAt);
        EXPECT_TRUE(view->IsAnimationEnd());
        const bool last = i + 1 == std::size(stages);
        // True means that no reward is left. For the other stages the same call returns false and
        // has already begun the next reward.
        EXPECT_EQ(view->ShowNext(), last);
    }
    EXPECT_EQ(sounds, (std::vector<std::string>(3, "open_loot_box.wav")));
    EXPECT_TRUE(view->rewards().empty());
    EXPECT_EQ(view->jumpAmount(), 3);
    EXPECT_EQ(view->lblName.get()->text(), "Card 102");
    EXPECT_EQ(view->CardGlow.get()->color(), ColorUtils::GlowList[0].toColor());
}

TEST_F(ChestReveal, TheAmountCountsUpAndATapShowsItsEndAtOnce)
{
    chestAnimator().play("Open");
    view->SetRewardsData({Gold(500), Gold(80)});
    run(kOpenAt);
    // A frame of no length lets the count read its start and the label show it, so that elapsed
    // below begins at 0.
    frames(1, 0.0);
    ASSERT_TRUE(view->counting());
    EXPECT_EQ(view->lblItemAmount.get()->text(), "0");
    // Counted on the stepped clock: 1.3 s, default ease; the label follows a frame later.
    float elapsed = 0.0f;
    // The running sums are 0.1, 0.3 and 0.55 s. The last passes the card's end at 0.5 s while the
    // count still has 0.75 s to go.
    for (const double step : {0.1, 0.2, 0.25}) {
        frames(1, step);
        elapsed += static_cast<float>(step);
        SCOPED_TRACE(elapsed);
        const int expected = static_cast<int>(
            std::lround(500.0 * Engine::evaluateEase(Engine::kDefaultEase, elapsed / CardJumpOut::kCountSeconds)));
        EXPECT_EQ(view->currentValue(), expected);
        frames(1, 0.0);
        EXPECT_EQ(view->lblItemAmount.get()->text(), std::to_string(expected));
    }
    EXPECT_TRUE(view->IsAnimationEnd()); // the card landed 0.5 s in; the count goes on
    EXPECT_TRUE(view->counting());
    // This single call writes the final 500, drops the running count and starts the second reward.
    // It returns false because that reward is still to come.
    EXPECT_FALSE(view->ShowNext());
    EXPECT_EQ(view->lblItemAmount.get()->text(), "500");
    EXPECT_FALSE(view->counting());
    run(0.2);
    EXPECT_EQ(view->lblItemAmount.get()->text(), "500"); // the dropped count writes nothing more

    // The second gold counts from 0 to its own amount and ends there.
    run(kOpenAt + 0.01);
    EXPECT_TRUE(view->counting());
    // Outlasts both the count of 1.3 s and the card's end event, without which ShowNext would
    // return false.
    run(1.4);
    EXPECT_FALSE(view->counting());
    EXPECT_EQ(view->currentValue(), 80);
    EXPECT_EQ(view->lblItemAmount.get()->text(), "80");
    EXPECT_TRUE(view->ShowNext());
}

TEST_F(ChestReveal, AnItemRewardOpensTheChestButShowsNeitherCardNorItem)
{
    RewardItem item("2 1001 3");
    chestAnimator().play("Open");
    view->SetRewardsData({Card(101, CardType::Magic, 3), item});
    // Read before any frame: the face of the first card is filled in by SetRewardsData, not by the
    // chest opening.
    EXPECT_EQ(view->CardGlow.get()->color(), ColorUtils::GlowList[2].toColor());
    run(kOpenAt + kCardEndsAt + 0.05);
    // The card face has to be on here, otherwise finding it off after the item would prove
    // nothing.
    EXPECT_TRUE(cardFace->activeSelf());
    EXPECT_FALSE(view->ShowNext());
    EXPECT_EQ(view->rewardType(), 2);
    // The closing state, the open event and a small margin: 0.2 + 0.4 + 0.01 s.
    run(0.2 + kOpenAt + 0.01);
    EXPECT_EQ(view->jumpAmount(), 2);
    EXPECT_TRUE(view->fx.get()->isPlaying());
    EXPECT_EQ(sounds.size(), 2u);
    EXPECT_FALSE(cardFace->activeSelf());
    EXPECT_FALSE(itemFace->activeSelf());
    EXPECT_FALSE(view->counting());
}

TEST_F(ChestReveal, ACardWithoutItsDefinitionOrGlowIsLoggedNotFatal)
{
    RewardItem bare = Card(7, CardType::Soldier, 1);
    // Leaves the id in place, which the error message names, but takes away the row with type and
    // energy.
    bare.cardBase.reset();
    view->SetRewardsData({bare, Card(8, CardType::Hero, 5)});
    EXPECT_EQ(log.count(Engine::LogLevel::Error,
                        "CardJumpOut: card reward 7 has no card definition; its face stays as it was"),
              1);
    // Ends the reward directly, without running the animators, so that ShowNext may go on to the
    // second card.
    view->CardJumpEnd();
    EXPECT_FALSE(view->ShowNext());
    // The missing colour does not stop the rest of the face: the name is still written.
    EXPECT_EQ(view->lblName.get()->text(), "Card 8");
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "CardJumpOut: no glow colour for card type 4"), 1);
}

TEST_F(ChestReveal, TheEventsReachTheViewOnlyThroughItsChild)
{
    Engine::GameObject* stray = runtime().createObject("stray");
    auto* lonely = stray->addComponent<CardJumpEvent>();
    lonely->ChestBoxOpen(); // no CardJumpOut above: nothing
    lonely->CardJumpEnd();
    view->SetRewardsData({Gold(5)});
    // The end event is accepted even though no chest has opened; it sets the end flag and leaves
    // the jump count alone.
    card->getComponent<CardJumpEvent>()->CardJumpEnd();
    EXPECT_TRUE(view->IsAnimationEnd());
    EXPECT_EQ(view->jumpAmount(), 0);
    card->getComponent<CardJumpEvent>()->ChestBoxOpen();
    EXPECT_EQ(view->jumpAmount(), 1);
    // Opening clears the end flag again, so a reward's end event must come after its open event
    // for ShowNext to move on.
    EXPECT_FALSE(view->IsAnimationEnd());
}

} // namespace

// The hand card: its values (the cooldown fill, the face's sprite names and
// glow, the range check with its tolerance and clamp, the placement band of
// the magic adventure maps, the tap's scatter), and its road from a tap or a
// drag to the one pending placement that the next operation record carries,
// which every client then places from its frame record alike.

#include "ModelScenario.h"
#include "OpenGrid.h"

#include "NetPacket.pb.h"
#include "battle/core/GameData.h"
#include "battle/loop/BattleSession.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardData.h"
#include "battle/model/player/PlayerLocal.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/net/UDPManager.h"
#include "battle/view/BattlePlayerStatusViewLocal.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/testing/SteppedRuntime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lockstep/SRandom.h"
#include "scene/hud/BattleCardUI.h"
#include "scene/hud/HandCardSlots.h"
#include "scene/hud/HandCardValues.h"
#include "scene/hud/SceneBattleCard.h"
#include "scene/hud/SceneHandCardFace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace HotFix_Common;
using LockStep::Fix64;
using LockStep::FixVector2;
using LockStep::FixVector3;

// Decimals in the tests go through this into the battle's fixed-point type, so the expected values
// are built in the same number format as the code under test.
Fix64 F(double v) { return Fix64(v); }

// ---- Values -------------------------------------------------------------------

TEST(HandCardValues, CooldownFillFollowsTheEnergyTowardTheCost)
{
    // The cooldown is the energy plus the elapsed part of the current period, divided by the cost.
    // In the first row 1 s of a 2 s period is left, so 2 + 0.5 of 4 is charged: bgCd 0.625, and cd
    // is the rest, 0.375. In each row the two add up to 1, and the later rows pin the clamps:
    // surplus energy, a next point 5 s away with a 1 s period, a cost of 0 and a period of 0.
    const struct {
        const char* name;
        std::int32_t energy;
        double freq, next, now;
        std::int32_t cost;
        float cd, bgCd;
    } cases[]{
        {"cost 4, energy 2, half the period gone", 2, 2.0, 11.0, 10.0, 4, 0.375F, 0.625F},
        {"energy at the cost", 4, 2.0, 12.0, 10.0, 4, 0.0F, 1.0F},
        {"energy above the cost", 9, 1.0, 10.5, 10.0, 3, 0.0F, 1.0F},
        {"nothing yet, the period just begun", 0, 2.0, 12.0, 10.0, 5, 1.0F, 0.0F},
        {"a next point beyond one period clamps to empty", 0, 1.0, 15.0, 10.0, 2, 1.0F, 0.0F},
        {"a card of no cost is charged", 0, 2.0, 12.0, 10.0, 0, 0.0F, 1.0F},
        {"no energy period is charged", 1, 0.0, 0.0, 10.0, 3, 0.0F, 1.0F},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CooldownFill fill = ComputeCooldownFill(c.energy, F(c.freq), F(c.next), F(c.now), c.cost);
        EXPECT_NEAR(fill.cd, c.cd, 1e-3F);
        EXPECT_NEAR(fill.bgCd, c.bgCd, 1e-3F);
    }
}

TEST(HandCardValues, FaceSpriteNamesAndGlow)
{
    EXPECT_EQ(EnergySpriteName(4), "card_energy_4");
    EXPECT_EQ(LevelSpriteName(7), "card_level_di_7");
    EXPECT_EQ(BackgroundSpriteName(CardType::Magic), "card_bg_3");
    // The picture's name is the bare card id, and the flag adds the "_cd" suffix that the compact
    // face uses.
    EXPECT_EQ(PictureSpriteName(3001, false), "3001");
    EXPECT_EQ(PictureSpriteName(3001, true), "3001_cd");
    const struct {
        CardType type;
        Engine::Color colour;
    } glows[]{
        {CardType::Soldier, {88 / 255.0F, 55 / 255.0F, 90 / 255.0F, 1.0F}},
        {CardType::Building, {42 / 255.0F, 92 / 255.0F, 106 / 255.0F, 1.0F}},
        {CardType::Magic, {13 / 255.0F, 56 / 255.0F, 98 / 255.0F, 1.0F}},
        {CardType::Hero, {1.0F, 1.0F, 1.0F, 1.0F}}, // beyond the list: white, not a read past its end
        {CardType::None, {1.0F, 1.0F, 1.0F, 1.0F}},
    };
    for (const auto& g : glows) {
        SCOPED_TRACE(static_cast<int>(g.type));
        EXPECT_EQ(GlowColour(g.type), g.colour);
    }
}

// With a magic radius of 8 the scatter has to lie between 1.5 and 8 / 2 = 4. Both generators have
// fixed seeds, so the shortest and longest draws are the same on every run and the coverage checks
// cannot flicker.
TEST(HandCardValues, TapOffsetLiesBetweenOneAndAHalfAndHalfTheMagicRadius)
{
    // The first number after the seed is noted and the stream is then wound back by seeding it
    // again. One draw taken from it by the scatter would make the closing Next() return the second
    // number, and a client that tapped would then drift away from the others.
    LockStep::SRandom::seed(4242u);
    const std::uint32_t before = LockStep::SRandom::Next();
    LockStep::SRandom::seed(4242u);
    Engine::PresentationRandom random(99);
    float shortest = 100.0F;
    float longest = 0.0F;
    for (int i = 0; i < 2000; ++i) {
        const TapOffset o = DrawTapOffset(random, Fix64(8));
        const float r = std::sqrt(o.x * o.x + o.z * o.z);
        shortest = std::min(shortest, r);
        longest = std::max(longest, r);
    }
    EXPECT_GE(shortest, 1.5F - 1e-4F);
    EXPECT_LE(longest, 4.0F + 1e-4F);
    EXPECT_LT(shortest, 1.7F) << "the draws cover the span";
    EXPECT_GT(longest, 3.8F);
    EXPECT_EQ(LockStep::SRandom::Next(), before) << "the battle's stream is not drawn from";
}

// ---- A started battle ---------------------------------------------------------

// A two-seat battle with the local seat 2001 (or `local`) started; its hero at
// (-6, 0, -3), unit radius 4 and magic radius 6.
class HandCardBattle : public ::testing::Test {
protected:
    void SetUp() override { Start(2001); }
    void TearDown() override
    {
        // The replay flag is a global that outlives the fixture. A test that fails an ASSERT while
        // the flag is set leaves at once, so it is cleared here and not just in the test body, or
        // the tests after it would run as replays.
        session.Reset();
        GameData::g_bReplayMode = false;
    }
    // Loads the tables, starts the battle and leaves `player` and `hero` set for the seat `local`.
    // A test may call it again for another map or seat, but resets the session first, since SetUp
    // has already started a battle. `beforeSeats` is handed on in the content for what has to
    // stand in the battle before the players do.
    void Start(std::int32_t local, std::shared_ptr<MapObject> map = std::make_shared<ModelScenario::ScenarioMap>(),
               std::function<void()> beforeSeats = {})
    {
        ASSERT_TRUE(ModelScenario::LoadScenarioTables());
        BattleSession::Content content = ModelScenario::ScenarioContent(map, local);
        content.beforeSeats = std::move(beforeSeats);
        ModelScenario::StartOrThrow(session, ModelScenario::TwoSeatStart(), std::move(content));
        for (Player* p : session.Seats())
            if (p->m_nPlayerId == local)
                player = dynamic_cast<PlayerLocal*>(p);
        // Null here means that the seat was found but is not a PlayerLocal, as the cast then gives
        // null.
        ASSERT_NE(player, nullptr);
        ASSERT_NE(player->m_hero, nullptr);
        // Fixed radii make the distances in the tests readable: from the hero, 4.3 is just beyond
        // a unit card's reach and 5.9 is still inside a magic card's. They are set after the
        // start, on the player that this start made.
        player->m_fixPlaceCardSizeUnit = Fix64(4);
        player->m_fixPlaceCardSizeMagic = Fix64(6);
        // The hands are dealt once the battle runs.
        for (int i = 0; i < 200 && player->m_cardsInHands.m_listNormalCard.empty(); ++i)
            RunEmptyFrames(1);
        // The dealing loop gives up after 200 frames, so a battle that never deals fails here
        // instead of hanging. CardOfType and several tests take the hand's front card without
        // asking and rely on this check.
        ASSERT_FALSE(player->m_cardsInHands.m_listNormalCard.empty());
        // A ground position in two components: `hero.y` holds the world's z, not a height. It is a
        // snapshot taken after the dealing frames and does not follow the hero if later frames
        // move it.
        hero = {player->m_hero->logicPosition().x, player->m_hero->logicPosition().z};
    }
    // Empty frame records until the operation records may be made.
    void RunEmptyFrames(int count)
    {
        // The frame number is read again on each pass, so each record carries the logic frame that
        // the session stands at by then.
        for (int i = 0; i < count; ++i) {
            Packet::SingleFramePacket frame;
            frame.set_frame(GameData::g_uGameLogicFrame);
            session.RunFrame(frame);
        }
    }
    std::shared_ptr<CardData> HandCard(CardType type)
    {
        // The hand can contain empty places, hence the null test. The first match wins, and the
        // caller has to check for null when the hand has no card of that type.
        for (const auto& c : player->m_cardsInHands.m_listNormalCard)
            if (c && c->m_cardBase->m_cardType == type)
                return c;
        return nullptr;
    }
    // A card of `type` with its base row copied and given that type.
    std::shared_ptr<CardData> CardOfType(CardType type)
    {
        // The row is copied before its type is changed because cards hold it by shared pointer:
        // writing to the original would turn the dealt card into another type as well. Cost and id
        // stay those of the hand's front card. The new card has slot 9, by which a test can tell
        // its placement from that of a dealt card.
        auto row = std::make_shared<CardBase>(*player->m_cardsInHands.m_listNormalCard.front()->m_cardBase);
        row->m_cardType = type;
        return std::make_shared<CardData>(9, row, 1, 0);
    }

    BattleSession session;
    PlayerLocal* player = nullptr;
    FixVector2 hero;
};

// A unit card dropped a little beyond its radius is accepted and pulled back onto the circle:
// (3.04, 3.04) is 4.30 from the hero and becomes 4 / sqrt(2) = 2.828 on each axis. At 4.5 the drop
// is refused and the position comes back unchanged, so a caller has to look at `ok` and not at the
// coordinates. Magic cards get no such margin.
TEST_F(HandCardBattle, RangeCheckHasTheToleranceAndClampForUnitCardsOnly)
{
    const auto soldier = CardOfType(CardType::Soldier);
    const auto magic = CardOfType(CardType::Magic);
    const struct {
        const char* name;
        const CardData* card;
        double dx, dz;
        bool ok;
        double x, z; // from the hero
    } cases[]{
        {"inside the unit radius", soldier.get(), 3.0, 0.0, true, 3.0, 0.0},
        {"on the unit radius", soldier.get(), 0.0, -4.0, true, 0.0, -4.0},
        {"0.3 beyond lands on the circle", soldier.get(), 4.3, 0.0, true, 4.0, 0.0},
        {"0.3 beyond on a diagonal", soldier.get(), 3.04, 3.04, true, 2.828, 2.828},
        {"0.5 beyond is refused", soldier.get(), 4.5, 0.0, false, 4.5, 0.0},
        {"far beyond is refused", soldier.get(), 0.0, 9.0, false, 0.0, 9.0},
        {"a magic card inside its radius", magic.get(), 5.9, 0.0, true, 5.9, 0.0},
        {"a magic card 0.3 beyond has no tolerance", magic.get(), 6.3, 0.0, false, 6.3, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RangeCheck r = CheckPositionInRange(*player, *c.card, hero.x + F(c.dx), hero.y + F(c.dz));
        EXPECT_EQ(r.ok, c.ok);
        // Within the fixed-point normalisation's error.
        EXPECT_NEAR(static_cast<float>(r.x - hero.x), c.x, 4e-3);
        EXPECT_NEAR(static_cast<float>(r.z - hero.y), c.z, 4e-3);
    }
    // Done last, since the rows above measure from this hero.
    player->m_hero = nullptr;
    EXPECT_FALSE(CheckPositionInRange(*player, *soldier, hero.x, hero.y).ok) << "no hero: nothing to measure from";
}

// A magic adventure map whose placement band is x in [-10, 2].
class BandMap : public ModelScenario::ScenarioMap {
public:
    BandMap() { Catalog = MapCatalog::AdventureMagic; }
    // The pair is not a corner of a rectangle: x is the lower and y the upper bound, both along
    // the world's x axis.
    FixVector2 GetPlaceRect(const Player&) override { return {Fix64(-10), Fix64(2)}; }
};

// On this kind of map the distance to the hero plays no part; the band, the team's sight and the
// cell under the point decide. Each refusal row is chosen for one of them: x -4.5, for example,
// lies well inside -10..2, so the cell has to be what refuses it.
TEST_F(HandCardBattle, MagicAdventureMapsCheckTheBandTheVisionAndTheCell)
{
    // SetUp has already started a battle on the plain scenario map, so that one is cleared away
    // before the band map's battle starts.
    session.Reset();
    Start(2001, std::make_shared<BandMap>());
    // Rows 0..79 of z; column x 35 (x -4.5) walkable but not buildable.
    std::vector<std::string> rows(PathTest::OpenGrid::kCells, std::string(PathTest::OpenGrid::kCells, '.'));
    for (std::string& row : rows)
        row[35] = '+';
    PathTest::OpenGrid grid(rows);
    // The reach computed below is position plus vision, that is, sight toward positive x. The row
    // beyond the vision counts on the local seat being in this troop.
    ASSERT_EQ(player->m_troop->troopId(), 1);
    // Starts far below any position in use, so the first unit replaces it. The result is the
    // furthest x that a unit of the friendly players sees.
    Fix64 far = Fix64(-100);
    for (const auto& p : GameData::g_troopManager->getFriendPlayer(*player->m_troop))
        for (const auto& u : p->m_listUnits)
            far = std::max(far, u->logicPosition().x + u->m_fixVisionDistance);
    const auto soldier = CardOfType(CardType::Soldier);
    const float vision = static_cast<float>(far);
    // The last row is derived from the sight just measured. If it ends at x 1, the row tries 1.25,
    // still inside the band, so the vision has to refuse it. If it reaches past 2, the cap gives
    // 2.25 and the band's upper edge refuses it, so the expected answer holds either way.
    const struct {
        const char* name;
        double x;
        bool ok;
    } cases[]{
        {"inside the band on a buildable cell", -7.5, true},
        {"below the band", -10.5, false},
        {"above the band", 2.5, false},
        {"a walkable cell that is not buildable", -4.5, false},
        {"beyond the team's vision", std::min(vision, 2.0F) + 0.25, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RangeCheck r = CheckPositionInRange(*player, *soldier, F(c.x), F(0.5));
        EXPECT_EQ(r.ok, c.ok);
        // An exact comparison, unlike the tolerance used for the radius: the position has to come
        // back untouched whether it is accepted or refused.
        EXPECT_EQ(r.x, F(c.x)) << "the band never clamps";
    }
}

// ---- The card's road ------------------------------------------------------------

class FakeScene final : public HandCardScene {
public:
    // The lookup uses the screen x alone and needs an exact match, so each test point takes its
    // own whole number. An x that was not registered is a ray that hits nothing.
    std::optional<Engine::Vector3> GroundHit(Engine::Vector2 screen) override
    {
        const auto it = ground.find(screen.x);
        if (it == ground.end())
            return std::nullopt;
        return it->second;
    }
    Engine::Vector2 MousePosition() const override { return mouse; }
    void ShowCancelArea() override { cancelShown = true; }
    void HideCancelArea() override { cancelShown = false; }
    // With the default limit of 1000 the points made by Ground, at y 10, are never over the area,
    // while a release at y 2000 is.
    bool CancelAreaContains(Engine::Vector2 screen) override { return screen.y > cancelAboveY; }
    // The preview arrives within the call, so a drag can be tested without a load in between. The
    // flag is set before the callback so that code run from it already finds a preview.
    void TakeRangePreview(std::function<void()> arrived) override
    {
        preview = true;
        arrived();
    }
    bool HasRangePreview() const override { return preview; }
    void SetRangePreview(float size, bool decal) override
    {
        previewSize = size;
        decalShown = decal;
    }
    void MoveRangePreview(Engine::Vector3 at) override { previewAt = at; }
    // Every call is kept, not just the last one, so a test can see that the colour is set when the
    // answer changes and not again on each move.
    void RangePreviewInRange(bool inRange) override { materials.push_back(inRange ? "Blue" : "Red"); }
    // Counted rather than flagged, so that parking twice for one hold would show up.
    void ParkRangePreview() override { ++parked; }
    void PlacementLine(const BattleUnitObject* from, Engine::Vector3) override { lineFromHero = from != nullptr; }
    void PreviewUnit(BattleUnitObject&, bool visible, Engine::Color colour) override
    {
        unitShown = visible;
        unitColour = colour;
    }
    void MovePreviewUnit(BattleUnitObject&, Engine::Vector3) override {}
    void PlaySound(std::string_view name) override { sounds.emplace_back(name); }
    void ShowImageTips(std::string_view name) override { tips.emplace_back(name); }

    std::map<float, Engine::Vector3> ground; // screen x -> ground hit
    Engine::Vector2 mouse;
    float cancelAboveY = 1000.0F;
    bool cancelShown = false;
    bool preview = false;
    float previewSize = 0;
    bool decalShown = false;
    Engine::Vector3 previewAt;
    std::vector<std::string> materials;
    int parked = 0;
    bool lineFromHero = false;
    bool unitShown = false;
    Engine::Color unitColour;
    std::vector<std::string> sounds;
    std::vector<std::string> tips;
};

class FakeFace final : public HandCardFace {
public:
    bool Bound() const override { return true; }
    bool Compact() const override { return compact; }
    bool HasCooldown() const override { return compact; }
    void SetRootActive(bool active) override { root = active; }
    bool RootActive() const override { return root; }
    void LoadSprite(Image image, std::string_view bundle, std::string name) override
    {
        // The log keeps every request and the map just the latest sprite of each image. With the
        // log a test can tell a skipped load from one that set the same sprite again.
        loads.push_back(std::string(bundle) + ":" + name);
        sprites[image] = name;
    }
    void ClearSprite(Image image) override { sprites.erase(image); }
    void SetName(std::int32_t id) override { nameId = id; }
    void SetGlow(Engine::Color c) override { glow = c; }
    void SetFill(float c, float b) override
    {
        cd = c;
        bgCd = b;
    }
    void SetGray(bool g) override { gray = g; }
    // The delay is written down but never runs out by itself; a test calls DelayShowCard to play
    // the part of the timer.
    void DelayShow(float seconds) override { delays.push_back(seconds); }

    bool compact = false;
    bool root = false;
    std::vector<std::string> loads;
    std::map<Image, std::string> sprites;
    std::int32_t nameId = 0;
    Engine::Color glow;
    // Lies outside the 0 to 1 range of a fill, so a face that was never filled cannot pass for an
    // empty one.
    float cd = -1, bgCd = -1;
    bool gray = false;
    std::vector<float> delays;
};

class HandCardRoad : public HandCardBattle {
protected:
    void SetUp() override
    {
        HandCardBattle::SetUp();
        Bind();
    }
    // Kept apart from SetUp because a test that restarts the battle needs a new card: the old one
    // still refers to the player and hand of the battle that was reset.
    void Bind()
    {
        card = std::make_unique<BattleCardUI>(scene, face, random);
        card->Start();
        card->m_bShowImmediately = true;
        card->playerLocal = player;
        hand = HandCard(CardType::Soldier);
        ASSERT_NE(hand, nullptr) << "the scenario's hand holds a soldier";
        card->SetCardData(player, hand);
        // The drag needs this permission, which in play depends on the energy. Here it is given by
        // hand, so the drag tests do not depend on how much energy the player has gathered.
        card->CanDrag(true);
        net = &session.Net();
    }
    // A screen point at `screenX` whose ground hit is `dx`, `dz` from the hero.
    Engine::Vector2 Ground(float screenX, double dx, double dz)
    {
        // Registers the hit as a side effect and returns the matching screen point. The offset is
        // added in fixed point and narrowed to float at the end. With the hero at x -6, a dx of 2
        // gives -4, which float holds exactly, so later raw values can be compared without
        // tolerance.
        scene.ground[screenX] = {static_cast<float>(hero.x + F(dx)), 0.0F, static_cast<float>(hero.y + F(dz))};
        return {screenX, 10.0F};
    }
    void Drag(Engine::Vector2 from, Engine::Vector2 to, Engine::Vector2 end)
    {
        card->OnBeginDrag(7, from);
        card->OnDrag(7, to);
        // The scene's pointer is moved to the release point before the event is sent, so the event
        // and MousePosition() agree whichever of them the card reads.
        scene.mouse = end;
        card->OnEndDrag(7, end);
    }

    // The card is built on references to the scene, the face and the random source. They are
    // declared before it so that they are destroyed after it.
    FakeScene scene;
    FakeFace face;
    Engine::PresentationRandom random{1234};
    std::unique_ptr<BattleCardUI> card;
    std::shared_ptr<CardData> hand;
    UDPManager* net = nullptr;
};

TEST_F(HandCardRoad, ADropInRangeBecomesThePendingPlacement)
{
    Drag(Ground(1, 1, 0), Ground(2, 2, 1), Ground(3, 4.3, 0));
    ASSERT_TRUE(net->PlacedCard.has_value());
    EXPECT_EQ(net->PlacedCard->SlotId(), hand->m_nSlotId);
    EXPECT_EQ(net->PlacedCard->cardBase(), hand->m_cardBase.get());
    // X() is a raw fixed-point value, so the allowance of 16 is in raw units: room for the
    // rounding of the clamp and nothing more. The z offset of the drop is 0, so Y() has to match
    // exactly.
    EXPECT_NEAR(static_cast<double>(net->PlacedCard->X() - (hero.x + Fix64(4)).RawValue()), 0.0, 16.0)
        << "0.3 beyond: clamped onto the radius";
    EXPECT_EQ(net->PlacedCard->Y(), hero.y.RawValue());
    EXPECT_TRUE(hand->m_placed);
    EXPECT_EQ(scene.sounds, std::vector<std::string>{"battle_card_push.wav"});
    // The card takes no raycasts while it is held and has to accept them again after the drop, or
    // it could not be picked up a second time.
    EXPECT_TRUE(card->IsRaycastLocationValid());
    EXPECT_FALSE(card->Selected());
    EXPECT_EQ(card->m_nPointerId, BattleCardUI::kNoPointer);
    // All points of this drag are in range, the last one by the tolerance, so the colour is set
    // once for the whole hold.
    EXPECT_EQ(scene.materials, std::vector<std::string>{"Blue"});
    EXPECT_EQ(scene.parked, 1);
    EXPECT_FALSE(scene.decalShown) << "a soldier shows its unit, not the decal";
    EXPECT_TRUE(scene.lineFromHero);
    EXPECT_FALSE(scene.unitShown);
}

// The same card goes through all rows, so each failed drop also has to leave it ready for the next
// drag. A miss and a drop out of range play the error sound, while a release over the cancel area
// is the player's own choice and stays silent.
TEST_F(HandCardRoad, DropsThatSendNothing)
{
    const struct {
        const char* name;
        bool missRay;
        double dx;
        bool overCancel;
        const char* sound;
    } cases[]{
        {"the ground ray hits nothing", true, 1, false, "battle_card_push_error.wav"},
        {"0.5 beyond the radius", false, 4.5, false, "battle_card_push_error.wav"},
        {"released over the cancel area", false, 1, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene.sounds.clear();
        scene.ground.clear();
        // No hit was registered at x 99, so that release point misses the ground.
        Engine::Vector2 end = c.missRay ? Engine::Vector2{99.0F, 10.0F} : Ground(3, c.dx, 0);
        if (c.overCancel)
            end.y = 2000.0F;
        Drag(Ground(1, 1, 0), Ground(2, 1, 1), end);
        EXPECT_FALSE(net->PlacedCard.has_value());
        EXPECT_FALSE(hand->m_placed);
        EXPECT_FALSE(card->Selected());
        EXPECT_EQ(card->m_nPointerId, BattleCardUI::kNoPointer);
        EXPECT_EQ(scene.sounds, c.sound ? std::vector<std::string>{c.sound} : std::vector<std::string>{});
    }
}

TEST_F(HandCardRoad, EnergyBelowTheCostCancelsTheDragAndItsDrop)
{
    card->OnBeginDrag(7, Ground(1, 1, 0));
    EXPECT_TRUE(card->Selected());
    EXPECT_FALSE(card->IsRaycastLocationValid());
    card->CanDrag(false);
    EXPECT_EQ(card->m_nPointerId, BattleCardUI::kNoPointer);
    // Getting the energy back does not revive the hold. The pointer was let go above, so the later
    // events of pointer 7 no longer belong to a drag, and the player has to begin a new one.
    card->CanDrag(true);
    card->OnDrag(7, Ground(2, 1, 0));
    card->OnEndDrag(7, Ground(3, 1, 0));
    EXPECT_FALSE(net->PlacedCard.has_value()) << "the rest of the drag is ignored";
    EXPECT_TRUE(scene.sounds.empty());
}

TEST_F(HandCardRoad, GatesOfTheCard)
{
    // A grey card: the tip, no drag.
    card->m_bCanPlaceCard = false;
    card->OnBeginDrag(7, Ground(1, 1, 0));
    card->OnPointerClick(7, {});
    // One tip comes from the attempted drag and one from the click: a grey card explains itself on
    // both.
    EXPECT_EQ(scene.tips, (std::vector<std::string>{"bt_tips_2", "bt_tips_2"}));
    EXPECT_EQ(card->m_nPointerId, BattleCardUI::kNoPointer);
    card->m_bCanPlaceCard = true;
    // Replays, display-only cards and energy short of the cost take no drag.
    GameData::g_bReplayMode = true;
    card->OnBeginDrag(7, Ground(1, 1, 0));
    GameData::g_bReplayMode = false;
    // This field is not the CanDrag() setter used below: the field marks a card that is for
    // display, the setter reports whether the energy suffices. Each of them alone stops a drag.
    card->canDrag = false;
    card->OnBeginDrag(7, Ground(1, 1, 0));
    card->canDrag = true;
    card->CanDrag(false);
    card->OnBeginDrag(7, Ground(1, 1, 0));
    EXPECT_EQ(card->m_nPointerId, BattleCardUI::kNoPointer);
    // Checked after all the gates: none of the refused drags got as far as asking for a range
    // preview.
    EXPECT_FALSE(scene.preview);
}

// There is room for one pending placement until the network layer takes it. A second drop must
// neither replace it nor mark its own card as placed, or that card would look used although no
// command for it was ever sent.
TEST_F(HandCardRoad, ASecondPlacementBeforeTheFirstIsSentIsRefused)
{
    Drag(Ground(1, 1, 0), Ground(2, 1, 0), Ground(3, 1, 0));
    ASSERT_TRUE(net->PlacedCard.has_value());
    const auto first = *net->PlacedCard;
    const std::shared_ptr<CardData> other = CardOfType(CardType::Soldier);
    BattleCardUI second(scene, face, random);
    second.Start();
    second.m_bShowImmediately = true;
    second.SetCardData(player, other);
    second.CanDrag(true);
    // Drops the push sound of the first card, so that the silence checked below is that of the
    // second.
    scene.sounds.clear();
    second.OnBeginDrag(8, Ground(4, 2, 0));
    scene.mouse = Ground(5, 2, 0);
    second.OnEndDrag(8, scene.mouse);
    EXPECT_FALSE(other->m_placed);
    EXPECT_EQ(net->PlacedCard->SlotId(), first.SlotId());
    EXPECT_TRUE(scene.sounds.empty()) << "a refused command is silent";
    // Once the first has gone out, the same drop is taken.
    net->PlacedCard.reset();
    second.OnBeginDrag(8, Ground(4, 2, 0));
    second.OnEndDrag(8, scene.mouse);
    EXPECT_TRUE(other->m_placed);
    ASSERT_TRUE(net->PlacedCard.has_value());
    EXPECT_EQ(net->PlacedCard->SlotId(), 9);
}

TEST_F(HandCardRoad, ATapScattersASoldierAroundTheHero)
{
    face.root = true;
    card->OnPointerClick(7, {});
    ASSERT_TRUE(net->PlacedCard.has_value());
    EXPECT_TRUE(card->LastWasTap());
    // The placement carries raw fixed-point values; they are turned back with FromRaw, since the
    // ordinary constructor would read them as whole units.
    const FixVector2 at{Fix64::FromRaw(net->PlacedCard->X()), Fix64::FromRaw(net->PlacedCard->Y())};
    const float d = static_cast<float>(FixVector2::Distance(at, hero));
    EXPECT_GE(d, 1.5F - 1e-2F);
    // The limit comes from the global magic radius and not from the 6 that Start gives the player.
    // The larger of the two keeps it from falling below the shortest scatter, 1.5, when half the
    // radius is smaller than that.
    EXPECT_LE(d, std::max(1.5F, static_cast<float>(GameData::g_fixPlaceCardSizeMagic) / 2.0F) + 1e-2F);
}

// Dragging is a matter of one client's screen. If it touched anything the digest covers, that
// client would differ from the others, which never see the drag. No frame runs between the two
// digests, so a difference could come from the card alone.
TEST_F(HandCardRoad, ADragChangesNoStateOfTheBattle)
{
    RunEmptyFrames(3);
    const std::uint64_t before = session.Digest();
    card->OnBeginDrag(7, Ground(1, 1, 0));
    // The points run from the hero's own position to (2, -1.2), about 2.3 away, so the whole drag
    // stays in range and the preview is really at work.
    for (int i = 0; i < 5; ++i)
        card->OnDrag(7, Ground(static_cast<float>(2 + i), 0.5 * i, -0.3 * i));
    card->CancelPlace();
    EXPECT_EQ(session.Digest(), before);
    EXPECT_FALSE(net->PlacedCard.has_value());
}

TEST_F(HandCardRoad, TheFaceShowsTheCardAndGreysWhileTheMapRefuses)
{
    const CardBase& base = *hand->m_cardBase;
    EXPECT_EQ(face.sprites[HandCardFace::Image::Energy], EnergySpriteName(base.m_nCardEnergy));
    EXPECT_EQ(face.sprites[HandCardFace::Image::Picture], std::to_string(base.m_nCardId));
    EXPECT_EQ(face.sprites[HandCardFace::Image::Level], LevelSpriteName(hand->m_level));
    EXPECT_EQ(face.sprites[HandCardFace::Image::Background], BackgroundSpriteName(base.m_cardType));
    EXPECT_EQ(face.nameId, base.m_nCardId);
    EXPECT_TRUE(face.root);
    // The same card again loads nothing; a delayed card waits 0.7 s.
    const std::size_t loads = face.loads.size();
    card->SetCardData(player, hand);
    EXPECT_EQ(face.loads.size(), loads);
    card->m_bShowImmediately = false;
    // Taking the card away hides the face, and giving the same card back then counts as a new
    // card, so the delayed showing can be seen.
    card->SetCardData(player, nullptr);
    EXPECT_FALSE(face.root);
    card->SetCardData(player, hand);
    EXPECT_FALSE(face.root);
    EXPECT_EQ(face.delays, std::vector<float>{0.7F});
    // Stands in for the timer, since the fake face just records the 0.7 s.
    card->DelayShowCard();
    EXPECT_TRUE(face.root);

    // Grey while CanPlaceCard says no, and back.
    card->SetGray();
    EXPECT_TRUE(face.gray);
    EXPECT_FALSE(card->m_bCanPlaceCard);
    card->Update(); // the scenario map allows the card
    EXPECT_FALSE(face.gray);
    EXPECT_TRUE(card->m_bCanPlaceCard);
}

TEST_F(HandCardRoad, TheCompactFaceFillsTheCooldown)
{
    // Set before the card is given, because the layout decides which picture name is loaded.
    face.compact = true;
    BattleCardUI compact(scene, face, random);
    compact.Start();
    compact.m_bShowImmediately = true;
    compact.SetCardData(player, hand);
    EXPECT_EQ(face.sprites[HandCardFace::Image::Picture], std::to_string(hand->m_cardBase->m_nCardId) + "_cd");
    compact.Update();
    // The expected fill is computed from the same player values that Update has just read. No
    // frame runs in between, so energy and time are still the same.
    const CooldownFill want = ComputeCooldownFill(player->Energy(), player->m_energyFreq, player->m_nextAddEnergy,
                                                  GameData::g_fixGameLogicTime, hand->m_cardBase->m_nCardEnergy);
    EXPECT_FLOAT_EQ(face.cd, want.cd);
    EXPECT_FLOAT_EQ(face.bgCd, want.bgCd);
    compact.ShowCard(); // the next-card preview: always empty
    compact.Update();
    EXPECT_EQ(face.cd, 0.0F);
}

// ---- Every client ---------------------------------------------------------------

struct ClientRun {
    std::uint64_t digest = 0;
    std::vector<FixVector3> placed; // positions of the local seat's units of the card
};

// The road in two halves: the drag yields a command and changes nothing in the battle, then the
// command, sent back inside a frame record, places the units. The battle is run twice from the
// start with the same records, once as each seat, and digests and positions have to be equal.
// Neither run contains a drag, so the placement can come from the record alone.
TEST_F(HandCardRoad, ThePlacementLandsFromTheFrameRecordOnEveryClient)
{
    // Client 2001: the drag, the record the network layer makes of it.
    RunEmptyFrames(50);
    const std::size_t unitsBefore = player->m_listUnits.size();
    Drag(Ground(1, 1, 0), Ground(2, 2, 0), Ground(3, 2, 1));
    ASSERT_TRUE(net->PlacedCard.has_value());
    EXPECT_EQ(player->m_listUnits.size(), unitsBefore) << "nothing lands before the frame record";
    net->AddCommand();
    ASSERT_FALSE(net->LocalRenderCommands().empty());
    // A copy, not a reference: the runs below reset the session that owns the list.
    const Packet::GameOpToServer sent = net->LocalRenderCommands().back();
    EXPECT_EQ(sent.cardid(), hand->m_cardBase->m_nCardId);
    EXPECT_EQ(sent.slotid(), hand->m_nSlotId);
    EXPECT_EQ(sent.placecardx(), (hero.x + Fix64(2)).RawValue());
    EXPECT_EQ(sent.placecardy(), (hero.y + Fix64(1)).RawValue());
    // The id is noted now, because `player` is set anew by each run and for seat 2002 is no longer
    // the one who placed the card.
    const std::int32_t maker = player->m_nPlayerId;

    // Every client runs the same frame records, the operation among them.
    auto run = [&](std::int32_t local) {
        session.Reset();
        Start(local);
        RunEmptyFrames(50);
        Packet::SingleFramePacket frame;
        frame.set_frame(GameData::g_uGameLogicFrame);
        // The operation names its maker in both runs, whoever is local, so in the second run it is
        // another player's card that lands.
        Packet::GameOpToClient& op = *frame.add_ops();
        op.set_playerid(maker);
        op.set_packetid(1);
        op.set_cardid(sent.cardid());
        op.set_slotid(sent.slotid());
        op.set_placecardx(sent.placecardx());
        op.set_placecardy(sent.placecardy());
        session.RunFrame(frame);
        // Gives the placed units time to appear before the battle is measured.
        RunEmptyFrames(30);
        ClientRun out;
        out.digest = session.Digest();
        // Gathers the maker's units except its hero, which is there without any card. The list
        // would otherwise never be empty, and the check that the card landed would prove nothing.
        for (Player* p : session.Seats())
            if (p->m_nPlayerId == maker)
                for (const auto& u : p->m_listUnits)
                    if (u.get() != p->m_hero.get())
                        out.placed.push_back(u->logicPosition());
        return out;
    };
    const ClientRun mine = run(2001);
    const ClientRun theirs = run(2002);
    ASSERT_FALSE(mine.placed.empty()) << "the card was placed from the frame record";
    EXPECT_EQ(mine.digest, theirs.digest);
    EXPECT_EQ(mine.placed, theirs.placed);
}

} // namespace

// ---- The face on the canvas's slot ----------------------------------------------

namespace {

// A slot laid out as the canvas's: "root/cardDetail" with its images, the
// full layout with "Mask" or the compact one with "cd" and "imgBg/bgCd".
Engine::GameObject* Slot(Engine::Runtime& runtime, bool compact, const std::string& name = "card (1)",
                         Engine::Transform* parent = nullptr)
{
    // The names and the nesting are the contract with the face, which finds its parts by path. In
    // the compact layout "bgCd" hangs under "imgBg" and there is no level, glow or name.
    Engine::GameObject* slot = runtime.createObject(name, parent);
    Engine::GameObject* root = runtime.createObject("root", &slot->transform());
    Engine::GameObject* detail = runtime.createObject("cardDetail", &root->transform());
    auto image = [&](const char* name, Engine::GameObject* parent) {
        Engine::GameObject* o = runtime.createObject(name, &parent->transform());
        o->addComponent<Engine::Image>();
        return o;
    };
    Engine::GameObject* bg = image("imgBg", detail);
    image("imgEnergy", detail);
    if (compact) {
        image("imgHead", detail);
        image("cd", detail);
        image("bgCd", bg);
    } else {
        Engine::GameObject* mask = runtime.createObject("Mask", &detail->transform());
        image("imgHead", mask);
        image("Glow", mask);
        image("imgLevel", detail);
        runtime.createObject("lblName", &detail->transform())->addComponent<Engine::Text>();
    }
    // The slot starts hidden, so a test that finds the root active knows that the face has shown
    // it.
    root->setActive(false);
    return slot;
}

Engine::Image* ImageAt(Engine::GameObject& slot, std::string_view path)
{
    // The path is relative to the slot. A path that does not exist gives null, as does an object
    // without an image.
    Engine::Transform* at = slot.transform().find(path);
    return at ? at->gameObject().getComponent<Engine::Image>() : nullptr;
}

} // namespace

TEST(SceneHandCardFace, BindsTheSlotFillsTheCooldownAndShowsAfterItsDelay)
{
    Engine::SteppedRuntime engine;
    Engine::GameObject* full = Slot(engine.runtime, false);
    auto* face = full->addComponent<SceneHandCardFace>();
    EXPECT_FALSE(face->Bound());
    // Adding the component does not look up the slot's parts; Bind does, and it has to come before
    // the first use of the face.
    face->Bind();
    ASSERT_TRUE(face->Bound());
    EXPECT_FALSE(face->Compact());
    EXPECT_FALSE(face->HasCooldown());
    face->SetGlow({0.5F, 0.25F, 0.125F, 1.0F});
    EXPECT_EQ(ImageAt(*full, "root/cardDetail/Mask/Glow")->color(), (Engine::Color{0.5F, 0.25F, 0.125F, 1.0F}));

    Engine::GameObject* small = Slot(engine.runtime, true);
    auto* compact = small->addComponent<SceneHandCardFace>();
    compact->Bind();
    ASSERT_TRUE(compact->HasCooldown());
    compact->SetFill(0.375F, 0.625F);
    EXPECT_FLOAT_EQ(ImageAt(*small, "root/cardDetail/cd")->fillAmount(), 0.375F);
    EXPECT_FLOAT_EQ(ImageAt(*small, "root/cardDetail/imgBg/bgCd")->fillAmount(), 0.625F);

    // Shown after 0.7 s of frames, not before.
    compact->DelayShow(0.7F);
    // Six steps make 0.6 s and two more make 0.8 s. The limit of 0.7 s falls between the checks,
    // so rounding in the summed steps cannot tip the result.
    engine.steps(6, 0.1);
    EXPECT_FALSE(compact->RootActive());
    engine.steps(2, 0.1);
    EXPECT_TRUE(compact->RootActive());

    // A tap bounces the slot to 0.8 of its scale and back in 0.2 s.
    small->transform().setLocalScale({1.5F, 1.5F, 1.5F});
    // Bound again after the scale was changed, so that the bounce starts from 1.5 and returns to
    // it.
    compact->Bind();
    compact->Bounce();
    float least = 1.5F;
    for (int i = 0; i < 10; ++i) {
        engine.steps(1, 0.025);
        least = std::min(least, small->transform().localScale().x);
    }
    // The low point is 0.8 * 1.5 = 1.2. The scale is sampled every 0.025 s, which need not meet
    // the exact bottom, hence the margin. Ten steps are 0.25 s, enough for the whole bounce.
    EXPECT_NEAR(least, 1.2F, 0.02F);
    EXPECT_FLOAT_EQ(small->transform().localScale().x, 1.5F);
    compact->Bounce();
    compact->Bounce(); // a second tap at once ends on the same scale
    engine.steps(12, 0.025);
    EXPECT_FLOAT_EQ(small->transform().localScale().x, 1.5F);
}

// Two towers of the treasure team stand at z 6 and z -6, and the card is held right over the
// first. That point is about 10.8 from the hero, far beyond the unit radius of 4, so the mark
// depends on the distance to the tower and not on whether the card could be dropped there.
TEST_F(HandCardRoad, ADraggedSoldierMarksTheArsenalTowersThatWouldAcceptIt)
{
    session.Reset();
    Start(2001, std::make_shared<ModelScenario::ScenarioMap>(), [] {
        Player& treasure =
            *ModelScenario::TeamOf(TroopManager::TreasureTroopId).addPlayer(std::make_unique<Player>(0, 0));
        treasure.AddBuilding(701, {Fix64::Zero, Fix64::Zero, Fix64(6)});
        treasure.AddBuilding(701, {Fix64::Zero, Fix64::Zero, Fix64(-6)});
    });
    // The reset freed the player that the fixture's card was bound to, so a new card is bound to
    // the new one.
    Bind();
    const Troop* treasure = GameData::g_troopManager->GetTreasureTroop();
    ASSERT_NE(treasure, nullptr);
    const auto& towers = treasure->listPlayer().front()->m_listUnits;
    ASSERT_EQ(towers.size(), 2U);
    // With a distance of zero the marks would say nothing about nearness. The tables have to
    // supply a real value for the test to mean something.
    ASSERT_GT(GameData::g_fixAcceptCardDistance, Fix64::Zero);
    const FixVector3 at = towers[0]->logicPosition();
    scene.ground[1] = {static_cast<float>(at.x), 0.0F, static_cast<float>(at.z)};
    card->OnBeginDrag(7, {1, 10});
    card->OnDrag(7, {1, 10});
    EXPECT_EQ(towers[0]->m_bIsInPlaceRange, BattleUnitObject::InPlaceZone::ArensalTowerAccept);
    EXPECT_EQ(towers[1]->m_bIsInPlaceRange, BattleUnitObject::InPlaceZone::None) << "the far tower";
    EXPECT_EQ(player->m_hero->m_bIsInPlaceRange, BattleUnitObject::InPlaceZone::None)
        << "a unit without a normal attack marks no targets";
    card->CancelPlace();
    EXPECT_EQ(towers[0]->m_bIsInPlaceRange, BattleUnitObject::InPlaceZone::None) << "the hold's end clears the marks";
    EXPECT_FALSE(net->PlacedCard.has_value());
}

// ---- The hand's slots on the canvas ---------------------------------------------

class HandSlots : public HandCardBattle {
protected:
    // The panel object with `count` slots, the slots told who the local player is.
    HotFix_Common::HandCardSlots* MakeSlots(int count)
    {
        // The slots are built under the panel before the component is added. The player is handed
        // over as a function that reads the fixture's member on each call, so the component
        // follows a later change of `player` and keeps no pointer of its own from here.
        Engine::GameObject* panel = engine.runtime.createObject("LocalPlayerInfo");
        for (int i = 0; i < count; ++i)
            Slot(engine.runtime, false, "card (" + std::to_string(i + 1) + ")", &panel->transform());
        auto* slots = panel->addComponent<HotFix_Common::HandCardSlots>();
        slots->player = [this] { return player; };
        return slots;
    }

    // Belongs to the derived fixture, so it is still alive when TearDown resets the session, in
    // the same order as in play: the canvas outlives the battle.
    Engine::SteppedRuntime engine;
};

// A local panel of the model's kind: it fills the slots itself.
class OwnPanel final : public HotFix_Common::BattlePlayerStatusViewLocal {
public:
    // Both calls do nothing on purpose: the test needs the panel to be there, not to fill
    // anything, so whatever appears in a slot must have come from HandCardSlots.
    void SetPlayer(Player* /*player*/) override {}
    void Init() override {}
};

// The battle canvas outlives a reset, which frees the players: a slot's card
// lets go of its player before its frame reads anything of it (the address
// sanitizer reports the read of a freed player otherwise).
TEST_F(HandSlots, ASlotLetsGoOfItsPlayerWhenTheBattleIsReset)
{
    Engine::GameObject* slot = Slot(engine.runtime, false);
    auto* card = slot->addComponent<HotFix_Common::SceneBattleCard>();
    // The inner card is made by the component's first frame, so Card() is asked for after one
    // step.
    engine.steps(1);
    ASSERT_NE(card->Card(), nullptr);
    card->Card()->SetCardData(player, player->m_cardsInHands.m_listNormalCard.front());
    card->Card()->playerLocal = player;
    engine.steps(2);
    // Frames that run during a live battle must not drop the player; without this check a slot
    // that always let go would pass the test as well.
    ASSERT_EQ(card->Card()->player(), player) << "a player of the battle is kept";
    ASSERT_NE(card->Card()->cardData(), nullptr);

    session.Reset();
    // The fixture's own pointer dangles after the reset, so it is cleared before any more frames
    // run.
    player = nullptr;
    engine.steps(2);
    EXPECT_EQ(card->Card()->player(), nullptr);
    EXPECT_EQ(card->Card()->cardData(), nullptr);
    EXPECT_EQ(card->Card()->playerLocal, nullptr);
}

TEST_F(HandSlots, TheSlotsShowTheHandAndCanBeDraggedWhileTheEnergyPays)
{
    const auto& hand = player->m_cardsInHands.m_listNormalCard;
    // One slot more than there are cards, to see what a slot past the end of the hand does.
    HotFix_Common::HandCardSlots* slots = MakeSlots(static_cast<int>(hand.size()) + 1);
    // A replay shows no hand.
    GameData::g_bReplayMode = true;
    engine.steps(1);
    const std::vector<HotFix_Common::SceneBattleCard*> shown = slots->Slots();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front()->Card()->cardData(), nullptr);
    GameData::g_bReplayMode = false;
    engine.steps(1);
    ASSERT_EQ(shown.size(), hand.size() + 1);
    // A starting value above the costs in use; the loop lowers it to the cheapest card in the
    // hand.
    std::int32_t cheapest = 1000;
    for (std::size_t i = 0; i < hand.size(); ++i) {
        ASSERT_NE(shown[i]->Card(), nullptr);
        EXPECT_EQ(shown[i]->Card()->cardData(), hand[i]) << "slot " << i;
        EXPECT_EQ(shown[i]->Card()->playerLocal, player);
        cheapest = std::min(cheapest, hand[i]->m_cardBase->m_nCardEnergy);
    }
    EXPECT_EQ(shown.back()->Card()->cardData(), nullptr) << "a slot beyond the hand shows nothing";

    // Below every cost nothing can be dragged; at a card's cost it can.
    for (const std::int32_t energy : {cheapest - 1, cheapest, 10}) {
        SCOPED_TRACE(energy);
        // Sets the energy directly and runs one frame, in which the slots pass the new answer on
        // to their cards. The battle itself does not advance, so no energy is added in between.
        player->Energy(energy);
        engine.steps(1);
        for (std::size_t i = 0; i < hand.size(); ++i)
            EXPECT_EQ(shown[i]->Card()->CanDrag(), hand[i]->m_cardBase->m_nCardEnergy <= energy) << "slot " << i;
    }

    // Once the player has a local panel of its own, the slots are left to it.
    OwnPanel panel;
    player->playerStatusView = &panel;
    // The slot is emptied by hand. Were the slots still being filled, the next frame would put the
    // card back, so an empty slot shows that they leave it alone.
    shown.front()->Card()->SetCardData(player, nullptr);
    engine.steps(1);
    EXPECT_EQ(shown.front()->Card()->cardData(), nullptr);
    // Hands the slots back, and also removes the pointer to a local object, which is destroyed at
    // the end of this test while the player lives on until TearDown.
    player->playerStatusView = nullptr;
    engine.steps(1);
    EXPECT_EQ(shown.front()->Card()->cardData(), hand.front());
}

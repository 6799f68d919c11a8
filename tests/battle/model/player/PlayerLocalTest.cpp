// The local player: the joystick's deflection becomes the hero's direction
// only while the hero can move, the direction goes out in hundredths, the
// scene's joystick is made outside replays and shown only while the hero
// lives, and the hand and hero events reach a local status panel.

#include "ModelTestSupport.h"

#include "NetPacket.pb.h"
#include "battle/model/player/PlayerLocal.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/view/BattlePlayerStatusViewLocal.h"
#include "battle/view/BattleViews.h"

#include <string>
#include <vector>

namespace BattleTest {
namespace {

// Checks the local player through two recording doubles, this scene view and the status panel
// below, which append a string for each call of interest. The fixture installs the view before a
// test makes its player, so the calls made during creation are caught too, while a panel is
// attached by hand where a test needs one. Tests clear the log between stages and compare either
// the whole sequence or its last entry. Directions are read back from the player itself and from
// the commands cached by the network layer.
class RecordingLocalView final : public HotFix_Common::LocalPlayerView {
public:
    void OnInit(HotFix_Common::PlayerLocal&) override { calls.push_back("init"); }
    void MakeJoystick(HotFix_Common::PlayerLocal&) override
    {
        calls.push_back("joystick");
        made = true;
    }
    // Becomes true only through MakeJoystick, so the player sees a scene without a joystick until
    // it has asked for one.
    [[nodiscard]] bool HasJoystick() const override { return made; }
    void SetJoystickActive(bool active) override { calls.push_back(active ? "shown" : "hidden"); }
    std::vector<std::string> calls;
    bool made = false;
};

// Setting the player and Init leave no entry, so the log holds just the hand, place zone and hero
// events that the player passes on.
class RecordingLocalPanel final : public HotFix_Common::BattlePlayerStatusViewLocal {
public:
    void SetPlayer(HotFix_Common::Player*) override {}
    void Init() override {}
    void ShowCardList() override { calls.push_back("list"); }
    void ShowPlaceZone(std::int32_t type) override { calls.push_back("zone " + std::to_string(type)); }
    void HidePlaceZone() override { calls.push_back("hide zone"); }
    void ChangePlaceZone(bool inRange) override { calls.push_back(inRange ? "in range" : "out of range"); }
    // Constantly true, so a false answer from the player can only come from having no panel.
    [[nodiscard]] bool PlaceZoneVisible() const override { return true; }
    void HeroRespawn() override { calls.push_back("respawn"); }
    void OnHeroDie() override { calls.push_back("die"); }
    std::vector<std::string> calls;
};

class PlayerLocalTest : public ModelTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first; the view must then be installed before MakeLocal runs,
        // or its init call would be missed.
        ModelTest::SetUp();
        HotFix_Common::BattleViewSet set;
        set.localPlayer = &view;
        HotFix_Common::BattleViews::Install(set);
    }
    void TearDown() override
    {
        // The installed set points at a member of this fixture, so it is removed before the
        // fixture goes away. Replay mode is a global and would otherwise carry over into the next
        // test.
        HotFix_Common::BattleViews::Clear();
        GameData::g_bReplayMode = false;
        ModelTest::TearDown();
    }
    HotFix_Common::PlayerLocal& MakeLocal()
    {
        // Entry 1001 must produce the local kind of player, which the cast checks. EXPECT is used
        // because the ASSERT macros work only in functions that return void.
        auto* local = dynamic_cast<HotFix_Common::PlayerLocal*>(&Make(Entry(1001, 1, 1, {})));
        EXPECT_NE(local, nullptr);
        return *local;
    }
    RecordingLocalView view;
};

// Movability counts twice: when a deflection arrives, where an immobile hero stores zero, and when
// the direction is read, where the stored value is hidden but kept.
TEST_F(PlayerLocalTest, TheDeflectionIsTheHerosUnitDirectionWhileItCanMove)
{
    HotFix_Common::PlayerLocal& me = MakeLocal();
    ASSERT_NE(me.m_hero, nullptr);
    struct Case {
        const char* name;
        float x, y;
        bool canMove;
        float wantX, wantY;
    };
    // The deflection (0.3, 0.4) has length 0.5, and dividing by it gives (0.6, 0.8). The tiny
    // deflection must give zero rather than be scaled up to a full direction.
    const Case cases[] = {
        {"scaled to unit length", 0.3F, 0.4F, true, 0.6F, 0.8F},
        {"released", 0.0F, 0.0F, true, 0.0F, 0.0F},
        {"a deflection below the threshold", 0.000001F, 0.0F, true, 0.0F, 0.0F},
        {"the hero cannot move", 0.3F, 0.4F, false, 0.0F, 0.0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        me.m_hero->m_movable = c.canMove;
        me.OnJoystickValue(c.x, c.y);
        me.m_hero->m_movable = true; // what was stored, read while it can move
        EXPECT_FLOAT_EQ(me.JoystickPosition().x, c.wantX);
        EXPECT_FLOAT_EQ(me.JoystickPosition().y, c.wantY);
    }

    // Sent in hundredths, truncated, once the battle has started.
    GameData::g_uGameLogicFrame = GameData::g_uGameStartFrame + 1;
    // The last case stored zero, so the deflection is given again before the command is built.
    me.OnJoystickValue(0.3F, 0.4F);
    net.AddCommand();
    const std::vector<Packet::GameOpToServer> sent = net.CachedSendCommand();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().x(), 60);
    EXPECT_EQ(sent.back().y(), 80);

    // A hero that stops being able to move gives no direction, though the
    // stick is still held; a dead hero neither.
    me.m_hero->m_movable = false;
    EXPECT_FLOAT_EQ(me.JoystickPosition().x, 0.0F);
    me.m_hero->m_movable = true;
    // The direction returns without a new joystick event, which shows that being immobile did not
    // erase it.
    EXPECT_FLOAT_EQ(me.JoystickPosition().x, 0.6F);
    me.m_hero->m_bKilled = true;
    EXPECT_FLOAT_EQ(me.JoystickPosition().x, 0.0F);
    EXPECT_FLOAT_EQ(me.JoystickPosition().y, 0.0F);
}

TEST_F(PlayerLocalTest, TheJoystickIsMadeOutsideReplaysAndShownOnlyWhileTheHeroLives)
{
    HotFix_Common::PlayerLocal& me = MakeLocal();
    EXPECT_EQ(view.calls, (std::vector<std::string>{"init", "joystick"}));
    EXPECT_EQ(net.Player(), &me) << "the network layer's local player";
    view.calls.clear();
    Step();
    EXPECT_EQ(view.calls, (std::vector<std::string>{"shown"}));
    // Only the flag is set and no death event is sent, so the hiding has to come from the player's
    // own frame update.
    me.m_hero->m_bKilled = true;
    view.calls.clear();
    Step();
    ASSERT_FALSE(view.calls.empty());
    EXPECT_EQ(view.calls.back(), "hidden") << "hidden in the next logic frame";

    me.OnJoystickValue(1.0F, 0.0F);
    view.calls.clear();
    me.DisableJoystick();
    EXPECT_EQ(view.calls, (std::vector<std::string>{"hidden"}));
    // A dead hero reads as zero anyway, so it is revived before the direction is checked.
    me.m_hero->m_bKilled = false;
    EXPECT_FLOAT_EQ(me.JoystickPosition().x, 0.0F) << "disabling zeroes the direction";
    me.EnableJoystick();
    EXPECT_EQ(view.calls.back(), "shown");
}

TEST_F(PlayerLocalTest, AReplayMakesNoJoystick)
{
    // Has to be set before the player is made, because the joystick is created along with the
    // player.
    GameData::g_bReplayMode = true;
    MakeLocal();
    EXPECT_EQ(view.calls, (std::vector<std::string>{"init"}));
}

TEST_F(PlayerLocalTest, HandAndHeroEventsReachALocalPanelAndNothingElse)
{
    HotFix_Common::PlayerLocal& me = MakeLocal();
    EXPECT_FALSE(me.PlaceZoneVisible()) << "no panel";
    // Without a panel these calls must simply do nothing; the panel's log later starts with the
    // second ShowCardList.
    me.ShowCardList();
    me.HidePlaceZone();
    RecordingLocalPanel panel;
    me.playerStatusView = &panel;
    me.ShowCardList();
    me.ShowPlaceZone(3);
    me.ChangePlaceZone(true);
    me.ChangePlaceZone(false);
    me.HidePlaceZone();
    me.HeroRespawn();
    me.OnHeroDie();
    EXPECT_TRUE(me.PlaceZoneVisible());
    EXPECT_EQ(panel.calls,
              (std::vector<std::string>{"list", "zone 3", "in range", "out of range", "hide zone", "respawn", "die"}));
    // The panel is a local variable and ends with this test body, while the player is not owned
    // here, so the pointer is taken back first.
    me.playerStatusView = nullptr;
}

} // namespace
} // namespace BattleTest

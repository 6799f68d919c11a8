// The login screen and the shop of the client's own screens, driven through
// the engine's input on the stepped clock as a person would with the mouse
// and the keyboard. The login signs in to the loopback lobby server; every
// wait on the lobby client (its own thread) or on the server is bounded in
// wall time and waits for the event itself, never for an order of the two.
// The shop's chest reveal runs on the stepped clock alone.

#include "ScreenWalk.h"

#include "NetPacket.pb.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/ui/Text.h"
#include "hotfix/LobbyBindings.h"
#include "hotfix/StartAppUI.h"
#include "lobby/LobbyTestServer.h"
#include "runner/ScreenBattles.h"
#include "services/locale/LocaleManager.h"
#include "services/media/AudioManager.h"
#include "shell/hosts/ScreenHost.h"
#include "shell/widgets/CardJumpOut.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using TestServers::LobbyPeer;
using TestServers::LobbyTestServer;
using namespace std::chrono_literals;

class LoginShopScreens : public ScreenWalk {
protected:
    void SetUp() override
    {
        StartAppUI::ResetProcessState();
        UseOwnSettings();
        StartScreens();
    }
    void TearDown() override
    {
        LobbyBindings::Close();
        LobbyBindings::Configure(std::nullopt);
        StopScreens();
        AudioManager::SetClipLoader({});
        StartAppUI::ResetProcessState();
        DropOwnSettings();
    }

    static std::string CardName(const char* id)
    {
        const std::optional<std::string> name = LocaleManager::GetStringById("cardname", "null", id);
        EXPECT_TRUE(name.has_value()) << id;
        return name.value_or(id);
    }
    static std::string Text(const char* catalog, const char* id, const std::string& value = {})
    {
        const std::optional<std::string> text = LocaleManager::GetStringById("system", catalog, id);
        EXPECT_TRUE(text.has_value()) << catalog << "." << id;
        std::string line = text.value_or(id);
        if (const std::size_t at = line.find("{0}"); at != std::string::npos)
            line.replace(at, 3, value);
        return line;
    }
    void Boot()
    {
        ASSERT_NO_FATAL_FAILURE(BootStartScene());
        Click("StartButton");
        ASSERT_NE(m_runtime->findObject("LoginCanvas"), nullptr);
    }
    void UseLobby(const LobbyTestServer& server)
    {
        LobbyBindings::Configure(LobbyBindings::EndPoint{"127.0.0.1", server.port()});
    }
    // The client's sign-in as the server reads it: the room request and its first player's name.
    static std::optional<Packet::RoomPacket> ReadSignIn(LobbyPeer& peer)
    {
        const std::optional<TestServers::Bytes> frame = peer.readFrame(kBound);
        if (!frame || frame->size() < 4)
            return std::nullopt;
        Packet::NetPacket packet;
        Packet::RoomPacket room;
        if (!packet.ParseFromArray(frame->data() + 4, static_cast<int>(frame->size() - 4)) ||
            packet.opcode() != Packet::ROOM || !room.ParseFromString(packet.opdata()))
            return std::nullopt;
        return room;
    }
    static TestServers::Bytes RoomAnswer(Packet::RoomCommand command)
    {
        Packet::RoomPacket room;
        room.set_command(command);
        room.set_roomid(7);
        room.set_ownerid(1001);
        Packet::NetPacket packet;
        packet.set_opcode(Packet::ROOM);
        packet.set_opdata(room.SerializeAsString());
        const std::string bytes = packet.SerializeAsString();
        return LobbyTestServer::frame(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
    // Signs in as "Ada" up to the server's reading of the request.
    std::unique_ptr<LobbyPeer> SignInUpToTheRequest(LobbyTestServer& server)
    {
        Type("NameField", "Ada");
        Click("LoginButton");
        EXPECT_EQ(TextOf("Status"), Text("Login", "connecting", "127.0.0.1:" + std::to_string(server.port())));
        std::unique_ptr<LobbyPeer> peer = server.accept(kBound);
        EXPECT_NE(peer, nullptr) << "the client connects";
        if (!peer)
            return peer;
        // The request goes out once the client's connect callback has run
        // on the main thread: frames run until the screen says so.
        EXPECT_TRUE(FramesUntil([&] { return TextOf("Status") == Text("Login", "waiting"); })) << TextOf("Status");
        const std::optional<Packet::RoomPacket> room = ReadSignIn(*peer);
        EXPECT_TRUE(room.has_value()) << "a room request";
        if (room) {
            EXPECT_EQ(room->command(), Packet::ENTER);
            EXPECT_EQ(room->players_size(), 1);
            if (room->players_size() == 1) {
                EXPECT_EQ(room->players(0).nickname(), "Ada");
            }
        }
        return peer;
    }
};

TEST_F(LoginShopScreens, WithoutALobbyTheLoginButtonGoesOnOffline)
{
    Boot();
    EXPECT_EQ(TextOf("LobbyLine"), Text("Login", "no_lobby"));
    EXPECT_FALSE(Shown("OfflineButton"));
    Click("LoginButton");
    EXPECT_EQ(m_runtime->findObject("LoginCanvas"), nullptr);
    EXPECT_NE(m_runtime->findObject("MainCanvas"), nullptr);
}

TEST_F(LoginShopScreens, SignsInToTheLoopbackLobbyAndOpensTheMainScreen)
{
    LobbyTestServer server;
    UseLobby(server);
    Boot();
    EXPECT_EQ(TextOf("LobbyLine"), Text("Login", "lobby", "127.0.0.1:" + std::to_string(server.port())));
    std::unique_ptr<LobbyPeer> peer = SignInUpToTheRequest(server);
    ASSERT_NE(peer, nullptr);
    EXPECT_FALSE(Interactable("LoginButton")) << "one sign-in at a time";
    EXPECT_NE(m_runtime->findObject("LoginCanvas"), nullptr) << "no main screen before the lobby's answer";
    ASSERT_TRUE(peer->send(RoomAnswer(Packet::ENTER)));
    EXPECT_TRUE(FramesUntil([&] { return m_runtime->findObject("MainCanvas") != nullptr; }));
    EXPECT_EQ(m_runtime->findObject("LoginCanvas"), nullptr);
}

// The lobby closes the connection before it answers: the client connects
// again by itself and the screen sends its request again on the new one.
TEST_F(LoginShopScreens, ASignInWhoseConnectionWasLostIsSentAgain)
{
    LobbyTestServer server;
    UseLobby(server);
    Boot();
    std::unique_ptr<LobbyPeer> first = SignInUpToTheRequest(server);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(Shown("OfflineButton")) << "the player may give up meanwhile";
    first->close();
    std::unique_ptr<LobbyPeer> second = server.accept(kBound);
    ASSERT_NE(second, nullptr) << "the client connects again";
    // The second request is written once the callback of the new connection
    // has run on the main thread; the read waits for it while frames run.
    std::optional<Packet::RoomPacket> again;
    std::atomic<bool> done{false};
    std::thread reader([&] {
        again = ReadSignIn(*second);
        done = true;
    });
    EXPECT_TRUE(FramesUntil([&] { return done.load(); }));
    reader.join();
    ASSERT_TRUE(again.has_value());
    ASSERT_EQ(again->players_size(), 1);
    EXPECT_EQ(again->players(0).nickname(), "Ada");
    ASSERT_TRUE(second->send(RoomAnswer(Packet::ENTER)));
    EXPECT_TRUE(FramesUntil([&] { return m_runtime->findObject("MainCanvas") != nullptr; }));
}

TEST_F(LoginShopScreens, GoingOnOfflineWhileWaitingLetsTheLobbyGo)
{
    LobbyTestServer server;
    UseLobby(server);
    Boot();
    std::unique_ptr<LobbyPeer> peer = SignInUpToTheRequest(server);
    ASSERT_NE(peer, nullptr);
    Click("OfflineButton");
    EXPECT_NE(m_runtime->findObject("MainCanvas"), nullptr);
    EXPECT_TRUE(peer->waitClosedByClient(kBound));
}

TEST_F(LoginShopScreens, WithALobbyTheNameIsAskedFirst)
{
    LobbyTestServer server;
    UseLobby(server);
    Boot();
    Click("LoginButton");
    EXPECT_EQ(TextOf("Status"), Text("Login", "no_name"));
    EXPECT_TRUE(Interactable("LoginButton"));
    EXPECT_NE(m_runtime->findObject("LoginCanvas"), nullptr);
}

// A lobby that turns the sign-in down or answers nonsense: the reason on the
// status line, the button again, the offline way open; nothing breaks.
TEST_F(LoginShopScreens, ARefusedSignInShowsWhyAndLetsThePlayerGoOnOffline)
{
    const std::string notAPacket = "\xff\xff\xff";
    const struct {
        const char* name;
        TestServers::Bytes answer;
        const char* line;
    } cases[] = {
        {"version refused", RoomAnswer(Packet::ENTER_ERROR_VERSION), "turned_down"},
        {"not a packet", LobbyTestServer::frame(std::vector<std::uint8_t>(notAPacket.begin(), notAPacket.end())),
         "bad_answer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Engine::LogCapture log;
        LobbyTestServer server;
        UseLobby(server);
        Boot();
        std::unique_ptr<LobbyPeer> peer = SignInUpToTheRequest(server);
        ASSERT_NE(peer, nullptr);
        ASSERT_TRUE(peer->send(c.answer));
        EXPECT_TRUE(FramesUntil([&] { return TextOf("Status") == Text("Login", c.line); })) << TextOf("Status");
        EXPECT_TRUE(Shown("OfflineButton"));
        EXPECT_TRUE(Interactable("LoginButton"));
        EXPECT_EQ(m_runtime->findObject("MainCanvas"), nullptr);
        EXPECT_TRUE(peer->waitClosedByClient(kBound)) << "the client lets the lobby go";
        Click("OfflineButton");
        EXPECT_NE(m_runtime->findObject("MainCanvas"), nullptr);
    }
}

TEST_F(LoginShopScreens, ALobbyThatRefusesTheConnectionIsReportedAndTriedAgain)
{
    LobbyTestServer server(LobbyTestServer::Mode::Refuse);
    UseLobby(server);
    Boot();
    const std::string endPoint = "127.0.0.1:" + std::to_string(server.port());
    Type("NameField", "Ada");
    Click("LoginButton");
    // Three refused attempts end the client; the screen says so.
    EXPECT_TRUE(FramesUntil([&] { return TextOf("Status") == Text("Login", "unreachable", endPoint); }))
        << TextOf("Status");
    EXPECT_TRUE(Shown("OfflineButton"));
    EXPECT_TRUE(Interactable("LoginButton"));
    // Once the lobby listens, the same button signs in.
    server.listen();
    Click("LoginButton");
    std::unique_ptr<LobbyPeer> peer = server.accept(kBound);
    ASSERT_NE(peer, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return TextOf("Status") == Text("Login", "waiting"); })) << TextOf("Status");
    ASSERT_TRUE(ReadSignIn(*peer).has_value());
    ASSERT_TRUE(peer->send(RoomAnswer(Packet::ENTER)));
    EXPECT_TRUE(FramesUntil([&] { return m_runtime->findObject("MainCanvas") != nullptr; }));
}

class ShopScreen : public LoginShopScreens {
protected:
    void OpenShop()
    {
        Boot();
        Click("LoginButton");
        Click("ShopButton");
        Frames(1); // the shop's widgets start
        Engine::GameObject* shop = m_runtime->findObject("ShopCanvas");
        ASSERT_NE(shop, nullptr);
        const auto* host = shop->getComponent<ScreenHost>();
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(host->kind().name, "ShopUI");
        EXPECT_TRUE(host->bound());
        Engine::GameObject* reveal = m_runtime->findObject("ChestReveal");
        ASSERT_NE(reveal, nullptr);
        m_reveal = reveal->getComponent<CardJumpOut>();
        ASSERT_NE(m_reveal, nullptr);
    }
    CardJumpOut* m_reveal = nullptr;
};

TEST_F(ShopScreen, OpensOverTheMainScreenOnTheChestPage)
{
    OpenShop();
    EXPECT_EQ(TextOf("ShopTitle"), Text("Shop", "title"));
    EXPECT_TRUE(Shown("ChestPage"));
    EXPECT_FALSE(Shown("WalletPage"));
    EXPECT_TRUE(Shown("Chest"));
    EXPECT_FALSE(Shown("Card"));
    EXPECT_TRUE(Interactable("OpenButton"));
    EXPECT_FALSE(Interactable("NextButton"));
    EXPECT_EQ(TextOf("ShopHint"), Text("Shop", "hint_open"));
    EXPECT_NE(m_runtime->findObject("TabSelectedLine"), nullptr) << "the tab line's underline";
    Click("ShopClose");
    Frames(1);
    EXPECT_EQ(m_runtime->findObject("ShopCanvas"), nullptr);
    EXPECT_NE(m_runtime->findObject("MainCanvas"), nullptr);
}

// The chest's four rewards one at a time: gold counting up, a card, stone
// (skipped through its count-up by a tap), a card; then the gold page counts
// the gold up and shows a cell per reward.
TEST_F(ShopScreen, TheChestRevealsItsRewardsOneATime)
{
    OpenShop();
    Engine::LogCapture log;
    Click("OpenButton");
    EXPECT_FALSE(Interactable("OpenButton"));
    EXPECT_EQ(TextOf("RewardsLeft"), "4");
    EXPECT_FALSE(Shown("Card")) << "the chest has not opened yet";
    EXPECT_FALSE(Shown("Inside"));

    struct Stage {
        const char* name;
        bool card;
        std::string title; // the card's name or the item's
        const char* left;
        int amount; // a currency's final amount
    };
    const Stage stages[] = {{"gold", false, Text("Shop", "gold"), "3", 500},
                            {"card 1001", true, CardName("1001"), "2", 0},
                            {"stone, tapped during its count", false, Text("Shop", "stone"), "1", 20},
                            {"card 1003", true, CardName("1003"), "0", 0}};
    for (std::size_t i = 0; i < std::size(stages); ++i) {
        const Stage& s = stages[i];
        SCOPED_TRACE(s.name);
        // The chest opens (its closing state first from the second reward on).
        ASSERT_TRUE(FramesUntil([&] { return m_reveal->jumpAmount() == static_cast<int>(i) + 1; }));
        EXPECT_TRUE(Shown("Card"));
        Frame(); // the screen's step after the updates
        EXPECT_TRUE(Shown("Inside")) << "the chest looks open";
        EXPECT_FALSE(Shown("Lock"));
        EXPECT_EQ(Shown("CardFace"), s.card);
        EXPECT_EQ(Shown("ItemFace"), !s.card);
        EXPECT_EQ(TextOf(s.card ? "CardName" : "ItemName"), s.title);
        EXPECT_EQ(TextOf("RewardsLeft"), s.left);
        EXPECT_FALSE(Interactable("NextButton")) << "before the card's jump has ended";
        Click("NextButton");
        EXPECT_EQ(m_reveal->jumpAmount(), static_cast<int>(i) + 1) << "a tap before the end does nothing";
        ASSERT_TRUE(FramesUntil([&] { return Interactable("NextButton"); }));
        EXPECT_EQ(TextOf("ShopHint"), Text("Shop", "hint_next"));
        if (!s.card) {
            const bool tapDuringCount = s.amount == 20;
            if (!tapDuringCount) {
                Run(CardJumpOut::kCountSeconds);
                EXPECT_EQ(TextOf("ItemAmount"), std::to_string(s.amount));
            } else {
                EXPECT_TRUE(m_reveal->counting());
                EXPECT_NE(TextOf("ItemAmount"), std::to_string(s.amount));
            }
        }
        Click("NextButton");
        if (!s.card) {
            EXPECT_EQ(TextOf("ItemAmount"), std::to_string(s.amount)) << "the final amount at once";
        }
    }
    EXPECT_EQ(TextOf("ShopHint"), Text("Shop", "hint_done"));
    EXPECT_TRUE(Interactable("OpenButton"));
    EXPECT_FALSE(Interactable("NextButton"));

    Click("Tab_tab_gold");
    EXPECT_FALSE(Shown("ChestPage"));
    EXPECT_TRUE(Shown("WalletPage"));
    EXPECT_EQ(TextOf("WalletChange"), "+500");
    Run(1.6);
    EXPECT_EQ(TextOf("WalletValue"), "500");
    Engine::GameObject* cells = m_runtime->findObject("Cells");
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->childCount(), 4u);
    EXPECT_EQ(TextOf("CellName_1"), Text("Shop", "gold"));
    EXPECT_EQ(TextOf("CellName_2"), CardName("1001"));
    Click("Tab_tab_chest");
    EXPECT_TRUE(Shown("ChestPage"));
    EXPECT_FALSE(Shown("WalletPage"));
    for (const Engine::LogCapture::Line& line : log.lines())
        EXPECT_NE(line.level, Engine::LogLevel::Error) << line.text;
}

} // namespace

#pragma once
// The battle scene's flow, from the moment the load screen announces that its
// own work is done ("LOADDER_INIT_SUCCESSED") to the result screen:
//
//   WaittingForLoadder -> LoadResource -> BattleLogicInit -> InitPlayerView -> EnterBattle -> Playing
//
// Loading: the battle session begins the battle (the map of the room type,
// GameData::g_map and the energy cap), the object pool warms up, the map
// template is instantiated with its position markers (MapObject::Init, then
// the bootstrap BattleLogicMB: progress 70), the navigation object (90),
// the grid one column per rendered frame (90 + 10 x share), 100, 0.2 s of
// engine time, 101. Offline the progress goes to the first registered load
// mediator every rendered frame; online GAME_INIT goes to the battle server
// every 0.1 s while the integer progress rose (or is 100). The session then
// finishes the start (battle logic, seed, seats, battle-ready step); once
// every unit has its view, offline battles enter at once, online ones send
// GAME_PREPARED every second until GAME_START. GAME_START comes on the UDP
// receive thread: it only sets a latch, which the main thread honours in
// InitPlayerView, so an early one is kept, never lost, and never skips the
// battle start. Playing: the scene buttons' visibility, one step of the
// battle session per rendered frame, the end of the battle (the wait, the
// result screen: BattleMediatorEnd.cpp).
//
// A room type without a map or a map without a positions template is
// logged and shown as a network error; the battle never waits for a load
// that cannot come. Main thread, but for the GAME_START latch.

#include "scene/flow/BattleLevelSource.h"
#include "scene/flow/BattleLogicMB.h"
#include "scene/flow/BattleScreens.h"

#include "NetPacket.pb.h"
#include "battle/loop/BattleSession.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "mvc/Mediator.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class Runtime;
class Terrain;
} // namespace Engine

namespace HotFix_Common {
class SceneFogViews;
class TutorialView;
class Terrain;
} // namespace HotFix_Common

enum class BattleInitState : std::int32_t {
    None = 0,
    WaittingForLoadder = 1,
    LoadResource = 2,
    BattleLogicInit = 3,
    InitPlayerView = 4,
    EnterBattle = 5,
    Playing = 6,
};

// What the opener of the battle scene hands over: the battle to run and who drives it.
struct BattleSetup {
    HotFix_Common::BattleSession* session = nullptr;
    // The start packet (kept alive here for the battle).
    std::shared_ptr<const Packet::GameInitPacket> start;
    HotFix_Common::BattleSession::Content content;
    // Where the map's templates come from; none: the shipped bundles.
    std::shared_ptr<HotFix_Common::BattleLevelSource> level;
    // Where the screens around the battle open; none: the native stand-ins.
    std::shared_ptr<BattleScreens> screens;
    // Online: GAME_INIT, GAME_PREPARED and GAME_START with the battle server.
    bool online = false;
    // The view set's fog of war, bound to the scene's "FogOfWar" when the map
    // has loaded; none: the battle has no fog (the card preview, the bench).
    HotFix_Common::SceneFogViews* fog = nullptr;
    // The tutorial's pointers (its finger, highlights, indicator, card line
    // and task line), brought by the layer that owns their overlays; none:
    // the null view. It must outlive the battle.
    HotFix_Common::TutorialView* tutorial = nullptr;
    // A driver's hooks around each playing step: before it (false: no step
    // in this frame) and after it.
    std::function<bool()> beforeStep;
    std::function<void()> afterStep;
};

class BattleMediator : public Mvc::Mediator {
public:
    static inline const std::string NAME = "BattleMediator";
    static inline const std::string LOADDER_INIT_SUCCESSED = "LOADDER_INIT_SUCCESSED";
    static inline const std::string GAME_START = "GAME_START";
    static inline const std::string UDP_DISCONNECTED = "UDP_DISCONNECTED";
    static inline const std::string UDP_RECONNECTED = "UDP_RECONNECTED";
    static inline const std::string SHOW_GAME_STATUS = "SHOW_GAME_STATUS";
    static inline const std::string LOG_SAVE_SUCCESS = "BattleMediator.LOG_SAVE_SUCCESS";
    // The load screens that take the offline progress, in the order asked.
    static inline const std::vector<std::string> kLoadMediators = {"Battle1V1LoadMediator", "BattleLoadMediator",
                                                                   "Battle3V3LoadMediator", "Battle2V2LoadMediator"};

    BattleMediator(Engine::GameObject* canvas, BattleSetup setup);
    ~BattleMediator() override;

    [[nodiscard]] std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const Mvc::Notification& notification) override;
    void onRemove() override;

    // The per-frame step.
    void update();

    [[nodiscard]] BattleInitState State() const noexcept { return m_initState; }
    [[nodiscard]] float Progress() const noexcept { return m_nProgress; }
    [[nodiscard]] std::int32_t SentProgress() const noexcept { return m_nSentProgress; }
    [[nodiscard]] bool LoadFailed() const noexcept { return m_bLoadFailed; }
    // GAME_INIT and GAME_PREPARED messages handed to the network manager.
    [[nodiscard]] std::int32_t InitMessages() const noexcept { return m_nInitMessages; }
    [[nodiscard]] std::int32_t PreparedMessages() const noexcept { return m_nPreparedMessages; }
    [[nodiscard]] bool GameStartLatched() const noexcept { return m_gameStart.load(); }
    [[nodiscard]] const std::vector<std::string>& ResultScenes() const noexcept { return m_listResultScene; }
    [[nodiscard]] HotFix_View::BattleLogicMB* LogicMB() const noexcept { return logicMB.get(); }
    [[nodiscard]] HotFix_Common::BattleLogic* Logic() const noexcept { return battleLogic; }
    [[nodiscard]] Engine::GameObject* Root() const noexcept { return _root.get(); }

    // Scene controls (BattleMediatorEnd.cpp).
    void OnClickCloseButton();
    void OnClickHelp();
    void OnClickPause();
    void OnClickFastForward();
    void OnClickInfo();
    void OnClickSurrender();
    void OnClickShowDetail();
    void OnClickTutorialQuit();
    void OnClickSetup();

    // What the result choice looks at.
    struct ResultFacts {
        bool replay = false;
        Packet::RoomType room = Packet::ROOM_SINGLE;
        bool resultShown = false; // the result message has arrived (UDPManager::ShowResult)
        bool hasResult = false;   // a result packet exists
        int scores = 0;           // its scores
        // The local player's score: found, win, ladder and newLadder.
        bool mine = false;
        bool win = false;
        std::int32_t ladder = 0;
        std::int32_t newLadder = 0;
        bool localLeft = false;     // the local player surrendered (m_bExit)
        bool mainPopWindow = false; // the stored preference "MainPopWindow" is not empty
    };
    // What it comes to, in one frame.
    struct ResultChoice {
        enum class Kind { Wait, Scene, WinCanvas, NetError, LogError, MainScene };
        Kind kind = Kind::Wait;
        std::string scene;    // Scene
        std::string mediator; // Scene, WinCanvas: the name recorded in m_listResultScene
        Engine::LoadSceneMode mode = Engine::LoadSceneMode::Single;
    };
    [[nodiscard]] static ResultChoice ChooseResultFor(const ResultFacts& facts);
    // The icon names loaded into the canvas buttons, in order.
    [[nodiscard]] const std::vector<std::string>& IconsLoaded() const noexcept { return m_iconsLoaded; }

    // The speed after one press of the replay speed button: 1, 2, 3, 1, ...
    [[nodiscard]] static float NextSpeed(float scale) noexcept { return scale < 3.0F ? scale + 1.0F : 1.0F; }

private:
    // ---- Loading (BattleMediator.cpp) ----
    void SetUpScene();
    void BeginLoading();
    void BindFog(Engine::Runtime& runtime);
    void FailLoading(const std::string& why);
    void LoadMapTemplate();
    void LoadPositions();
    void LoadNavigation();
    void StepGrid();
    void ReportProgress();
    void StartBattle();
    void ReportReadiness();
    void PlayingStep();
    [[nodiscard]] float Now() const;

    // ---- End and controls (BattleMediatorEnd.cpp) ----
    void WireButtons();
    void ApplyButtonVisibility();
    void HandleBattleEnd();
    void ChooseResult();
    void OfflineDefeat();
    void LoadButtonIcon(const std::string& path, const std::string& icon);
    [[nodiscard]] Engine::GameObject* Child(const std::string& path) const;
    [[nodiscard]] BattleScreens& Screens();
    [[nodiscard]] bool Offline() const;

    enum class LoadStage { Idle, Pool, MapTemplate, Positions, Navigation, Grid, Settle, Done };

    BattleInitState m_initState = BattleInitState::WaittingForLoadder;
    std::unique_ptr<HotFix_View::BattleLogicMB> logicMB;
    HotFix_Common::BattleLogic* battleLogic = nullptr;
    float m_nProgress = 0.0F;
    std::int32_t m_nSentProgress = -1; // none sent yet: the first report always goes
    float m_fNextSendProgressTime = 0.0F;
    float m_fNextSendPreparedTime = 0.0F;
    Engine::Handle<Engine::GameObject> _root;
    Engine::Handle<Engine::GameObject> closeBtn;
    Engine::Handle<Engine::GameObject> btnShowDetail;
    Engine::Handle<Engine::GameObject> btnSurrender;
    Engine::Handle<Engine::GameObject> btnClose;
    Engine::Handle<Engine::GameObject> m_battleDetailView;
    float m_fShowResultScene = 0.0F;
    bool m_bShowResultScene = false;
    std::vector<std::string> m_listResultScene;

    BattleSetup m_setup;
    std::atomic<bool> m_gameStart{false};
    LoadStage m_stage = LoadStage::Idle;
    bool m_bLoadFailed = false;
    float m_fSettleUntil = 0.0F;
    Engine::Handle<Engine::GameObject> m_level;
    Engine::Handle<Engine::GameObject> m_grid;
    HotFix_Common::Terrain* m_terrain = nullptr;
    std::vector<std::string> m_iconsLoaded;
    std::int32_t m_nInitMessages = 0;
    std::int32_t m_nPreparedMessages = 0;
};

// Sections: construction and notifications | the per-frame step | loading | progress | start and readiness
#include "scene/flow/BattleMediator.h"

#include "scene/bullet/SceneBulletViewManager.h"
#include "scene/cards/PlaceCardAnimationManager.h"
#include "scene/flow/SceneViews.h"
#include "scene/flow/UDPDelay.h"
#include "scene/hud/BattleCardDragCancelRange.h"
#include "scene/hud/BattleGameTimeUI.h"
#include "scene/hud/BattleHudIndicators.h"
#include "scene/hud/BattleHudPanels.h"
#include "scene/hud/HandCardSlots.h"
#include "scene/hud/SceneTroopViewBinder.h"
#include "scene/pool/LoadPreloadRes.h"
#include "scene/world/CameraFollow.h"
#include "scene/world/MiniMapClickAndDrag.h"
#include "scene/world/MiniMapConfig.h"
#include "scene/world/SceneFogWar.h"
#include "scene/world/ScreenDrag.h"

#include "NetPacket.pb.h"
#include "battle/core/GameData.h"
#include "battle/core/MapInfo.h"
#include "battle/loop/BattleLogic.h"
#include "battle/model/nav/Terrain.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/modes/maps/MapLoader.h"
#include "battle/modes/maps/MapObject.h"
#include "battle/net/NetErrorViewRequest.h"
#include "battle/net/UDPManager.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "mvc/Facade.h"
#include "services/util/EngineTools.h"
#include "services/util/FrameRateCounter.h"

#include <cmath>

using HotFix_Common::GameData;

namespace {

// The room type's name for the start line.
std::string RoomName(std::int32_t room)
{
    // A number the protocol does not know is printed as it is, so the start line still shows what
    // came in.
    return Packet::RoomType_IsValid(room) ? Packet::RoomType_Name(static_cast<Packet::RoomType>(room))
                                          : std::to_string(room);
}

// Depth-first search with a stack of its own; the root is looked at before its children. Children
// are pushed from last to first, so the first one is popped first: with children A and B,
// everything below A is searched before B.
template <class T>
T* FindInChildren(Engine::GameObject& root)
{
    std::vector<Engine::GameObject*> stack{&root};
    while (!stack.empty()) {
        Engine::GameObject* o = stack.back();
        stack.pop_back();
        if (T* c = o->getComponent<T>())
            return c;
        for (std::size_t i = o->childCount(); i-- > 0;)
            stack.push_back(o->child(i));
    }
    return nullptr;
}

} // namespace

// ---- Construction and notifications ---------------------------------------------

BattleMediator::BattleMediator(Engine::GameObject* canvas, BattleSetup setup)
    : Mvc::Mediator(NAME), _root(canvas), m_setup(std::move(setup))
{
    // Refused here because the later steps, and onRemove as well, use the session without testing
    // it.
    if (!m_setup.session)
        throw std::invalid_argument("BattleMediator: a battle scene needs the battle session it runs");
    if (Engine::Runtime* runtime = Engine::Runtime::current())
        runtime->setTargetFrameRate(60);
    // The canvas stays hidden until SetUpScene shows it, once the loader has reported success.
    if (canvas)
        canvas->setActive(false);
}

BattleMediator::~BattleMediator() = default;

std::vector<std::string> BattleMediator::listNotificationInterests() const
{
    return {GAME_START, UDP_DISCONNECTED, UDP_RECONNECTED, SHOW_GAME_STATUS, LOADDER_INIT_SUCCESSED, LOG_SAVE_SUCCESS};
}

void BattleMediator::handleNotification(const Mvc::Notification& notification)
{
    const std::string& name = notification.getName();
    if (name == GAME_START) {
        // Possibly the UDP receive thread: only the latch, which the main
        // thread reads in its next step.
        m_gameStart.store(true);
    } else if (name == UDP_DISCONNECTED) {
        HotFix_Common::NetErrorViewRequest::Show();
    } else if (name == SHOW_GAME_STATUS) {
        if (Engine::GameObject* detail = m_battleDetailView.get())
            detail->setActive(true);
    } else if (name == LOADDER_INIT_SUCCESSED) {
        // Accepted only in the waiting state, so a repeated notification cannot set up the scene
        // or begin loading a second time.
        if (m_initState != BattleInitState::WaittingForLoadder)
            return;
        SetUpScene();
        m_initState = BattleInitState::LoadResource;
        BeginLoading();
    }
}

// The camera lets go of its player and battleLogic is cleared before the session is reset, so
// neither keeps pointing into the battle that Reset takes down.
void BattleMediator::onRemove()
{
    if (Engine::Runtime* runtime = Engine::Runtime::current())
        if (Engine::Camera* main = runtime->rendering().mainCamera())
            if (auto* follow = main->gameObject().getComponent<HotFix_Common::CameraFollow>())
                follow->SetPlayer(nullptr);
    battleLogic = nullptr;
    m_setup.session->Reset();
}

float BattleMediator::Now() const
{
    Engine::Runtime* runtime = Engine::Runtime::current();
    return runtime ? static_cast<float>(runtime->time().realtimeSinceStartup) : 0.0F;
}

// A replay counts as offline whatever the setup says: it sends no progress or readiness packets
// and does not wait for GAME_START.
bool BattleMediator::Offline() const { return !m_setup.online || GameData::g_bReplayMode; }

// ---- The per-frame step ------------------------------------------------------------

void BattleMediator::update()
{
    // One state is handled per rendered frame. The normal road is LoadResource, BattleLogicInit,
    // InitPlayerView, EnterBattle, Playing; a state set in one call is acted on in the next.
    switch (m_initState) {
    case BattleInitState::None:
    case BattleInitState::WaittingForLoadder:
        return;
    case BattleInitState::LoadResource:
        // At most one loading stage runs per frame, so a frame can be drawn and progress reported
        // between two heavy loads. Pool has no case of its own: the pool's callback in
        // BeginLoading moves it on.
        switch (m_stage) {
        case LoadStage::MapTemplate:
            LoadMapTemplate();
            break;
        case LoadStage::Positions:
            LoadPositions();
            break;
        case LoadStage::Navigation:
            LoadNavigation();
            break;
        case LoadStage::Grid:
            StepGrid();
            break;
        case LoadStage::Settle:
            if (Now() >= m_fSettleUntil) {
                // 101 is not a percentage but the mark that loading is over. The test below lets
                // values up to 100 be reported, so 100 itself still goes out during the settle
                // wait.
                m_nProgress = 101.0F;
                m_stage = LoadStage::Done;
            }
            break;
        default:
            break;
        }
        if (m_nProgress <= 100.0F)
            ReportProgress();
        else
            m_initState = BattleInitState::BattleLogicInit;
        return;
    case BattleInitState::BattleLogicInit:
        StartBattle();
        return;
    case BattleInitState::InitPlayerView:
        // Asked again each frame until all players are ready. From then on ReportReadiness runs
        // each frame and decides when the battle is entered.
        if (GameData::g_troopManager->CheckAllPlayerInitedSuccessed())
            ReportReadiness();
        return;
    case BattleInitState::EnterBattle:
        m_initState = BattleInitState::Playing;
        return;
    case BattleInitState::Playing:
        PlayingStep();
        return;
    }
}

// ---- Loading -------------------------------------------------------------------

void BattleMediator::SetUpScene()
{
    // Components added directly in this method go only on objects that lack them, so one already
    // on the canvas keeps its settings. A missing child is passed over, which lets a reduced
    // canvas run the same code.
    Engine::GameObject* root = _root.get();
    if (root)
        root->setActive(true);
    WireButtons();
    if (Engine::GameObject* troops = Child("pnlTroopInfo"))
        troops->setActive(false);
    // Kept in a member because SHOW_GAME_STATUS opens this panel later.
    m_battleDetailView = Child("pnlDetail");
    if (Engine::GameObject* detail = m_battleDetailView.get())
        detail->setActive(false);
    if (Engine::GameObject* panel = Child("Panel")) {
        auto* drag = panel->getComponent<HotFix_Common::ScreenDrag>();
        if (!drag)
            drag = panel->addComponent<HotFix_Common::ScreenDrag>();
        if (Engine::GameObject* forbid = Child("LocalPlayerInfo/forbidDrag"))
            drag->forbidInDrag = forbid->getComponent<Engine::RectTransform>();
    }
    Engine::Runtime* runtime = Engine::Runtime::current();
    if (runtime)
        if (Engine::Camera* main = runtime->rendering().mainCamera())
            if (auto* follow = main->gameObject().getComponent<HotFix_Common::CameraFollow>())
                follow->Init();
    // The frame-rate counter samples on an object of its own, without labels.
    if (Engine::GameObject* fps = Child("FrameRate"); fps && !fps->getComponent<FrameRateCounter>())
        fps->addComponent<FrameRateCounter>();
    // The whole canvas is searched, so a counter that sits somewhere other than \"FrameRate\" is
    // found too. Without a canvas the global is cleared.
    GameData::g_frameCounter = root ? FindInChildren<FrameRateCounter>(*root) : nullptr;
    // The scene's own components at the canvas paths that carry them.
    if (Engine::GameObject* mini = Child("miniMap")) {
        auto* config = mini->getComponent<HotFix_Common::MiniMapConfig>();
        if (!config)
            config = mini->addComponent<HotFix_Common::MiniMapConfig>();
        // Without its camera the mini map would show the missing-texture
        // pattern: it stays hidden until the scene has one.
        if (!config->MiniMapCamera.get())
            mini->setActive(false);
        if (!mini->getComponent<HotFix_Common::MiniMapClickAndDrag>())
            mini->addComponent<HotFix_Common::MiniMapClickAndDrag>();
    }
    if (root)
        HotFix_Common::AddBattleHudPanels(*root);
    // The hand: its card slots, and the area that cancels a dragged card's drop.
    if (Engine::GameObject* cancel = Child("CardDragCancelRange");
        cancel && !cancel->getComponent<HotFix_Common::BattleCardDragCancelRange>())
        cancel->addComponent<HotFix_Common::BattleCardDragCancelRange>();
    if (Engine::GameObject* hand = Child("LocalPlayerInfo/cardList");
        hand && !hand->getComponent<HotFix_Common::HandCardSlots>()) {
        auto* slots = hand->addComponent<HotFix_Common::HandCardSlots>();
        HotFix_Common::BattleSession* session = m_setup.session;
        // The player is looked up at each call rather than now, since the session only begins
        // after this setup. The session must outlive the component that holds this function.
        slots->player = [session] { return session ? session->Net().Player() : nullptr; };
    }
    if (Engine::GameObject* clock = Child("gameTime"); clock && !clock->getComponent<HotFix_Common::BattleGameTimeUI>())
        clock->addComponent<HotFix_Common::BattleGameTimeUI>();
    // The small indicators: the local hero's skill cooldown, the
    // tower-defence stage counter (it hides itself on other maps) and the
    // help page's line kept under the help button.
    if (Engine::GameObject* cooldown = Child("LocalPlayerInfo/status/skillCoolDown");
        cooldown && !cooldown->getComponent<HotFix_Common::BattlePlayerLocalSkillCoolDown>())
        cooldown->addComponent<HotFix_Common::BattlePlayerLocalSkillCoolDown>();
    if (Engine::GameObject* stage = Child("gameTime/stageText");
        stage && !stage->getComponent<HotFix_Common::BattleTdStageText>())
        stage->addComponent<HotFix_Common::BattleTdStageText>();
    if (Engine::GameObject* line = Child("pnlHelp/helpLine");
        line && !line->getComponent<HotFix_Common::BattleHelpLinePosition>()) {
        auto* align = line->addComponent<HotFix_Common::BattleHelpLinePosition>();
        if (Engine::GameObject* help = Child("pnlSetup/btnHelp"))
            align->AlignTransform = &help->transform();
        align->AlignX = true;
    }
    if (Engine::GameObject* label = Child("UDPDelay"); label && !label->getComponent<UDPDelay>()) {
        auto* delay = label->addComponent<UDPDelay>();
        delay->background = Child("UDPDelayBackground");
        HotFix_Common::BattleSession* session = m_setup.session;
        delay->delay = [session] { return session->Net().GetUDPDelay(); };
    }
}

// Call it after logicMB is made and before its Init, because Init is what calls the FogInit set
// here.
void BattleMediator::BindFog(Engine::Runtime& runtime)
{
    // The fog of the scene object "FogOfWar" (the map template carries it):
    // the battle reaches it through the view set, the bootstrap gives it its
    // grid. A battle without a fog in its view set has none.
    HotFix_Common::SceneFogViews* views = m_setup.fog;
    if (!views)
        return;
    Engine::GameObject* object = runtime.findObject("FogOfWar");
    auto* fog = object ? object->getComponent<HotFix_Common::SceneFogWar>() : nullptr;
    // Bind also runs when no fog was found, so the view set is told of that case as well.
    views->Bind(fog);
    if (!fog)
        return;
    // The function outlives this call, so it holds a handle instead of a pointer and does nothing
    // once the fog is gone.
    const Engine::Handle<HotFix_Common::SceneFogWar> held(fog);
    logicMB->FogInit = [held](std::int32_t x, std::int32_t y) {
        if (HotFix_Common::SceneFogWar* f = held.get())
            f->Init(x, y);
    };
}

// Idle keeps further loading stages from running, and m_bLoadFailed silences the progress reports.
// Callers must return right after it, since it does not leave their method.
void BattleMediator::FailLoading(const std::string& why)
{
    EngineTools::LogError("BattleMediator: " + why);
    m_bLoadFailed = true;
    m_stage = LoadStage::Idle;
    HotFix_Common::NetErrorViewRequest::Show();
}

void BattleMediator::BeginLoading()
{
    if (!m_setup.start) {
        FailLoading("no start data for the battle");
        return;
    }
    const Packet::GameInitPacket& start = *m_setup.start;
    // A source given in the setup is kept; the bundles are only the default.
    if (!m_setup.level)
        m_setup.level = HotFix_Common::BattleLevelSource::Bundles();
    // The session makes the map of the room type (the energy cap with it);
    // an unknown room type has none and is logged by the map table.
    // The session keeps the content; the level part stays here for the road.
    const HotFix_Common::BattleSession::Level level = m_setup.content.level;
    // Both level values are read before the content is moved into Begin, because a moved-from
    // object can no longer be relied on for them.
    Engine::GameObject* levelObject = m_setup.content.levelObject;
    if (std::optional<std::string> fault = m_setup.session->Begin(start, std::move(m_setup.content))) {
        FailLoading("the battle does not start: " + *fault);
        return;
    }
    // The map finds the battle screen's panels (the hero-death dialogue, the
    // poison lines, the death lines) below the canvas; the canvas's host
    // resets the battle before the canvas goes.
    m_setup.session->Map().m_canvas = _root.get();
    // The moved-from content is made anew first, and then only the two saved values go back in.
    // The later stages read them to choose between no level, a given one and one from the bundle.
    m_setup.content = {};
    m_setup.content.level = level;
    m_setup.content.levelObject = levelObject;
    const std::shared_ptr<const HotFix_Common::MapInfo> info = m_setup.session->Net().MapInfo();
    EngineTools::Log("Start! map = " + std::to_string(start.map()) +
                     ", catalog = " + std::to_string(info ? static_cast<int>(info->Catalog) : 0) +
                     ", GameType: " + RoomName(start.gametype()));
    // Comes before the stages that instantiate the map's templates.
    if (Engine::Runtime* runtime = Engine::Runtime::current())
        HotFix_Common::MapLoader::RegisterComponents(runtime->componentRegistry());
    // Set before InitMagic, because the callback may already run inside that call. Setting it
    // afterwards would overwrite the move to MapTemplate and leave loading stuck in Pool.
    m_stage = LoadStage::Pool;
    HotFix_Common::LoadPreloadRes* pool = HotFix_Common::LoadPreloadRes::getInstance();
    if (!pool) {
        m_stage = LoadStage::MapTemplate;
        return;
    }
    // The pool fills the first 70 percent: a value of 0.5 shows as 35. A value of 1 or more only
    // changes the stage while it is still Pool, so a repeated final call cannot send loading back.
    // The callback holds this mediator, which must live as long as the pool may call it.
    pool->InitMagic(nullptr, [this](float value) {
        if (value < 1.0F)
            m_nProgress = value * 70.0F;
        else if (m_stage == LoadStage::Pool)
            m_stage = LoadStage::MapTemplate;
    });
}

void BattleMediator::LoadMapTemplate()
{
    HotFix_Common::MapObject& map = m_setup.session->Map();
    EngineTools::Log("InitMap: " + map.AbName() + ", " + map.MapPath());
    // A battle without a level skips the positions and navigation stages and goes straight to
    // settling.
    if (m_setup.content.level == HotFix_Common::BattleSession::Level::None) {
        m_nProgress = 100.0F;
        // 100 is held for 0.2 s. Online reports are 0.1 s apart, so this leaves time for the final
        // value to be sent before loading ends.
        m_fSettleUntil = Now() + 0.2F;
        m_stage = LoadStage::Settle;
        return;
    }
    // A given level is taken as it is; otherwise the map's template is instantiated at the top of
    // the scene.
    Engine::GameObject* level = m_setup.content.level == HotFix_Common::BattleSession::Level::Given
        ? m_setup.content.levelObject
        : m_setup.level->Instantiate(map.AbName(), map.MapPath(), nullptr);
    if (!level) {
        FailLoading("the map template \"" + map.MapPath() + "\" of bundle \"" + map.AbName() + "\" did not load");
        return;
    }
    level->setName("map");
    m_level = level;
    Engine::Runtime& runtime = level->runtime();
    runtime.createObject("BulletViewManager", &level->transform())
        ->addComponent<HotFix_Common::SceneBulletViewManager>();
    runtime.createObject("PlaceCardAnimationManager", &level->transform())
        ->addComponent<HotFix_Common::PlaceCardAnimationManager>();
    // Only a bundle level needs a positions template, as LoadPositions instantiates one in that
    // case alone.
    if (m_setup.content.level == HotFix_Common::BattleSession::Level::Bundle && map.PositionPath().empty()) {
        FailLoading("map \"" + map.MapPath() + "\" names no positions template: the battle cannot start");
        return;
    }
    m_stage = LoadStage::Positions;
}

void BattleMediator::LoadPositions()
{
    HotFix_Common::MapObject& map = m_setup.session->Map();
    // A frame has passed since the level was made, so its handle is resolved again; the object may
    // have been destroyed in between.
    Engine::GameObject* level = m_level.get();
    if (!level) {
        FailLoading("the map template went away while it loaded");
        return;
    }
    if (m_setup.content.level == HotFix_Common::BattleSession::Level::Bundle) {
        Engine::GameObject* positions =
            m_setup.level->Instantiate(map.AbName(), map.PositionPath(), &level->transform());
        if (!positions) {
            FailLoading("the positions template \"" + map.PositionPath() + "\" did not load");
            return;
        }
        positions->setName("Positions");
    }
    // Runs after the positions object has been hung below the level, so that the map can find it
    // there.
    map.Init(level);
    logicMB = std::make_unique<HotFix_View::BattleLogicMB>(m_setup.session);
    // The order matters: Init reads MapLevel and calls the FogInit that BindFog sets, so both must
    // be in place before it.
    logicMB->MapLevel = level;
    BindFog(level->runtime());
    logicMB->Init();
    // Follows the bootstrap's Init, which has just stored the mini-map camera size of this map.
    if (Engine::GameObject* mini = Child("miniMap"))
        if (auto* config = mini->getComponent<HotFix_Common::MiniMapConfig>())
            config->SetSize();
    m_nProgress = 70.0F;
    m_stage = LoadStage::Navigation;
}

void BattleMediator::LoadNavigation()
{
    HotFix_Common::MapObject& map = m_setup.session->Map();
    // No grid is built for a given level; StartBattle then passes no loaded map to the session.
    if (m_setup.content.level != HotFix_Common::BattleSession::Level::Bundle) {
        m_nProgress = 100.0F;
        m_fSettleUntil = Now() + 0.2F;
        m_stage = LoadStage::Settle;
        return;
    }
    // The build fills the last ten percent: a share of 0.5 shows as 95. No parent is given, so the
    // grid stands at the top of the scene and not below the level.
    HotFix_Common::NavigationLoad load = HotFix_Common::StartNavigation(
        *m_setup.level, map, nullptr, [this](float share) { m_nProgress = 90.0F + 10.0F * share; });
    m_grid = load.grid;
    m_terrain = load.terrain;
    if (!load.fault.empty()) {
        FailLoading(load.fault);
        return;
    }
    m_nProgress = 90.0F;
    m_stage = LoadStage::Grid;
}

void BattleMediator::StepGrid()
{
    Engine::GameObject* grid = m_grid.get();
    // The Terrain is a component of the grid object, so the grid's handle is tested before the
    // Terrain is touched.
    if (!grid || !m_terrain) {
        FailLoading("the navigation object went away while its grid was built");
        return;
    }
    // True means that work is left. The stage stays at Grid and the next frame continues, which
    // spreads a large grid over many frames.
    if (m_terrain->StepCreateGrid())
        return;
    // The path manager is added before the check, so CheckLoaded sees the navigation object
    // complete.
    HotFix_Common::FinishNavigation(*grid, *m_terrain);
    if (std::optional<std::string> fault =
            HotFix_Common::MapLoader::CheckLoaded(m_setup.session->Map(), m_level.get(), m_terrain)) {
        FailLoading(*fault);
        return;
    }
    m_nProgress = 100.0F;
    m_fSettleUntil = Now() + 0.2F;
    m_stage = LoadStage::Settle;
}

// ---- Progress -------------------------------------------------------------------

void BattleMediator::ReportProgress()
{
    if (m_bLoadFailed)
        return;
    // Cut, not rounded: 69.9 is reported as 69, so a percentage is not shown before it is reached.
    const auto progress = static_cast<std::int32_t>(std::trunc(m_nProgress));
    if (Offline()) {
        Mvc::Facade& facade = Mvc::Facade::getInstance();
        // Only the first registered mediator of the list is told, hence the break; with none
        // registered the report is dropped.
        for (const std::string& name : kLoadMediators) {
            if (!facade.hasMediator(name))
                continue;
            Packet::PlayerInitProgressPacket body;
            body.add_players()->set_progress(progress);
            facade.sendNotification(name + ".GAME_INIT_PROGRESS", body);
            break;
        }
        return;
    }
    const float now = Now();
    // Zero means that nothing was sent yet; the first report then goes out at once.
    if (m_fNextSendProgressTime == 0.0F)
        m_fNextSendProgressTime = now;
    if (now < m_fNextSendProgressTime)
        return;
    // The time moves on by a fixed step from the planned time, not from now. If 5.0 was planned
    // and a slow frame ends at 5.35, the next time is 5.1, so the following frames may send too
    // until the plan has caught up.
    m_fNextSendProgressTime += 0.1F;
    // Below 100 a packet goes out only when the whole percentage has grown: after 42 was sent,
    // 42.8 sends nothing. At 100 it is repeated at each interval, which makes up for a lost
    // datagram.
    if (m_nProgress >= 100.0F || progress > m_nSentProgress) {
        HotFix_Common::UDPManager& net = m_setup.session->Net();
        Packet::PlayerInitPacket packet;
        if (const auto matched = HotFix_Common::UDPManager::g_gameMatchedPacket)
            packet.set_gameid(matched->gameid());
        packet.set_playerid(net.PlayerId());
        packet.set_progress(progress);
        net.SendData(packet, Packet::GAME_INIT);
        ++m_nInitMessages;
        m_nSentProgress = progress;
    }
}

// ---- Start and readiness ------------------------------------------------------------

void BattleMediator::StartBattle()
{
    m_fShowResultScene = 0.0F;
    HotFix_Common::MapLoader::Loaded loaded{m_level.get(), m_grid.get(), m_terrain};
    // The session gets the loaded map only when a grid was built; levels without navigation pass
    // null.
    const bool withGrid = m_grid.get() && m_terrain;
    if (std::optional<std::string> fault = m_setup.session->Finish(withGrid ? &loaded : nullptr)) {
        FailLoading("the battle does not start: " + *fault);
        m_initState = BattleInitState::LoadResource;
        return;
    }
    // Taken only after Finish has succeeded; PlayingStep does nothing with the battle while this
    // is null.
    battleLogic = m_setup.session->LogicOrNull();
    // The status panels and the team strips show their players.
    if (Engine::GameObject* root = _root.get()) {
        // The binder lives only for this block, so InitView must be done with it when it returns.
        HotFix_Common::SceneTroopViewBinder binder(root);
        GameData::g_troopManager->InitView(binder);
    }
    GameData::g_troopManager->UpdatePlayerHeroSkin();
    // The camera follows the local player from the start (in a replay the
    // first seat's player).
    if (Engine::Runtime* runtime = Engine::Runtime::current())
        if (Engine::Camera* main = runtime->rendering().mainCamera())
            if (auto* follow = main->gameObject().getComponent<HotFix_Common::CameraFollow>()) {
                HotFix_Common::Player* seat = GameData::g_troopManager->LocalPlayer;
                if (!seat && !m_setup.session->Seats().empty())
                    seat = m_setup.session->Seats().front();
                // With neither a local player nor a seat this passes null, as onRemove does to
                // release the camera.
                follow->SetPlayer(seat);
            }
    m_initState = BattleInitState::InitPlayerView;
}

// Called each frame while in InitPlayerView. Offline the battle is entered at once; online the
// client announces itself until GAME_START has set the latch.
void BattleMediator::ReportReadiness()
{
    if (Offline()) {
        m_initState = BattleInitState::EnterBattle;
        return;
    }
    // A GAME_START that came early (while this client still loaded) waits
    // in the latch until here: the battle start above has run.
    if (m_gameStart.load()) {
        m_initState = BattleInitState::EnterBattle;
        return;
    }
    const float now = Now();
    if (m_fNextSendPreparedTime == 0.0F)
        m_fNextSendPreparedTime = now;
    if (now < m_fNextSendPreparedTime)
        return;
    // The first packet goes out at once and later ones about a second apart: started at 12.0, the
    // next are due at 13.0 and 14.0. Repeating covers a lost datagram while the server has not
    // answered.
    m_fNextSendPreparedTime += 1.0F;
    HotFix_Common::UDPManager& net = m_setup.session->Net();
    Packet::GameEnterPacket packet;
    if (const auto matched = HotFix_Common::UDPManager::g_gameMatchedPacket)
        packet.set_gameid(matched->gameid());
    packet.set_playerid(net.PlayerId());
    net.SendData(packet, Packet::GAME_PREPARED);
    ++m_nPreparedMessages;
}

void BattleMediator::PlayingStep()
{
    if (battleLogic) {
        ApplyButtonVisibility();
        // A beforeStep that returns false holds the battle for this frame: neither the session's
        // step nor afterStep runs. The buttons are still updated and the end of the battle is
        // still handled.
        if (!m_setup.beforeStep || m_setup.beforeStep()) {
            // Offline one logic frame per rendered frame; online the server's
            // pace, on the rendered frame's own time.
            if (Offline())
                m_setup.session->Step();
            else
                m_setup.session->Step(Engine::Runtime::current()->time().unscaledDeltaTime);
            if (m_setup.afterStep)
                m_setup.afterStep();
        }
    }
    // Stands outside the test for battleLogic, so the end is handled in each playing frame, also
    // when no logic exists.
    HandleBattleEnd();
}

// Sections: the battle string | set-up | loading | frames | small components
#include "scene/preview/CardInfoBattleView.h"

#include "scene/bullet/SceneBulletViewManager.h"
#include "scene/flow/BattleLevelSource.h"
#include "scene/flow/BattleLogicMB.h"
#include "scene/pool/LoadPreloadRes.h"

#include "NetPacket.pb.h"
#include "battle/core/GameData.h"
#include "battle/core/MapInfo.h"
#include "battle/loop/BattleLogic.h"
#include "battle/model/nav/Terrain.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/modes/maps/MapCardView.h"
#include "battle/modes/maps/MapLoader.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "lockstep/Fix64.h"
#include "services/util/EngineTools.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <chrono>
#include <limits>
#include <stdexcept>
#include <utility>

namespace HotFix_View {

using HotFix_Common::GameData;
using LockStep::Fix64;

// ---- The battle string --------------------------------------------------------------

namespace {

// A unit value as the text of its JSON value, read as a 32-bit integer: 5 and
// "5" alike, 5.5, true or "five" not.
std::int32_t WholeNumber(const nlohmann::json& value, const std::string& where)
{
    // A string must give its bare characters, since dump would keep the quotes and "5" would fail
    // below. Other values are dumped: 5 gives 5, 5.5 gives 5.5, true gives true.
    const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    std::int64_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The number must use up the whole text: 5.5 stops at the point and is refused, and an empty
    // text is an error. Parsing in 64 bits lets 3000000000 be read and then refused by the range
    // check instead of wrapping in the cast.
    if (ec != std::errc() || end != text.data() + text.size() || n < std::numeric_limits<std::int32_t>::min() ||
        n > std::numeric_limits<std::int32_t>::max())
        throw std::invalid_argument(where + ": " + text + " is not a 32-bit whole number");
    return static_cast<std::int32_t>(n);
}

// Turns one side into waves and carries the position along in the text of a fault, such as "side 1
// wave 0 unit 2". An empty side gives no waves; an empty wave is kept as an entry without units,
// so later waves keep their places.
std::vector<HotFix_Common::MapRespawnList> Side(const nlohmann::json& side, const std::string& where)
{
    if (!side.is_array())
        throw std::invalid_argument(where + " is not a list of waves");
    std::vector<HotFix_Common::MapRespawnList> waves;
    for (std::size_t w = 0; w < side.size(); ++w) {
        const std::string inWave = where + " wave " + std::to_string(w);
        if (!side[w].is_array())
            throw std::invalid_argument(inWave + " is not a list of units");
        HotFix_Common::MapRespawnList wave;
        for (std::size_t u = 0; u < side[w].size(); ++u) {
            const nlohmann::json& unit = side[w][u];
            const std::string at = inWave + " unit " + std::to_string(u);
            if (!unit.is_array() || unit.size() < 4)
                throw std::invalid_argument(at + " is not [unit id, x, y, delay]");
            constexpr std::int32_t kLevel = 3;
            // For example [1001, 2, "3", 0] becomes unit 1001 at level 3, x 2, y 3, delay 0. The
            // last three are read as whole numbers first and only then made fixed point.
            wave.List.emplace_back(WholeNumber(unit[0], at), kLevel, Fix64(WholeNumber(unit[1], at)),
                                   Fix64(WholeNumber(unit[2], at)), Fix64(WholeNumber(unit[3], at)));
        }
        waves.push_back(std::move(wave));
    }
    return waves;
}

} // namespace

CardPreviewWaves ParseBattleString(const std::string& text)
{
    // With exceptions turned off, the parser returns a discarded value for bad text, so callers
    // meet std::invalid_argument here and not the JSON library's own exception type.
    const nlohmann::json whole = nlohmann::json::parse(text, nullptr, false);
    if (whole.is_discarded())
        throw std::invalid_argument("the battle string is not JSON: " + text);
    // Elements after the second are ignored. The default "[[],[]]" passes and gives two sides
    // without waves.
    if (!whole.is_array() || whole.size() < 2)
        throw std::invalid_argument("the battle string is not [side 1, side 2]: " + text);
    return CardPreviewWaves{Side(whole[0], "side 1"), Side(whole[1], "side 2")};
}

// ---- Set-up ---------------------------------------------------------------------------

CardInfoBattleView::CardInfoBattleView() = default;

// Defined here, where BattleLogicMB is a complete type: the header only declares it, and the
// unique_ptr member needs the full type to delete it.
CardInfoBattleView::~CardInfoBattleView() = default;

Packet::PlayerPacket CardInfoBattleView::CreatePlayer(std::int32_t playerId, std::int32_t team)
{
    Packet::PlayerPacket player;
    player.set_playerid(playerId);
    player.set_nickname("");
    player.set_avatar("");
    player.set_team(team);
    player.set_base(0);
    player.set_frame(1);
    player.set_arenaladder(13);
    return player;
}

void CardInfoBattleView::start()
{
    // A battle string given before the first frame wins over the default one. m_start is set early
    // in SetUp, so a set-up that was tried and failed is not repeated from here either.
    if (m_initState != BattleInitState::None || m_start)
        return;
    // SetBattleString throws when another battle holds the globals; that is logged here and the
    // view stays in state None.
    try {
        SetBattleString(kDefaultString);
    } catch (const std::exception& e) {
        EngineTools::LogError(e.what());
    }
}

// Works in two ways: in state None it sets the whole preview up, in any other state it only hands
// new waves to the map that is already there. Parsing and the check for another battle come before
// either changes anything.
void CardInfoBattleView::SetBattleString(const std::string& text)
{
    // Read whole first: a bad string changes nothing.
    CardPreviewWaves waves = ParseBattleString(text);
    if (m_initState != BattleInitState::None) {
        auto* map = dynamic_cast<HotFix_Common::MapCardView*>(GameData::g_map.get());
        // g_map is global, so its type alone does not prove that it is this preview's map; the
        // session must also be the current holder.
        if (!map || HotFix_Common::BattleSession::Holder() != &m_session)
            return; // no map yet: the new waves are dropped
        map->UpdateRespawnList(std::move(waves.side1), std::move(waves.side2));
        GameData::g_bPause = false;
        // Going back to this state makes update wait for the pool again and work out the end flags
        // from the new waves. A preview that had stopped for lack of units thus steps again.
        m_initState = BattleInitState::WaittingForLoadder;
        return;
    }
    // No holder, or this view's own session as holder, lets the set-up go on.
    if (const HotFix_Common::BattleSession* holder = HotFix_Common::BattleSession::Holder();
        holder && holder != &m_session)
        throw std::logic_error("CardInfoBattleView: another battle is running; the preview shares its globals");
    SetUp(waves);
}

// Describes the battle (start packet and map info), begins the session, installs the views and
// then has the pool warmed. It returns before the map is loaded; update does the rest step by step
// through m_load. The order matters: the views go in only after Begin has accepted the battle.
void CardInfoBattleView::SetUp(const CardPreviewWaves& waves)
{
    const std::int64_t now = NowMs
        ? NowMs()
        : std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
              .count();
    auto start = std::make_shared<Packet::GameInitPacket>();
    start->set_treasure(0);
    start->set_map(0);
    start->set_gametype(Packet::ROOM_ADVENTURE);
    // Current milliseconds need more than 32 bits, so the cast keeps the low 32. The same NowMs
    // value gives the same seed, which makes a preview repeatable.
    start->set_randomseed(static_cast<std::int32_t>(now));
    *start->add_players() = CreatePlayer(kLocalPlayer, 1);
    *start->add_players() = CreatePlayer(kOtherPlayer, 2);
    m_start = start;

    auto info = std::make_shared<HotFix_Common::MapInfo>();
    info->MapId = 0;
    info->Ad_id = 0;
    info->Catalog = HotFix_Common::MapCatalog::AdventureBattle;
    info->IsAdventure = true;
    info->MapSkin = 0;
    info->RespawnList1 = waves.side1;
    info->RespawnList2 = waves.side2;
    info->gameInitPacket = start;

    HotFix_Common::BattleSession::Content content;
    content.localPlayerId = kLocalPlayer;
    content.info = info;
    content.map = std::make_shared<HotFix_Common::MapCardView>(*info, &m_session.Net());
    // On a refusal the state is still None, so a later battle string tries the whole set-up again.
    if (std::optional<std::string> fault = m_session.Begin(*m_start, std::move(content))) {
        Fail("the preview does not start: " + *fault);
        return;
    }
    // After Begin, which refuses while another battle holds the globals.
    HotFix_Common::BattleViewSet views = m_views.Set();
    views.localPlayer = nullptr;
    views.fog = nullptr;
    m_session.InstallViews(views);
    // The start packet names the adventure room; the globals play it as single.
    GameData::g_GameType.store(Packet::ROOM_SINGLE);
    try {
        // A config failure is logged only; the set-up carries on.
        GameData::InitGameConfig();
    } catch (const std::exception& e) {
        EngineTools::LogError(std::string("CardInfoBattleView: ") + e.what());
    }
    // From here on a new battle string replaces the waves instead of setting up again. It is set
    // before InitMagic, so a callback made from within that call already finds the state it checks
    // for.
    m_initState = BattleInitState::LoadResource;
    if (!Level)
        Level = HotFix_Common::BattleLevelSource::Bundles();
    if (Engine::Runtime* runtime = Engine::Runtime::current())
        HotFix_Common::MapLoader::RegisterComponents(runtime->componentRegistry());
    HotFix_Common::LoadPreloadRes* pool = HotFix_Common::LoadPreloadRes::getInstance();
    // Without a pool there is nothing to warm, so the next update goes straight to the map
    // template.
    if (!pool) {
        m_load = Load::MapTemplate;
        return;
    }
    // The handle gives null once the view is gone. The other checks drop a full progress report
    // that comes while a loading step is under way or after onDestroy, so the steps are not thrown
    // back to the start.
    pool->InitMagic(&transform(), [self = Engine::Handle<CardInfoBattleView>(this)](float value) {
        CardInfoBattleView* view = self.get();
        if (value >= 1.0F && view && view->m_load == Load::Idle && view->m_initState == BattleInitState::LoadResource)
            view->m_load = Load::MapTemplate;
    });
}

// Stops the loading steps but leaves m_initState to the caller. During loading that is
// LoadResource, in which update does nothing, so a failed preview stays still instead of retrying
// every frame.
void CardInfoBattleView::Fail(const std::string& why)
{
    EngineTools::LogError("CardInfoBattleView: " + why);
    m_load = Load::Idle;
}

// ---- Loading ----------------------------------------------------------------------------

void CardInfoBattleView::LoadMapTemplate()
{
    // This object belongs to the session, which got it in SetUp; here it learns its bundle's level
    // object. A null level ends the loading before anything is attached to it.
    HotFix_Common::MapObject& map = m_session.Map();
    Engine::GameObject* level = Level->Instantiate(map.AbName(), map.MapPath(), &transform());
    if (!level) {
        Fail("the map template \"" + map.MapPath() + "\" of bundle \"" + map.AbName() + "\" did not load");
        return;
    }
    level->setName("map");
    level->transform().setLocalPosition({0.0F, 0.0F, 0.0F});
    // Kept for StartBattle, which runs frames later and hands it to the session.
    m_level = level;
    level->runtime()
        .createObject("BulletViewManager", &level->transform())
        ->addComponent<HotFix_Common::SceneBulletViewManager>();
    map.Init(level);
    // No FogInit: the preview has no fog of war.
    logicMB = std::make_unique<BattleLogicMB>(&m_session);
    logicMB->MapLevel = level;
    logicMB->Init();
    m_load = Load::Navigation;
}

void CardInfoBattleView::LoadNavigation()
{
    // The progress callback is empty because the preview makes no use of it. Building the grid is
    // left to StepGrid.
    HotFix_Common::NavigationLoad load =
        HotFix_Common::StartNavigation(*Level, m_session.Map(), &transform(), [](float) {});
    m_grid = load.grid;
    m_terrain = load.terrain;
    if (!load.fault.empty()) {
        Fail(load.fault);
        return;
    }
    m_load = Load::Grid;
}

// Does one piece of the grid per frame, so that the work is spread over updates. While
// StepCreateGrid returns true there is more to do and m_load stays at Grid.
void CardInfoBattleView::StepGrid()
{
    Engine::GameObject* grid = m_grid.get();
    // m_terrain is a plain pointer that cannot tell when its object is gone, so the grid object's
    // handle is looked at first on every step.
    if (!grid || !m_terrain) {
        Fail("the navigation object went away while its grid was built");
        return;
    }
    if (m_terrain->StepCreateGrid())
        return;
    HotFix_Common::FinishNavigation(*grid, *m_terrain);
    // Real time, not game time, is counted: a grid finished at 12.0 seconds lets the battle start
    // in the first update at 12.2 or later.
    m_settleUntil = gameObject().runtime().time().realtimeSinceStartup + 0.2;
    m_load = Load::Settle;
}

// Passes the loaded level, grid and terrain to the session and takes the battle logic from it.
// Success shows in battleLogic being set, which update checks before it moves on.
void CardInfoBattleView::StartBattle()
{
    HotFix_Common::MapLoader::Loaded loaded{m_level.get(), m_grid.get(), m_terrain};
    if (std::optional<std::string> fault = m_session.Finish(&loaded)) {
        Fail("the preview battle does not start: " + *fault);
        // Leaves BattleLogicInit, or update would call this again every frame. With m_load at Idle
        // nothing runs after that.
        m_initState = BattleInitState::LoadResource;
        return;
    }
    // A borrowed pointer into the session; onDestroy clears it before the session is reset.
    battleLogic = m_session.LogicOrNull();
    GameData::g_troopManager->UpdatePlayerHeroSkin();
}

// ---- Frames -------------------------------------------------------------------------------

void CardInfoBattleView::update()
{
    // Going at the end of this frame: nothing more loads.
    if (m_bDestroy || gameObject().isPendingDestroy())
        return;
    // Two state machines run one after the other: m_load brings the map in, m_initState takes the
    // battle from there. At most one loading step runs per frame. As this switch comes first, the
    // end of Settle starts the battle in the same update.
    switch (m_load) {
    case Load::MapTemplate:
        LoadMapTemplate();
        break;
    case Load::Navigation:
        LoadNavigation();
        break;
    case Load::Grid:
        StepGrid();
        break;
    case Load::Settle:
        if (gameObject().runtime().time().realtimeSinceStartup >= m_settleUntil) {
            m_load = Load::Idle;
            m_initState = BattleInitState::BattleLogicInit;
        }
        break;
    case Load::Idle:
        break;
    }
    switch (m_initState) {
    case BattleInitState::None:
    case BattleInitState::LoadResource:
        break;
    case BattleInitState::WaittingForLoadder: {
        const HotFix_Common::LoadPreloadRes* pool = HotFix_Common::LoadPreloadRes::getInstance();
        // Waits for as long as the pool is warming; a pool that is not there does not hold the
        // battle up.
        if (pool && pool->Caching())
            break;
        const auto* map = dynamic_cast<const HotFix_Common::MapCardView*>(GameData::g_map.get());
        // Without a map or units to spawn, both end flags are raised and Playing takes no steps.
        // Otherwise both are lowered, which also clears what earlier waves left behind.
        const bool idle = !map || !map->HasRespawnUnit();
        GameData::g_bBattleEnd.store(idle);
        GameData::g_bBattleExit = idle;
        m_initState = BattleInitState::Playing;
        [[fallthrough]];
    }
    case BattleInitState::Playing:
        // One session step per update, and none once the exit flag is up, whoever raised it.
        if (battleLogic && !GameData::g_bBattleExit)
            m_session.Step();
        break;
    case BattleInitState::BattleLogicInit:
        StartBattle();
        // If StartBattle failed, battleLogic is null and the state it chose is kept.
        if (battleLogic)
            m_initState = BattleInitState::InitPlayerView;
        break;
    // This state and the next only let a frame pass each. A battle started in frame N is in
    // EnterBattle after N+1, waits for the pool after N+2 and takes its first step in N+3 at the
    // earliest.
    case BattleInitState::InitPlayerView:
        m_initState = BattleInitState::EnterBattle;
        break;
    case BattleInitState::EnterBattle:
        m_initState = BattleInitState::WaittingForLoadder;
        break;
    }
}

void CardInfoBattleView::onDestroy()
{
    m_bDestroy = true;
    m_initState = BattleInitState::None;
    m_load = Load::Idle;
    // The borrowed logic pointer and logicMB, which was given the session's address, go before the
    // session is reset, so neither outlasts what it points to.
    battleLogic = nullptr;
    logicMB.reset();
    // Only the preview's own battle is cleared: a session that holds
    // nothing leaves another battle's globals alone.
    m_session.Reset();
}

// ---- Small components -----------------------------------------------------------------------

void BattleViewLoading::update()
{
    const HotFix_Common::LoadPreloadRes* pool = HotFix_Common::LoadPreloadRes::getInstance();
    // No pool counts as not warming, so the object then hides as soon as the pause ends.
    if (!GameData::g_bPause && !(pool && pool->Caching()))
        gameObject().setActive(false);
}

void BattleViewRowImageInit::start()
{
    Engine::GameObject* map = gameObject().runtime().findObject("Map");
    // The search stops at the first missing link and leaves camera null, so one check below covers
    // the map, its camera child and the camera component.
    Engine::Transform* eye = map ? map->transform().find("BattleCamera") : nullptr;
    Engine::Camera* camera = eye ? eye->gameObject().getComponent<Engine::Camera>() : nullptr;
    auto* image = gameObject().getComponent<Engine::RawImage>();
    const auto* rect = gameObject().getComponent<Engine::RectTransform>();
    if (!camera || !image || !rect) {
        EngineTools::LogError("BattleViewRowImageInit: no camera \"Map/BattleCamera\", raw image or rectangle");
        return;
    }
    auto target = std::make_shared<Engine::RenderTexture>();
    // The size is read once and cut to whole pixels: a width of 512.7 gives 512. A later change of
    // the rectangle does not resize the texture.
    target->width = static_cast<int>(rect->rect().width);
    target->height = static_cast<int>(rect->rect().height);
    target->depthBits = 16;
    target->name = "CardInfoBattleView";
    camera->setTargetTexture(target);
    image->setRenderTexture(target);
}

void RegisterPreviewComponents(Engine::ComponentRegistry& registry)
{
    // The loop variable is a std::string, not auto, because the list holds plain character
    // pointers and prefix + "..." would not compile on two of those.
    for (const std::string prefix : {"HotFix_View.", ""}) {
        registry.add<CardInfoBattleView>(prefix + "CardInfoBattleView");
        registry.add<BattleViewLoading>(prefix + "BattleViewLoading");
        registry.add<BattleViewRowImageInit>(prefix + "BattleViewRowImageInit");
    }
}

} // namespace HotFix_View

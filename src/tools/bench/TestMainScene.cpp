// Sections: set-up | frames | battle start | controls | actions | the window
#include "tools/bench/TestMainScene.h"

#include "tools/panels/DebugPanelText.h"

#include "NetPacket.pb.h"
#include "battle/core/GameData.h"
#include "battle/core/MapInfo.h"
#include "battle/loop/BattleLogic.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardLevel.h"
#include "battle/model/card/CardManager.h"
#include "battle/model/nav/Terrain.h"
#include "battle/model/player/Player.h"
#include "battle/model/player/PlayerLocal.h"
#include "battle/model/skill/SkillData.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/Status.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitCreateParams.h"
#include "battle/model/unit/UnitManager.h"
#include "battle/modes/maps/MapLoader.h"
#include "battle/modes/maps/MapObject.h"
#include "engine/DebugUi.h"
#include "engine/GameObject.h"
#include "engine/Gizmos.h"
#include "engine/PreferenceStore.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"
#include "scene/flow/BattleLevelSource.h"
#include "scene/flow/BattleLogicMB.h"
#include "scene/pool/LoadPreloadRes.h"
#include "services/media/AudioManager.h"
#include "services/util/EngineTools.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace HotFix_View {

using HotFix_Common::BattleUnitObject;
using HotFix_Common::GameData;
using LockStep::Fix64;
using LockStep::FixVector3;

namespace {

// An unknown card gives an empty text, so the handlers that show it need no test of their own.
std::string CardDescription(std::int32_t cardId)
{
    const std::shared_ptr<const HotFix_Common::CardBase> card =
        HotFix_Common::CardManager::Instance().getCardById(cardId);
    return card ? card->m_sCardSkillDescription : std::string();
}

// The id at `index` of a list, or none (an empty list, a stale index).
std::optional<std::int32_t> At(const std::vector<std::int32_t>& list, int index)
{
    // The size is cast to int so that a negative index is compared as a negative number and not as
    // a huge unsigned one.
    if (index < 0 || index >= static_cast<int>(list.size()))
        return std::nullopt;
    return list[static_cast<std::size_t>(index)];
}

// Keeps one option for each id in the same order, because a dropdown's index is used directly as
// the index into its id list. Leaving out or sorting entries here would select the wrong card.
std::vector<std::string> Options(const std::vector<std::int32_t>& ids)
{
    std::vector<std::string> options;
    options.reserve(ids.size());
    for (const std::int32_t id : ids)
        options.push_back(HotFix_Common::DebugPanelText::CardName(id) + "(" + std::to_string(id) + ")");
    return options;
}

const char* TriggerName(HotFix_Common::SkillTriggerType type)
{
    // None and values outside the enumeration both leave the switch and end in the "None" below.
    switch (type) {
    case HotFix_Common::SkillTriggerType::OnEnter:
        return "OnEnter";
    case HotFix_Common::SkillTriggerType::InBattle:
        return "InBattle";
    case HotFix_Common::SkillTriggerType::OnDie:
        return "OnDie";
    case HotFix_Common::SkillTriggerType::OnCreate:
        return "OnCreate";
    case HotFix_Common::SkillTriggerType::OnStartAttack:
        return "OnStartAttack";
    case HotFix_Common::SkillTriggerType::Always:
        return "Always";
    case HotFix_Common::SkillTriggerType::None:
        break;
    }
    return "None";
}

} // namespace

// ---- Set-up ----------------------------------------------------------------------------

TestMainScene::TestMainScene() = default;

TestMainScene::~TestMainScene() = default;

// Runs the set-up once and notes each stage in SetUpSteps in the order it happens. The tables come
// before the map, and the battle itself is not started here: update does that once the map is
// ready and the card table reports itself loaded.
void TestMainScene::start()
{
    if (m_bCreated)
        return;
    m_bCreated = true;
    m_list1.clear();
    m_list2.clear();
    m_listMagic.clear();
    // The tables load once per process; a bench opened again keeps them.
    if (!HotFix_Common::CardManager::Instance().Inited()) {
        SetUpSteps.push_back("CardManager.Init");
        // A table that fails to load is logged and the set-up goes on; update still asks Inited()
        // before it starts the battle.
        if (std::optional<std::string> fault = HotFix_Common::CardManager::Instance().Init())
            EngineTools::LogError("TestMainScene: the card table did not load: " + *fault);
    }
    if (!HotFix_Common::UnitManager::Instance().Inited()) {
        SetUpSteps.push_back("UnitManager.Init");
        if (std::optional<std::string> fault = HotFix_Common::UnitManager::Instance().Init())
            EngineTools::LogError("TestMainScene: the unit table did not load: " + *fault);
    }
    SetUpSteps.push_back("InitMagic");
    // The magic pool is filled only when the bench shows views, under this object, and its
    // progress reports are ignored.
    if (WithViews)
        if (HotFix_Common::LoadPreloadRes* pool = HotFix_Common::LoadPreloadRes::getInstance())
            pool->InitMagic(&transform(), [](float) {});
    // The pool reports done at once: the map set-up and the navigation start here.
    InitMap();
    SetUpSteps.push_back("g_nAIHeroHurtInFrame");
    GameData::g_nAIHeroHurtInFrame = 100;
    SetUpSteps.push_back("DebugPanels");
    // The drawer captures this as a plain pointer, so onDestroy has to remove it before the
    // component goes.
    m_markerDrawer =
        gameObject().runtime().gizmos().addDrawer([this](Engine::Gizmos& gizmos) { unitView.DrawMarker(gizmos); });
}

// Prepares a battle without a server: it fills in the start packet and map info by hand, begins
// the session, loads the level if one is wanted and finishes the session. The early returns leave
// m_bMapReady unset, and update then neither starts the battle nor steps it.
void TestMainScene::InitMap()
{
    SetUpSteps.push_back("InitMap");
    auto info = std::make_shared<HotFix_Common::MapInfo>();
    info->Catalog = HotFix_Common::MapCatalog::AdventureBattle;
    info->MapId = 1;
    info->Ad_id = 1;
    info->IsAdventure = true;
    info->MapSkin = 1;
    m_start = std::make_shared<Packet::GameInitPacket>();
    m_start->set_treasure(0);
    m_start->set_map(1);
    // The map info shares the very packet that Begin receives below, so both see the same map and
    // treasure values.
    info->gameInitPacket = m_start;

    HotFix_Common::BattleSession::Content content;
    content.localPlayerId = kNetPlayerId;
    content.info = info;
    // The map object is built from the info and keeps to this session's network object, so it
    // belongs to m_session and not to another one.
    content.map = std::make_shared<HotFix_Common::MapObject>(*info, &m_session.Net());
    content.level = Level;
    content.mapSize = MapSize;
    SetUpSteps.push_back("UDPManager.Init");
    // The content is moved into the session; afterwards the map is reached through m_session.Map()
    // and not through this local.
    if (std::optional<std::string> fault = m_session.Begin(*m_start, std::move(content))) {
        EngineTools::LogError("TestMainScene: the bench battle does not begin: " + *fault);
        return;
    }
    if (WithViews)
        m_session.InstallViews(m_views.Set());
    SetUpSteps.push_back("g_GameType");
    GameData::g_GameType.store(Packet::ROOM_SINGLE);
    SetUpSteps.push_back("InitGameConfig");
    // A configuration that throws is logged and the map set-up continues.
    try {
        GameData::InitGameConfig();
    } catch (const std::exception& e) {
        EngineTools::LogError(std::string("TestMainScene: ") + e.what());
    }
    EngineTools::Log("InitMap ...!");

    std::optional<HotFix_Common::MapLoader::Loaded> loaded;
    Engine::GameObject* level = nullptr;
    Engine::GameObject* grid = nullptr;
    HotFix_Common::Terrain* terrain = nullptr;
    // At any other level nothing is loaded, the optional stays empty and Finish receives a null
    // pointer.
    if (Level == HotFix_Common::BattleSession::Level::Bundle) {
        // The map template, then the navigation grid, both from "battle/map".
        SetUpSteps.push_back("MapLevel");
        const std::shared_ptr<HotFix_Common::BattleLevelSource> source = HotFix_Common::BattleLevelSource::Bundles();
        HotFix_Common::MapObject& map = m_session.Map();
        // Done before Instantiate, so that the map loader's component types are in the registry
        // when the template is built.
        if (Engine::Runtime* runtime = Engine::Runtime::current())
            HotFix_Common::MapLoader::RegisterComponents(runtime->componentRegistry());
        level = source->Instantiate(map.AbName(), map.MapPath(), nullptr);
        if (!level) {
            // Without the map nothing starts: the bench stays as it is.
            EngineTools::LogError("TestMainScene: the map template \"" + map.MapPath() + "\" did not load");
            // Begin has already succeeded at this point, so the session is reset rather than left
            // half set up.
            m_session.Reset();
            return;
        }
        level->setName("map");
        level->transform().setLocalPosition({0.0F, 0.0F, 0.0F});
        map.Init(level);
        level->runtime().createObject("BulletViewManager", &level->transform());
        // The bootstrap is a local that lives just for this block; the level must be assigned
        // before its Init runs.
        BattleLogicMB bootstrap(&m_session);
        bootstrap.MapLevel = level;
        bootstrap.Init();
        SetUpSteps.push_back("InitAStar");
        EngineTools::Log("InitAStar!");
        HotFix_Common::NavigationLoad navigation = HotFix_Common::StartNavigation(*source, map, nullptr, [](float) {});
        // Counts as loaded only with no fault text and with both pointers set, since the lines
        // below use both.
        if (navigation.fault.empty() && navigation.grid && navigation.terrain) {
            grid = navigation.grid;
            terrain = navigation.terrain;
            grid->setName("AStar");
            SetUpSteps.push_back("InitTerrain");
            // Each call does one part of the grid and returns true while more remains. The bench
            // runs them all within this frame, so the grid is complete before FinishNavigation.
            while (terrain->StepCreateGrid()) {
            }
            HotFix_Common::FinishNavigation(*grid, *terrain);
        } else {
            // Without the grid the battle runs without navigation.
            EngineTools::LogError("TestMainScene: " + navigation.fault);
        }
        // When the navigation failed, grid and terrain are still null here, but the level is
        // passed on all the same.
        loaded = HotFix_Common::MapLoader::Loaded{level, grid, terrain};
    }
    if (std::optional<std::string> fault = m_session.Finish(loaded ? &*loaded : nullptr)) {
        EngineTools::LogError("TestMainScene: the bench battle does not start: " + *fault);
        return;
    }
    // The session started the battle logic paused; the bench starts it itself.
    m_bMapReady = true;
}

// ---- Frames ------------------------------------------------------------------------------

void TestMainScene::update()
{
    if (m_bFirstUpdate) {
        m_bFirstUpdate = false;
        gameObject().runtime().setTargetFrameRate(0);
    }
    if (!m_bMapReady)
        return;
    // StartBattle sets m_battleStarted itself, so this branch is taken once, and the first step of
    // the battle can follow in the same frame.
    if (!m_battleStarted && HotFix_Common::CardManager::Instance().Inited())
        StartBattle();
    // Runs before the step, so the buttons show the state that the previous frame's step left.
    if (m_unit1)
        RefreshUnitButtons();
    if (m_battleStarted && m_session.LogicOrNull())
        m_session.Step();
    // Repeats the normal attack whenever the unit is alive and has no skill running. It calls
    // doSkill directly, whereas the buttons go through Attack and its release check.
    if (m_bUnitAutoAttack && m_unit1 && !m_unit1->m_bKilled && !m_unit1->m_currentSkill && m_unit1->m_normalAttack)
        m_unit1->doSkill(*m_unit1->m_normalAttack, nullptr, nullptr);
    const Engine::Input& input = gameObject().runtime().input();
    if (input.getMouseButtonDown())
        ClickAt(input.mouseX(), input.mouseY());
}

// Moves the bench's unit to the point under the cursor: the screen point becomes a ray from the
// main camera, and the first hit on the layers of kClickMask gives the position. Without a camera,
// a unit or a hit nothing moves.
void TestMainScene::ClickAt(float x, float y)
{
    Engine::Runtime& runtime = gameObject().runtime();
    const Engine::Camera* camera = runtime.rendering().mainCamera();
    if (!camera || !m_unit1)
        return;
    const Engine::Ray ray = camera->screenPointToRay(x, y);
    const std::optional<Engine::RaycastHit> hit =
        runtime.physics().Raycast(ray.origin, ray.direction, std::numeric_limits<float>::infinity(), kClickMask);
    if (!hit)
        return;
    // The hit is in floats; each coordinate goes through double into Fix64, the number type of the
    // battle model.
    m_unit1->SetLogicPosition(FixVector3(Fix64(static_cast<double>(hit->point.x)),
                                         Fix64(static_cast<double>(hit->point.y)),
                                         Fix64(static_cast<double>(hit->point.z))),
                              true);
}

// Derives the button labels and visibility from the unit's present state on each frame. The unit
// must exist, which update checks before the call.
void TestMainScene::RefreshUnitButtons()
{
    if (m_unit1->m_unitBase && m_unit1->m_unitBase->m_unitType == CardType::Magic) {
        // For a magic card the button appears only once the unit is killed, and pressing it then
        // takes the branch of OnBtnAttack that makes a new one. The early return leaves
        // btnSkillShown as CreateUnit set it.
        attackLabel = "刷新";
        btnAttackShown = m_unit1->m_bKilled;
        return;
    }
    attackLabel = "普通攻击";
    // Hidden while a skill runs, so a second attack cannot be pressed in the middle of one.
    btnAttackShown = m_unit1->m_currentSkill == nullptr;
    btnSkillShown = m_unit1->getMainAttackSkill() != nullptr;
}

void TestMainScene::onDestroy()
{
    // Zero stands for no drawer; clearing the id below keeps a second call from removing it again.
    if (m_markerDrawer)
        gameObject().runtime().gizmos().removeDrawer(m_markerDrawer);
    m_markerDrawer = 0;
    // The unit references and the plain player pointers are let go before the session is reset, so
    // these members do not point into a battle that has ended.
    m_unit1.reset();
    m_unit2.reset();
    m_player1 = nullptr;
    m_player2 = nullptr;
    m_session.Reset();
}

// ---- Battle start ------------------------------------------------------------------------

void TestMainScene::StartBattle()
{
    // Fills the dropdown lists from the card table, restores the stored choices, then builds the
    // two teams. The choices come first because the level and the selected cards are read while
    // the teams are being made.
    EngineTools::Log("Test Init");
    SetUpSteps.push_back("Test Init");
    GameData::g_bBattleEnd.store(false);
    m_battleStarted = true;
    for (const std::shared_ptr<const HotFix_Common::CardBase>& card : HotFix_Common::CardManager::Instance().list()) {
        if (!card)
            continue;
        // A soldier with id 5 and a magic card with id 9 give m_list1 {5, 9}, m_list2 {5} and
        // m_listMagic {9}. The same index can therefore mean different cards in different
        // dropdowns.
        switch (card->m_cardType) {
        case CardType::Soldier:
        case CardType::Building:
        case CardType::Hero:
            m_list1.push_back(card->m_nCardId);
            m_list2.push_back(card->m_nCardId);
            break;
        case CardType::Magic:
            m_list1.push_back(card->m_nCardId);
            m_listMagic.push_back(card->m_nCardId);
            break;
        default:
            break;
        }
    }
    // Each dropdown's handler is attached before its stored value is set:
    // a stored value other than the current one runs it (the teams do not
    // exist yet, so the unit and target handlers only write their texts).
    magicOptions = Options(m_listMagic);
    // The options must be filled before this, because the setter clamps to their count and an
    // empty list would turn every stored index into 0.
    SetMagicIndex(Stored(kMagicIndex));
    unitOptions = Options(m_list1);
    SetUnitIndex(Stored(kUnitIndex));
    targetOptions = Options(m_list2);
    SetTargetIndex(Stored(kTargetIndex));
    // Has to precede the teams: the players' race level and the card levels that Make looks up are
    // both taken from dropdownLevel.
    SetLevelIndex(Stored(kLevel));

    HotFix_Common::TroopManager& teams = *GameData::g_troopManager;
    auto team1 = std::make_unique<HotFix_Common::Troop>(1);
    auto local = std::make_unique<HotFix_Common::PlayerLocal>(1, 0);
    local->m_nRaceLevel = dropdownLevel;
    // The troop takes ownership of the player and hands back a plain pointer, which is kept here;
    // the troop itself then moves into the troop manager.
    m_player1 = team1->addPlayer(std::move(local));
    teams.addTroop(std::move(team1));
    SetUpSteps.push_back("Team1");
    const Fix64 tx = m_fixV3TargetPosition.x;
    Make(*m_player1, kHelperCard, {tx + Fix64(3), Fix64::Zero, Fix64(1)}, true);
    Make(*m_player1, kHelperCard, {tx + Fix64(3), Fix64::Zero, Fix64(-1)}, true);
    // There is no target yet, so the UpdatePosition inside returns at once. The pair is placed
    // when CreateTarget runs below.
    CreateUnit();

    auto team2 = std::make_unique<HotFix_Common::Troop>(2);
    auto other = std::make_unique<HotFix_Common::Player>(2, 0);
    other->m_nRaceLevel = dropdownLevel;
    m_player2 = team2->addPlayer(std::move(other));
    teams.addTroop(std::move(team2));
    SetUpSteps.push_back("Team2");
    CreateTarget();
    Make(*m_player2, kHelperCard, {tx - Fix64(1), Fix64::Zero, Fix64(1)}, true);
    Make(*m_player2, kHelperCard, {tx, Fix64::Zero, Fix64(1)}, true);
}

// ---- Controls ------------------------------------------------------------------------------

void TestMainScene::Store(const std::string& key, int value)
{
    // Without a running engine the choice is simply not remembered. Otherwise it is saved at once,
    // not only at shutdown.
    if (Engine::Runtime* runtime = Engine::Runtime::current()) {
        runtime->preferences().setString(key, std::to_string(value));
        runtime->preferences().save();
    }
}

int TestMainScene::Stored(const std::string& key) const
{
    Engine::Runtime* runtime = Engine::Runtime::current();
    if (!runtime)
        return 0;
    const std::string text = runtime->preferences().getString(key, "0");
    int value = 0;
    // The whole text has to be the number: "12" gives 12, while "12a", " 5" and a value too large
    // for int give 0. A negative number passes here and is clamped by the setters.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A stored value that is no number is the default.
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

void TestMainScene::SetMagicIndex(int index)
{
    // A dropdown holds a value within its options.
    index = std::clamp(index, 0, std::max(0, static_cast<int>(magicOptions.size()) - 1));
    // The current index again changes nothing, so neither the text nor the stored value is
    // written.
    if (index == dropdownMagic)
        return;
    dropdownMagic = index;
    if (const std::optional<std::int32_t> id = At(m_listMagic, index))
        txtMagicDetail = CardDescription(*id);
    Store(kMagicIndex, index);
}

// Clamps the index, writes the texts and, once the first player exists, replaces the unit and
// stores the choice. With 5 options, 7 becomes 4 and -1 becomes 0; with none, the upper bound is
// held at 0 so that clamp gets a valid range.
void TestMainScene::SetUnitIndex(int index)
{
    index = std::clamp(index, 0, std::max(0, static_cast<int>(unitOptions.size()) - 1));
    if (index == dropdownUnit)
        return;
    dropdownUnit = index;
    if (const std::optional<std::int32_t> id = At(m_list1, index)) {
        txtDetail = CardDescription(*id);
        txtUnit = HotFix_Common::DebugPanelText::CardName(*id) + std::to_string(*id) + "@" + std::to_string(index);
    }
    // While StartBattle restores the choice there is no player yet, so nothing is made or written
    // back; StartBattle calls CreateUnit itself.
    if (m_player1) {
        CreateUnit();
        Store(kUnitIndex, index);
    }
}

// Works as SetUnitIndex does, but on m_list2 and the second player, so the index never refers to a
// magic card.
void TestMainScene::SetTargetIndex(int index)
{
    index = std::clamp(index, 0, std::max(0, static_cast<int>(targetOptions.size()) - 1));
    if (index == dropdownTarget)
        return;
    dropdownTarget = index;
    if (const std::optional<std::int32_t> id = At(m_list2, index))
        txtTarget = HotFix_Common::DebugPanelText::CardName(*id) + std::to_string(*id) + "@" + std::to_string(index);
    if (m_player2) {
        CreateTarget();
        Store(kTargetIndex, index);
    }
}

void TestMainScene::SetLevelIndex(int index)
{
    index = std::clamp(index, 0, kLevels - 1);
    if (index == dropdownLevel)
        return;
    // Affects only what is made afterwards: living units keep their level, and the players keep
    // the race level they were given in StartBattle.
    dropdownLevel = index;
    Store(kLevel, index);
}

void TestMainScene::Attack(BattleUnitObject& unit, HotFix_Common::SkillData* skill)
{
    // A unit may lack the skill asked for; null is accepted here so that the button handlers can
    // pass it on untested.
    if (skill && unit.checkSkillCanRelease(*skill))
        unit.doSkill(*skill, nullptr, nullptr);
}

// Serves two purposes: with no living unit the press makes one, and only the next press attacks.
void TestMainScene::OnBtnAttack()
{
    if (!m_battleStarted)
        return;
    if (!m_unit1 || m_unit1->m_bKilled)
        CreateUnit();
    else
        Attack(*m_unit1, m_unit1->m_normalAttack);
}

void TestMainScene::OnBtnSkill()
{
    if (!m_battleStarted)
        return;
    if (!m_unit1 || m_unit1->m_bKilled)
        CreateUnit();
    else
        Attack(*m_unit1, m_unit1->getMainAttackSkill());
}

// The target's buttons follow the same rule as the unit's: a missing or killed target is made anew
// instead of attacking.
void TestMainScene::OnBtnTargetAttack()
{
    if (!m_battleStarted)
        return;
    if (!m_unit2 || m_unit2->m_bKilled)
        CreateTarget();
    else
        Attack(*m_unit2, m_unit2->m_normalAttack);
}

void TestMainScene::OnBtnTargetSkill()
{
    if (!m_battleStarted)
        return;
    if (!m_unit2 || m_unit2->m_bKilled)
        CreateTarget();
    else
        Attack(*m_unit2, m_unit2->getMainAttackSkill());
}

void TestMainScene::OnBtnUnitPrev()
{
    if (!m_battleStarted)
        return;
    // A step below 0 is clamped by the setter, which then finds the index unchanged and returns.
    SetUnitIndex(dropdownUnit - 1);
    btnUnitPrevEnabled = dropdownUnit != 0;
    btnUnitNextEnabled = true;
}

void TestMainScene::OnBtnUnitNext()
{
    if (!m_battleStarted)
        return;
    SetUnitIndex(dropdownUnit + 1);
    // Off at the last option: with 5 options and index 4, 5 equals 4 + 1.
    btnUnitNextEnabled = static_cast<int>(unitOptions.size()) != dropdownUnit + 1;
    btnUnitPrevEnabled = true;
}

void TestMainScene::OnBtnChangeColor()
{
    if (!m_battleStarted)
        return;
    // Applies the present colour first and advances afterwards. The list must not be empty, since
    // its size is the divisor of the wrap-around below.
    const BattleUnitObject::InPlaceZone tint = m_listColor[static_cast<std::size_t>(m_nColorIndex)];
    for (HotFix_Common::Player* p : {m_player2, m_player1})
        for (const std::shared_ptr<BattleUnitObject>& unit : p->m_listUnits)
            unit->m_bIsInPlaceRange = tint;
    m_nColorIndex = (m_nColorIndex + 1) % static_cast<int>(m_listColor.size());
}

void TestMainScene::OnBtnVisible()
{
    if (!m_battleStarted)
        return;
    // Both players exist whenever m_battleStarted lets a handler through, as StartBattle creates
    // them before it returns, so neither is tested.
    for (HotFix_Common::Player* p : {m_player2, m_player1})
        for (const std::shared_ptr<BattleUnitObject>& unit : p->m_listUnits)
            unit->setStatus(HotFix_Common::Status::Invisible, m_nStatusInvisible);
    // The sign flips after each press, so the next one passes the opposite amount to the same
    // status.
    m_nStatusInvisible = -m_nStatusInvisible;
}

void TestMainScene::OnBtnChangePlayer()
{
    if (!m_battleStarted)
        return;
    // Gathers all units on one side. With 3 units on the first player and 4 on the second, the
    // first press leaves 7 and 0; the second finds the second player empty and gives 0 and 7.
    HotFix_Common::Player* from = m_player2->m_listUnits.empty() ? m_player1 : m_player2;
    HotFix_Common::Player* to = from == m_player1 ? m_player2 : m_player1;
    // From the last to the first: each hand-over takes the unit out of the list.
    const auto units = from->m_listUnits;
    // Walks a copy of the list, whose shared pointers keep the units alive and whose iterators
    // stay valid while the hand-overs change the original.
    for (auto it = units.rbegin(); it != units.rend(); ++it)
        (*it)->SetPlayer(to, false, false);
}

void TestMainScene::OnAttackDistanceChanged(int field, const std::string& text)
{
    if (!m_battleStarted || text.empty())
        return;
    // Field 1 means the unit; any other number means the target.
    const std::shared_ptr<BattleUnitObject>& unit = field == 1 ? m_unit1 : m_unit2;
    // Text from the input is parsed as a double. NaN needs a test of its own, because its
    // comparison with the limit is false; infinity is caught by the limit.
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text that is not a whole number, or too large for the model, changes nothing.
    if (ec != std::errc() || end != text.data() + text.size() || std::isnan(value) || std::abs(value) > 1e9 || !unit)
        return;
    // The field shows the distance multiplied by the ratio, so it is divided back here: with a
    // ratio of 100, "350" becomes 3.5.
    unit->m_fixAttackDistance = Fix64(value) / Fix64(GameData::g_nDistanceRatio);
    UpdatePosition();
}

// ---- Actions -------------------------------------------------------------------------------

std::shared_ptr<const HotFix_Common::CardLevel> TestMainScene::GetCardLevel(std::int32_t cardId) const
{
    const std::shared_ptr<const HotFix_Common::CardBase> card =
        HotFix_Common::CardManager::Instance().getCardById(cardId);
    // Level 0 is the "-" entry of the dropdown and means that no level effect applies.
    if (!card || dropdownLevel == 0)
        return nullptr;
    return card->getLevelEffect(dropdownLevel);
}

// Creates the units of one card for a player and returns the first, or null if the card has no
// unit row, nothing was made or the creation threw. Callers therefore test the result. withLevel
// chooses whether the level dropdown counts.
std::shared_ptr<BattleUnitObject> TestMainScene::Make(HotFix_Common::Player& owner, std::int32_t cardId, FixVector3 at,
                                                      bool withLevel)
{
    // A card missing from the tables makes nothing (logged once per card).
    if (!HotFix_Common::UnitManager::Instance().getUnitBaseById(cardId)) {
        // insert reports whether the id is new, which limits the message to the first failure of
        // each card.
        if (m_missingCards.insert(cardId).second)
            EngineTools::LogError("TestMainScene: no unit row for card " + std::to_string(cardId) + ": none made");
        return nullptr;
    }
    HotFix_Common::UnitCreateParams ucp(cardId, CardType::None);
    ucp.position = at;
    ucp.UnitCreateType = HotFix_Common::UnitCreateType::Card;
    const std::shared_ptr<const HotFix_Common::CardLevel> level = withLevel ? GetCardLevel(cardId) : nullptr;
    try {
        auto made = owner.createUnit(ucp, 1, level ? level->m_levelEffect : nullptr, level, 0);
        // A card may make several units; the others stay with the player and are not returned.
        return made.empty() ? nullptr : made.front();
    } catch (const std::exception& e) {
        EngineTools::LogError(std::string("TestMainScene: card ") + std::to_string(cardId) + ": " + e.what());
        return nullptr;
    }
}

// Writes three neighbouring input fields beginning at first, which is 0 for the unit and 3 for the
// target, so first + 2 must stay within the array.
void TestMainScene::FillFields(int first, const BattleUnitObject& unit)
{
    const Fix64 ratio(GameData::g_nDistanceRatio);
    // A scale of 0 would be a divisor below, so 1 takes its place.
    const float scale = unit.m_fScale != 0.0F ? unit.m_fScale : 1.0F;
    // Takes the unit's scale out of a width and brings it to the ratio's units: a width of 1.5
    // with ratio 100 and scale 2 shows 75.
    const auto perScale = [&](Fix64 v) { return (v * ratio / Fix64(static_cast<double>(scale))).ToString(); };
    inputFields[static_cast<std::size_t>(first)] = (unit.m_fixAttackDistance * ratio).ToString();
    inputFields[static_cast<std::size_t>(first + 1)] =
        unit.m_unitBase ? perScale(unit.m_unitBase->m_unitBodyWidth) : std::string();
    inputFields[static_cast<std::size_t>(first + 2)] =
        unit.m_unitBase ? perScale(unit.m_unitBase->m_unitWidth) : std::string();
}

std::string TestMainScene::SkillDetails(const HotFix_Common::SkillData& skill)
{
    const HotFix_Common::SkillBase& base = skill.basicData();
    std::string text = std::to_string(base.skillId()) + "[触发:" + TriggerName(base.skillTrigger()) +
        "][时间:" + base.skillTotalFrames().ToString() + "s][冷却:" + std::to_string(skill.m_fixBaseCooldown) + "s]";
    if (const std::optional<HotFix_Common::SkillAudio>& audio = base.skillAudio()) {
        char at[32];
        // The %g format drops trailing zeros, so 0.50 s reads "0.5" and 1.0 s reads "1"; its short
        // output fits the buffer.
        std::snprintf(at, sizeof at, "%g", static_cast<double>(audio->AtTime()));
        text += "[" + audio->Audio() + "@" + at + "]";
    }
    return text;
}

// Replaces the bench's unit with a new one of the selected card: it kills the old one, makes the
// new one, places it, then refreshes voice, texts, fields and the unit view. If nothing can be
// made, the steps after Make are left out.
void TestMainScene::CreateUnit()
{
    if (!m_player1)
        return;
    if (m_unit1 && !m_unit1->m_bKilled)
        m_unit1->killSelf();
    const std::optional<std::int32_t> id = At(m_list1, dropdownUnit);
    if (!id)
        return;
    // The position is provisional; UpdatePosition moves the unit to its attack distance as soon as
    // there is a target.
    m_unit1 = Make(*m_player1, *id, {Fix64(1), Fix64::Zero, Fix64::Zero}, true);
    if (!m_unit1)
        return;
    UpdatePosition();
    const std::shared_ptr<const HotFix_Common::CardBase> card = HotFix_Common::CardManager::Instance().getCardById(*id);
    if (card && !card->m_sVoice.empty())
        if (AudioManager* audio = AudioManager::Am.get())
            audio->PlayVoice(card->m_sVoice);
    if (m_unit1->m_normalAttack)
        attackDetail = SkillDetails(*m_unit1->m_normalAttack);
    // A unit without a main skill hides the button at once. For anything but magic,
    // RefreshUnitButtons sets the flag again on each frame.
    if (HotFix_Common::SkillData* skill = m_unit1->getMainAttackSkill())
        skillDetail = SkillDetails(*skill);
    else
        btnSkillShown = false;
    FillFields(0, *m_unit1);
    // Hands the new unit to the view, whose marker is drawn by the gizmo drawer added in start.
    unitView.SetUnit(m_unit1);
}

// The counterpart of CreateUnit for the second player. The target stands at the fixed target
// position and gets no voice, skill texts or unit view.
void TestMainScene::CreateTarget()
{
    if (!m_player2)
        return;
    if (m_unit2 && !m_unit2->m_bKilled)
        m_unit2->killSelf();
    const std::optional<std::int32_t> id = At(m_list2, dropdownTarget);
    if (!id)
        return;
    m_unit2 = Make(*m_player2, *id, m_fixV3TargetPosition, true);
    if (!m_unit2)
        return;
    UpdatePosition();
    btnTargetSkillShown = m_unit2->getMainAttackSkill() != nullptr;
    // The target uses the second group of three fields, 3 to 5.
    FillFields(3, *m_unit2);
}

// Puts the target at its fixed place and the unit exactly its own attack distance away along x, so
// that a change of distance can be seen at once. It needs both of them and does nothing until
// then.
void TestMainScene::UpdatePosition()
{
    if (!m_unit1 || !m_unit2)
        return;
    const Fix64 d = m_unit1->m_fixAttackDistance;
    m_unit2->SetLogicPosition(m_fixV3TargetPosition, true);
    // Reads the target's position after it was set above. With the target at x 2 and a distance of
    // 3.5, the unit goes to 5.5.
    m_unit1->SetLogicPosition({m_unit2->logicPosition().x + d, Fix64::Zero, Fix64::Zero}, false);
    EngineTools::Log(m_unit2->logicPosition().x.ToString() + " + " + d.ToString() + " = " +
                     FixVector3::Distance(m_unit1->logicPosition(), m_unit2->logicPosition()).ToString());
    char text[64];
    std::snprintf(text, sizeof text, "攻击距离：%.2f", static_cast<double>(d));
    txtDistance = text;
}

void TestMainScene::CreateMagic()
{
    if (!m_battleStarted)
        return;
    const std::optional<std::int32_t> id = At(m_listMagic, dropdownMagic);
    // The checkbox decides the side: the first player when ticked, otherwise the second.
    HotFix_Common::Player* owner = togglePlayer ? m_player1 : m_player2;
    if (!id || !owner)
        return;
    HotFix_Common::UnitCreateParams ucp(*id, CardType::None);
    ucp.position = m_fixV3TargetPosition;
    // Magic is made with the creation type None, where Make uses Card, which is why this does not
    // go through Make.
    ucp.UnitCreateType = HotFix_Common::UnitCreateType::None;
    const std::shared_ptr<const HotFix_Common::CardLevel> level = GetCardLevel(*id);
    try {
        (void)owner->createUnit(ucp, 1, level ? level->m_levelEffect : nullptr, level, 0);
    } catch (const std::exception& e) {
        EngineTools::LogError(std::string("TestMainScene: magic ") + std::to_string(*id) + ": " + e.what());
    }
}

void TestMainScene::OnBtnMagicAttack() { CreateMagic(); }

// Iterates over a copy of each list, since a kill may change the list being walked. m_unit1 and
// m_unit2 keep pointing at their killed units, and the attack buttons then make new ones.
void TestMainScene::KillAll()
{
    for (HotFix_Common::Player* p : {m_player1, m_player2})
        for (const std::shared_ptr<BattleUnitObject>& unit : std::vector(p->m_listUnits))
            if (!unit->m_bKilled)
                unit->killSelf();
}

void TestMainScene::OnBtnCreateAllUnit()
{
    if (!m_battleStarted)
        return;
    KillAll();
    Fix64 a = Fix64::Zero;
    for (const std::int32_t id : m_list2) {
        const std::shared_ptr<const HotFix_Common::CardBase> card =
            HotFix_Common::CardManager::Instance().getCardById(id);
        if (!card || !card->m_bCardInList)
            continue;
        // Made at the running edge first, because the body width that decides the final place is
        // known only from the finished unit.
        const std::shared_ptr<BattleUnitObject> unit = Make(*m_player2, id, {a, Fix64::Zero, Fix64::Zero}, false);
        if (!unit || !unit->m_unitBase)
            continue;
        const Fix64 half = unit->m_unitBase->m_unitBodyWidth / Fix64(2);
        // Lays the units in a row with 1 free on each side. From 0, a width of 2 puts the first at
        // 2 and moves the edge to 4; a width of 4 then puts the next at 7 and moves the edge to
        // 10.
        const Fix64 x = a + half + Fix64(1);
        unit->SetLogicPosition({x, Fix64::Zero, Fix64::Zero}, true);
        a = x + half + Fix64(1);
    }
}

// Clears the field, puts up a dummy target with kDummyHp health, makes the selected unit and
// toggles its automatic attack. A second press rebuilds the same scene but switches the attacking
// off again.
void TestMainScene::OnBtnCreateAllBullet()
{
    if (!m_battleStarted)
        return;
    KillAll();
    // No position is given: CreateUnit below calls UpdatePosition, which moves the dummy to the
    // target position.
    HotFix_Common::UnitCreateParams ucp(kHelperCard, CardType::None);
    ucp.UnitCreateType = HotFix_Common::UnitCreateType::Card;
    ucp.maxHp = Fix64(kDummyHp);
    ucp.hp = Fix64(kDummyHp);
    if (!HotFix_Common::UnitManager::Instance().getUnitBaseById(kHelperCard)) {
        m_unit2 = Make(*m_player2, kHelperCard, {}, false); // none; logs the missing card once
    } else {
        try {
            auto made = m_player2->createUnit(ucp, 1, nullptr, nullptr, 0);
            if (!made.empty())
                m_unit2 = made.front();
        } catch (const std::exception& e) {
            EngineTools::LogError(std::string("TestMainScene: the dummy target: ") + e.what());
        }
    }
    // Comes after the dummy is assigned, so that the new unit is placed at its distance from this
    // target and not from the one just killed.
    CreateUnit();
    Make(*m_player1, kHelperCard, {m_fixV3TargetPosition.x + Fix64(3), Fix64::Zero, Fix64(1)}, true);
    m_bUnitAutoAttack = !m_bUnitAutoAttack;
}

// ---- The window ------------------------------------------------------------------------------

void TestMainScene::Draw(Engine::DebugUi& ui)
{
    if (ui.begin("UnitTest", {10.0F, 10.0F, 430.0F, true})) {
        if (!m_battleStarted) {
            ui.text(m_bMapReady ? "..." : "the bench's map did not load (see the error log)");
        } else {
            // The combo edits a local copy. Were it given the member itself, the setter would find
            // the index unchanged and skip its work.
            int magic = dropdownMagic;
            if (ui.combo("Magic", magic, magicOptions))
                SetMagicIndex(magic);
            ui.text(txtMagicDetail);
            ui.checkbox("TogglePlayer", togglePlayer);
            ui.sameLine();
            if (ui.button("btnMagicAttack"))
                OnBtnMagicAttack();
            int unit = dropdownUnit;
            if (ui.combo("Unit", unit, unitOptions))
                SetUnitIndex(unit);
            if (btnUnitPrevEnabled && ui.button("<"))
                OnBtnUnitPrev();
            ui.sameLine();
            if (btnUnitNextEnabled && ui.button(">"))
                OnBtnUnitNext();
            ui.text(txtUnit);
            ui.text(txtDetail);
            int target = dropdownTarget;
            if (ui.combo("Target", target, targetOptions))
                SetTargetIndex(target);
            ui.text(txtTarget);
            // The position in this list is the level itself, so "-" has to stay at 0, which
            // GetCardLevel reads as no level.
            std::vector<std::string> levels;
            for (int i = 0; i < kLevels; ++i)
                levels.push_back(i == 0 ? std::string("-") : "Lv" + std::to_string(i));
            int level = dropdownLevel;
            if (ui.combo("Level", level, levels))
                SetLevelIndex(level);
            ui.text(txtDistance);
            // The flag is tested first, so a hidden button is not drawn at all and cannot be
            // pressed.
            if (btnAttackShown && ui.button(attackLabel.c_str()))
                OnBtnAttack();
            ui.text(attackDetail);
            if (btnSkillShown && ui.button("技能"))
                OnBtnSkill();
            ui.text(skillDetail);
            if (ui.button("btnTargetAttack"))
                OnBtnTargetAttack();
            if (btnTargetSkillShown) {
                ui.sameLine();
                if (ui.button("btnTargetSkill"))
                    OnBtnTargetSkill();
            }
            if (ui.button("btnCreateAllUnit"))
                OnBtnCreateAllUnit();
            ui.sameLine();
            if (ui.button("btnCreateAllBullet"))
                OnBtnCreateAllBullet();
            if (ui.button("btnChangeColor"))
                OnBtnChangeColor();
            ui.sameLine();
            if (ui.button("btnVisible"))
                OnBtnVisible();
            ui.sameLine();
            if (ui.button("btnChangePlayer"))
                OnBtnChangePlayer();
            // One label for each entry of inputFields, in the order FillFields writes them; the
            // number after ## tells the unit's fields from the target's.
            static constexpr const char* kFields[] = {"AttackDistance##1", "BodyWidth##1", "Width##1",
                                                      "AttackDistance##2", "BodyWidth##2", "Width##2"};
            // inputText stands first in the condition so that all the fields are drawn. Only the
            // two distances, 0 and 3, act on an edit; the widths are there to be read.
            for (std::size_t i = 0; i < inputFields.size(); ++i)
                if (ui.inputText(kFields[i], inputFields[i]) && (i == 0 || i == 3))
                    OnAttackDistanceChanged(i == 0 ? 1 : 2, inputFields[i]);
        }
    }
    // Stands outside the condition, so each begin is matched by an end even when the window's
    // content is not drawn.
    ui.end();
    unitView.Draw(ui);
}

} // namespace HotFix_View

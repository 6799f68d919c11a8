#include "runner/ScreenBattles.h"
#include "NetPacket.pb.h"
#include "battle/modes/maps/AdventureMapManager.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "hotfix/StartAppUI.h"
#include "runner/AdventureStart.h"
#include "runner/BattleContent.h"
#include "runner/ClientSound.h"
#include "scene/flow/BattleScene.h"
#include "scene/preview/CardInfoBattleView.h"
#include "services/assets/BundleSceneLoader.h"
#include "services/config/XMLManage.h"
#include "services/locale/LocaleManager.h"
#include "services/util/EngineTools.h"
#include "shell/ShellComponents.h"
#include "shell/data/DataHolderBindings.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace ClientScreens {

namespace {

// Logic frames to battle seconds: a frame lasts 273/4096 s.
double SecondsOf(std::int32_t frames) { return static_cast<double>(frames) * 273.0 / 4096.0; }

bool LocalWin(const BattleRunner::BattleReport& report)
{
    if (!report.result)
        return false;
    for (const auto& score : report.result->scores())
        if (score.playerid() == report.localPlayer)
            return score.win() == 1;
    return false;
}

// The top-level objects of the active scene.
std::vector<Engine::Handle<Engine::GameObject>> SceneRoots(Engine::Runtime& runtime)
{
    std::vector<Engine::Handle<Engine::GameObject>> roots;
    if (Engine::Scene* scene = runtime.scenes().activeScene())
        for (Engine::GameObject* root : scene->rootObjects())
            roots.emplace_back(root);
    return roots;
}

// The seats of a start packet; `localOnly`: the local player's seat alone.
std::vector<BattleLauncher::Seat> SeatsOf(const Packet::GameInitPacket& start, bool localOnly)
{
    std::vector<BattleLauncher::Seat> seats;
    for (const Packet::PlayerPacket& player : start.players()) {
        const bool local = player.playerid() == BattleRunner::kLocalPlayerId;
        if (localOnly && !local)
            continue;
        BattleLauncher::Seat seat;
        seat.playerId = player.playerid();
        seat.nickName = player.nickname();
        seat.team = player.team();
        seat.local = local;
        for (const Packet::CardPacket& card : player.cards())
            seat.cards.push_back(card.cardid());
        seats.push_back(std::move(seat));
    }
    return seats;
}

} // namespace

StartAppUI& BuildStartScene(Engine::Runtime& runtime)
{
    // The hot-fix screens add the scene's components by name: the battle's
    // and the card preview's, which a card information screen hosts.
    RegisterSceneComponents(runtime.componentRegistry());
    HotFix_View::RegisterPreviewComponents(runtime.componentRegistry());
    // The additive scenes the screens open (the alert, the network error)
    // come from the shipped scene bundles.
    if (!runtime.scenes().loader())
        runtime.scenes().setLoader(std::make_shared<BundleSceneLoader>());
    Engine::GameObject* eye = runtime.createObject("Main Camera");
    eye->transform().setPosition({0, 0, -10});
    auto* camera = eye->addComponent<Engine::Camera>();
    camera->setMain(true);
    camera->setOrthographic(true);
    camera->setBackgroundColor({0.08f, 0.09f, 0.14f, 1.0f});
    Engine::GameObject* root = runtime.createObject("Canvas");
    root->addComponent<Engine::RectTransform>();
    root->addComponent<Engine::Canvas>();
    auto* scaler = root->addComponent<Engine::CanvasScaler>();
    scaler->setScaleMode(Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->setReferenceResolution({1280.0f, 720.0f});
    runtime.createObject("EventSystem")->addComponent<Engine::EventSystem>();
    // The sound manager before the screens: they start their music on it.
    (void)AddSoundManager(runtime);
    RegisterShellComponents(runtime.componentRegistry());
    // The data holders of the hot-fix screens join the one-time registrations.
    DataHolderBindings::Install();
    // The screens read the card table (the card information screen's deck,
    // the rewards); each battle loads the tables again.
    if (std::optional<std::string> fault = BattleRunner::LoadTables())
        EngineTools::LogError("the screens start without the shipped tables: " + *fault);
    return *root->addComponent<StartAppUI>();
}

bool UseLocale(std::string_view code)
{
    if (std::find(LocaleManager::Locale.begin(), LocaleManager::Locale.end(), code) == LocaleManager::Locale.end())
        return false;
    // Stored as the settings' choice: the locale manager the SDK starts
    // selects it again, and so does every later run.
    XMLManage::Instance().Change(LocaleManager::Key, std::string(code));
    LocaleManager::StartupSelection();
    return LocaleManager::CurrentLocale == code;
}

void UseStoredLocale() { LocaleManager::StartupSelection(); }

std::string_view ResultHostFor(const BattleLauncher::Outcome& outcome) noexcept
{
    if (outcome.mode == "td")
        return "BattleTdResultUI";
    if (outcome.mode == "3v3" || outcome.mode == "3v3-treasure")
        return "Battle3V3ResultUI";
    const bool won = outcome.mode == "tutorial" ? outcome.ended : outcome.win;
    return won ? "BattleWinUI" : "BattleLoseUI";
}

ScreenBattles::ScreenBattles(Engine::Runtime& runtime, Config config, std::function<bool(Engine::Runtime&)> frame)
    : m_runtime(runtime), m_config(config), m_frame(std::move(frame))
{}

bool ScreenBattles::RequestBattle(std::string_view mode)
{
    if (!IsMode(mode))
        throw std::invalid_argument("ScreenBattles::RequestBattle: no battle mode is named " + std::string(mode));
    if (m_pending)
        return false;
    m_pending = Request{std::string(mode), 0};
    // The battle before is no longer the last one: a screen waiting for this
    // battle's outcome must not take that one for it.
    m_last.reset();
    return true;
}

std::vector<BattleLauncher::Seat> ScreenBattles::Seats(std::string_view mode) const
{
    if (!IsMode(mode))
        throw std::invalid_argument("ScreenBattles::Seats: no battle mode is named " + std::string(mode));
    const bool tutorial = mode == "tutorial";
    return SeatsOf(BattleRunner::MakeStartPacket(m_config.seed, tutorial ? "1v1" : std::string(mode)), tutorial);
}

std::optional<Packet::GameInitPacket> ScreenBattles::StagePacket(std::int32_t stage, std::string& error) const
{
    // The table is read for the question only, unless it is loaded already;
    // a battle loads it for itself.
    HotFix_Common::AdventureMapManager& table = HotFix_Common::AdventureMapManager::Instance();
    const bool loaded = table.Inited();
    if (!loaded)
        if (std::optional<std::string> fault = BattleRunner::LoadAdventureTable()) {
            table.Reset();
            error = *fault;
            return std::nullopt;
        }
    std::optional<Packet::GameInitPacket> start = BattleRunner::MakeAdventureStartPacket(stage, m_config.seed, error);
    if (!loaded)
        table.Reset();
    return start;
}

std::optional<std::string> ScreenBattles::StageFault(std::int32_t stage) const
{
    std::string error;
    if (StagePacket(stage, error))
        return std::nullopt;
    return error;
}

bool ScreenBattles::RequestAdventure(std::int32_t stage)
{
    if (m_pending)
        return false;
    if (std::optional<std::string> fault = StageFault(stage)) {
        EngineTools::LogError("adventure stage " + std::to_string(stage) + " starts no battle: " + *fault);
        return false;
    }
    m_pending = Request{std::string(kAdventure), stage};
    m_last.reset();
    return true;
}

std::vector<BattleLauncher::Seat> ScreenBattles::StageSeats(std::int32_t stage) const
{
    std::string error;
    const std::optional<Packet::GameInitPacket> start = StagePacket(stage, error);
    return start ? SeatsOf(*start, false) : std::vector<Seat>{};
}

bool ScreenBattles::RunPending(std::ostream& out, std::ostream& err)
{
    if (!m_pending)
        return true;
    const Request request = *m_pending;
    const std::string& mode = request.mode;
    m_pending.reset();

    // The screens step aside: their camera, canvases and event system would
    // draw over the battle and take its clicks.
    const std::vector<Engine::Handle<Engine::GameObject>> screens = SceneRoots(m_runtime);
    std::vector<Engine::Handle<Engine::GameObject>> putAway;
    for (const auto& root : screens)
        if (root && root->activeSelf()) {
            root->setActive(false);
            putAway.push_back(root);
        }

    BattleRunner::Options options;
    options.seed = m_config.seed;
    options.maxTime = m_config.maxTime;
    options.quiet = true;
    options.scene = !m_config.window;
    options.window = m_config.window;
    options.play = m_config.window && m_config.play && mode != "tutorial";
    if (mode == "tutorial")
        options.tutorial = true;
    else if (mode == kAdventure)
        options.adventure = request.stage;
    else
        options.mode = mode;
    BattleRunner::SceneDriver driver;
    driver.runtime = &m_runtime;
    bool closed = false;
    driver.frame = [this, &closed](Engine::Runtime& runtime) {
        if (!m_frame(runtime)) {
            closed = true;
            return false;
        }
        return true;
    };
    BattleRunner::BattleReport& report = m_report;
    // A battle refused before it starts leaves no outcome of the one before.
    report = {};
    m_lastCode = BattleRunner::RunBattle(options, out, err, &report, &driver);
    if (m_lastCode == BattleRunner::kExitBadInput)
        EngineTools::LogError("the " + mode + " battle did not run (see the battle's faults)");

    // What the battle left in the scene (its canvas, camera rig, map) goes at
    // the end of the next frame; it is put out of the frame's updates now,
    // since the battle its components served is gone.
    for (const Engine::Handle<Engine::GameObject>& handle : SceneRoots(m_runtime)) {
        Engine::GameObject* root = handle.get();
        if (!root)
            continue;
        const bool ours = std::any_of(screens.begin(), screens.end(),
                                      [root](const Engine::Handle<Engine::GameObject>& s) { return s.get() == root; });
        if (!ours) {
            root->setActive(false);
            root->destroy();
        }
    }
    for (const auto& root : putAway)
        if (root)
            root->setActive(true);

    m_last = Outcome{mode, report.ended, LocalWin(report), SecondsOf(report.frames), request.stage};
    if (closed)
        return false;
    Engine::GameObject* canvas = m_runtime.createObject("BattleResultCanvas");
    canvas->addComponent<Engine::RectTransform>();
    canvas->addComponent<Engine::Canvas>()->setSortingOrder(30);
    auto* scaler = canvas->addComponent<Engine::CanvasScaler>();
    scaler->setScaleMode(Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->setReferenceResolution({1280.0f, 720.0f});
    const std::string host(ResultHostFor(*m_last));
    if (m_runtime.componentRegistry().create(host, *canvas) == nullptr)
        EngineTools::LogError("no result screen host is named " + host);
    return true;
}

} // namespace ClientScreens

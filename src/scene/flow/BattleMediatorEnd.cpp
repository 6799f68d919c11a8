// The second half of the battle flow: the canvas buttons and their alerts,
// the buttons' visibility in the playing step, the wait after the end and
// the choice of the result screen.
// Sections: buttons | visibility | the end | controls
#include "scene/flow/BattleMediator.h"

#include "NetPacket.pb.h"
#include "battle/core/GameData.h"
#include "battle/core/MapInfo.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/modes/maps/MapNavHelp.h"
#include "battle/modes/maps/MapObject.h"
#include "battle/net/NetErrorViewRequest.h"
#include "battle/net/UDPManager.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "services/assets/SimpleLoader.h"
#include "services/locale/LocaleManager.h"
#include "services/ui/AlertRequest.h"
#include "services/ui/DialogUtils.h"
#include "services/update/InterpreterDomain.h"
#include "services/update/ScriptValue.h"
#include "services/util/EngineTools.h"

#include <array>
#include <exception>
#include <functional>

using HotFix_Common::GameData;

namespace {

// The alert text of `id` in the system table's "Battle" catalog (the id
// itself when the table has none).
std::string AlertText(const std::string& id)
{
    return LocaleManager::GetStringById(LocaleManager::SYSTEM, "Battle", id).value_or(id);
}

// Both alerts of this file come through here. The id goes through AlertText, so a catalog without
// the entry shows the bare id, such as "SurrenderTips", instead of an empty box.
void Confirm(const std::string& id, std::function<void()> ok, std::function<void()> cancel)
{
    AlertRequest::Instance().show(AlertRequest::ButtonType::OkAndCancel, std::move(ok), std::move(cancel),
                                  AlertText(id), "", "", "", "", true);
}

// Callers dereference the result without a test, so a current runtime is a precondition of the
// methods that use it.
Engine::Runtime* CurrentRuntime() { return Engine::Runtime::current(); }

} // namespace

// ---- Buttons ------------------------------------------------------------------------

Engine::GameObject* BattleMediator::Child(const std::string& path) const
{
    // Null means either that the canvas root is gone or that the path leads nowhere. Callers treat
    // both as "button not there" and skip their work.
    Engine::GameObject* root = _root.get();
    if (!root)
        return nullptr;
    Engine::Transform* t = root->transform().find(path);
    return t ? &t->gameObject() : nullptr;
}

BattleScreens& BattleMediator::Screens()
{
    if (!m_setup.screens)
        m_setup.screens = std::make_shared<StandInScreens>(*CurrentRuntime(), &m_setup.session->Net());
    return *m_setup.screens;
}

void BattleMediator::LoadButtonIcon(const std::string& path, const std::string& icon)
{
    Engine::GameObject* target = Child(path);
    if (!target) {
        EngineTools::LogError("BattleMediator: the battle canvas has no \"" + path + "\" for the icon " + icon);
        return;
    }
    // The name is recorded when the load is requested, not when the sprite arrives. The list
    // therefore keeps request order, and each press of pause or speed adds another entry.
    m_iconsLoaded.push_back(icon);
    // The sprite may arrive after the canvas is gone. The callback holds a handle instead of the
    // raw pointer, so a destroyed target yields null and the sprite is dropped.
    const Engine::Handle<Engine::GameObject> handle(target);
    SimpleLoader::LoadSpriteAsync(
        "images/battle", icon, Engine::Handle<Engine::Object>(target),
        [handle](std::shared_ptr<Engine::Sprite> sprite) {
            if (Engine::GameObject* object = handle.get())
                if (auto* image = object->getComponent<Engine::Image>())
                    image->setSprite(std::move(sprite));
        },
        ".png");
}

void BattleMediator::WireButtons()
{
    // The replay flag is read once here and fixes the starting visibility of the whole table
    // below. ApplyButtonVisibility later corrects only the close, surrender, detail and quit
    // buttons.
    const bool replay = GameData::g_bReplayMode;
    struct Wire {
        const char* path;
        void (BattleMediator::*click)();
        int shown;        // 1 shown, 0 hidden, -1 as the scene has it
        const char* icon; // of "images/battle"; none: the pause and speed icons, which change (below)
    };
    // Close starts hidden even in a replay, because ApplyButtonVisibility reveals it later. Of the
    // three -1 rows, detail and pnlSetup/btnClose are decided there by room and map, while setup
    // stays as the scene has it.
    const std::array<Wire, 9> wires{{
        {"pnlPlayController/btnClose", &BattleMediator::OnClickCloseButton, 0, "battle_close"},
        {"pnlSetup/btnHelp", &BattleMediator::OnClickHelp, replay ? 0 : 1, "battle_help"},
        {"pnlPlayController/btnPause", &BattleMediator::OnClickPause, replay ? 1 : 0, nullptr},
        {"pnlPlayController/btnFastForward", &BattleMediator::OnClickFastForward, replay ? 1 : 0, nullptr},
        {"pnlPlayController/btnInfo", &BattleMediator::OnClickInfo, 0, "battle_info"},
        {"pnlSetup/btnSurrender", &BattleMediator::OnClickSurrender, replay ? 0 : 1, "battle_surrender"},
        {"pnlSetup/btnShowDetail", &BattleMediator::OnClickShowDetail, -1, "battle_detail"},
        {"pnlSetup/btnClose", &BattleMediator::OnClickTutorialQuit, -1, "battle_quit"},
        {"pnlSetup/btnSetup", &BattleMediator::OnClickSetup, -1, "battle_setup"},
    }};
    for (const Wire& w : wires) {
        Engine::GameObject* object = Child(w.path);
        if (!object) {
            // The canvas of the content may not have every button yet.
            EngineTools::LogError(std::string("BattleMediator: the battle canvas has no \"") + w.path + "\"");
            continue;
        }
        // A value of -1 skips this call altogether, which keeps the active state authored in the
        // scene.
        if (w.shown >= 0)
            object->setActive(w.shown == 1);
        // An object without a Button component gets one, so the canvas content only has to supply
        // the object at the right path.
        auto* button = object->getComponent<Engine::Button>();
        if (!button)
            button = object->addComponent<Engine::Button>();
        // The member pointer is copied because w refers to the local table, which is gone by the
        // time of a click. The listener also captures this, so the mediator must outlive any click
        // it receives.
        const auto click = w.click;
        button->addListener([this, click] { (this->*click)(); });
        // The canvas names no sprite: each button's sign comes from the
        // battle images into its child "Image".
        if (w.icon && object->transform().find("Image"))
            LoadButtonIcon(std::string(w.path) + "/Image", w.icon);
    }
    // These handles spare the playing step a path search per frame. A missing button leaves an
    // empty handle, which ApplyButtonVisibility skips.
    closeBtn = Child("pnlPlayController/btnClose");
    btnSurrender = Child("pnlSetup/btnSurrender");
    btnShowDetail = Child("pnlSetup/btnShowDetail");
    btnClose = Child("pnlSetup/btnClose");
    // The loop above has already logged a missing button. Testing the parent first keeps
    // LoadButtonIcon from logging the same gap again.
    if (Child("pnlPlayController/btnPause"))
        LoadButtonIcon("pnlPlayController/btnPause/Image", "battle_pause");
    // The icon name carries the speed as a whole number: a time scale of 1.0 gives
    // "battle_fastforward1". Reading the current scale keeps the sign right if the battle starts
    // at another speed.
    if (Child("pnlPlayController/btnFastForward"))
        LoadButtonIcon("pnlPlayController/btnFastForward/Image",
                       "battle_fastforward" + std::to_string(static_cast<int>(CurrentRuntime()->time().timeScale)));
}

// ---- Visibility --------------------------------------------------------------------

void BattleMediator::ApplyButtonVisibility()
{
    // setActive is called only on a real change, so running this every frame does not toggle
    // objects that are already in the wanted state.
    const auto show = [](const Engine::Handle<Engine::GameObject>& h, bool on) {
        if (Engine::GameObject* o = h.get(); o && o->activeSelf() != on)
            o->setActive(on);
    };
    // Until logic frame 2 the states from WireButtons stand. In a live battle this changes
    // nothing, since surrender is already shown and close hidden; in a replay it is the moment the
    // close button appears.
    if (GameData::g_uGameLogicFrame >= 2) {
        show(closeBtn, GameData::g_bReplayMode);
        show(btnSurrender, !GameData::g_bReplayMode);
    }
    // The room type is atomic, so it is read once and the whole test below works on one value.
    const Packet::RoomType room = GameData::g_GameType.load();
    if (room == Packet::ROOM_3V3 || room == Packet::ROOM_3V3_TREASURE || room == Packet::ROOM_2V2) {
        show(btnShowDetail, true);
        show(btnClose, false);
    } else {
        show(btnShowDetail, false);
        // The null test must come first, because typeid on a dereferenced null pointer throws. The
        // comparison wants exactly MapNavHelp: a class derived from it would not show the quit
        // button.
        const HotFix_Common::MapObject* map = HotFix_Common::MapObject::Current();
        show(btnClose, map && typeid(*map) == typeid(HotFix_Common::MapNavHelp));
    }
}

// ---- The end -------------------------------------------------------------------------

void BattleMediator::HandleBattleEnd()
{
    // Once the end flag is up, this either waits or calls ChooseResult, and it goes on doing so in
    // later frames. That is why ChooseResult needs its own guards against opening a screen twice.
    if (!GameData::g_bBattleEnd.load())
        return;
    // The frame that reaches 3 seconds still returns, and the choice falls to the next one: with
    // 0.5 s frames the sixth call brings the sum to 3.0 and the seventh chooses. Without battle
    // logic there is no wait.
    if (m_fShowResultScene < 3.0F && battleLogic) {
        m_fShowResultScene += CurrentRuntime()->time().deltaTime;
        return;
    }
    ChooseResult();
}

// A pure function of the facts, so the choice can be checked without a scene or a network. An
// empty ResultChoice has kind Wait, so each "return {}" means: open nothing now, ask again next
// frame.
BattleMediator::ResultChoice BattleMediator::ChooseResultFor(const ResultFacts& f)
{
    using Kind = ResultChoice::Kind;
    const auto scene = [](const char* mediator, const char* name, Engine::LoadSceneMode mode) {
        return ResultChoice{Kind::Scene, name, mediator, mode};
    };
    const Engine::LoadSceneMode single = Engine::LoadSceneMode::Single;
    // Replays are decided by room type alone. The result packet and a surrender play no part, so
    // this branch must stay ahead of the tests that wait for them.
    if (f.replay) {
        switch (f.room) {
        case Packet::ROOM_SINGLE:
        case Packet::ROOM_ADVENTURE:
            return scene("BattleLogResultMediator", "BattleLogResultScene", single);
        case Packet::ROOM_3V3:
        case Packet::ROOM_3V3_TREASURE:
            return scene("Battle3V3ResultMediator", "Battle3V3ResultScene", single);
        case Packet::ROOM_TD:
            return scene("BattleTdResultMediator", "BattleTdResultScene", single);
        case Packet::ROOM_2V2:
            return {Kind::LogError, {}, {}, single};
        default:
            return {};
        }
    }
    // These rooms wait until the result has been announced and holds the local player's score.
    // localLeft is not looked at, so a player who surrendered online here still waits for the
    // server's result.
    if (f.room == Packet::ROOM_SINGLE || f.room == Packet::ROOM_ADVENTURE) {
        if (!f.resultShown || !f.mine)
            return {};
        if (f.win)
            return {Kind::WinCanvas, "BattleWinSceneCanvas", "BattleWinMediator", single};
        // A lost single battle whose ladder values are both 0 counts as a network error. With
        // ladder 1200 and newLadder 1180 it goes on to the lose scene, and so does an adventure
        // defeat with two zeros.
        if (f.room == Packet::ROOM_SINGLE && f.ladder == 0 && f.newLadder == 0)
            return {Kind::NetError, {}, {}, single};
        return scene("BattleLoseMediator", "BattleLoseScene", Engine::LoadSceneMode::Additive);
    }
    if (f.localLeft) {
        if (f.room == Packet::ROOM_TD)
            return scene("BattleTdResultMediator", "BattleTdResultScene", single);
        // Works as a pair with ChooseResult, which stores "MainPopWindow" right after loading the
        // main scene. In the next frame the preference is no longer empty, the answer becomes
        // Wait, and the scene is not loaded again.
        return f.mainPopWindow ? ResultChoice{} : ResultChoice{Kind::MainScene, "mainScene", {}, single};
    }
    // Tested before the packet check below, so this room type reaches its result scene even
    // without a result packet.
    if (f.room == Packet::ROOM_TD)
        return scene("BattleTdResultMediator", "BattleTdResultScene", single);
    if (!f.hasResult || f.scores == 0)
        return {Kind::NetError, {}, {}, single};
    return scene("Battle3V3ResultMediator", "Battle3V3ResultScene", single);
}

void BattleMediator::ChooseResult()
{
    HotFix_Common::UDPManager& net = m_setup.session->Net();
    // The shared pointer keeps this packet alive while its scores are read, even if the manager
    // takes a newer one meanwhile.
    const std::shared_ptr<const Packet::GameResultPacket> result = net.GameResult();
    ResultFacts facts;
    facts.replay = GameData::g_bReplayMode;
    facts.room = GameData::g_GameType.load();
    facts.resultShown = net.ShowResult();
    facts.hasResult = result != nullptr;
    facts.scores = result ? result->scores_size() : 0;
    // The first score with the local player's id counts. If none matches, mine stays false and a
    // live single or adventure battle keeps waiting.
    if (result)
        for (const auto& s : result->scores())
            if (s.playerid() == net.PlayerId()) {
                facts.mine = true;
                facts.win = s.win() == 1;
                facts.ladder = s.ladder();
                facts.newLadder = s.newladder();
                break;
            }
    const HotFix_Common::Player* me = GameData::g_troopManager->LocalPlayer;
    facts.localLeft = me && me->m_bExit;
    facts.mainPopWindow = !EngineTools::preferenceGetString("MainPopWindow").empty();

    const ResultChoice choice = ChooseResultFor(facts);
    using Kind = ResultChoice::Kind;
    switch (choice.kind) {
    case Kind::Wait:
        return;
    case Kind::LogError:
        EngineTools::LogError("error result scene!!");
        return;
    case Kind::NetError:
        // The live single and adventure branch acts once.
        if (!facts.replay && (facts.room == Packet::ROOM_SINGLE || facts.room == Packet::ROOM_ADVENTURE)) {
            // The same flag guards the result screens further down, so after the network error no
            // win or lose screen follows in these rooms, and the reverse.
            if (m_bShowResultScene)
                return;
            m_bShowResultScene = true;
        }
        HotFix_Common::NetErrorViewRequest::Show();
        return;
    case Kind::MainScene:
        Screens().LoadScene(choice.scene, choice.mode);
        // This write is what stops the next frame from loading the main scene again: it turns the
        // mainPopWindow fact true.
        EngineTools::preferenceSetString("MainPopWindow", "MultiplayerScene");
        return;
    case Kind::Scene:
    case Kind::WinCanvas:
        break;
    }
    if (!facts.replay && (facts.room == Packet::ROOM_SINGLE || facts.room == Packet::ROOM_ADVENTURE)) {
        if (m_bShowResultScene)
            return;
        m_bShowResultScene = true;
        // Hiding the lines is optional dressing. A scene without "Canvas" or "die_lines" still
        // gets its result screen.
        if (Engine::GameObject* canvas = CurrentRuntime()->findObject("Canvas"))
            if (Engine::Transform* lines = canvas->transform().findChild("die_lines"))
                lines->gameObject().setActive(false);
    }
    // Replays and the other rooms do not use the flag above, so this list stops the repeats. In a
    // 3v3 battle the first call records "Battle3V3ResultMediator", and the next frame finds it and
    // returns.
    for (const std::string& opened : m_listResultScene)
        if (opened == choice.mediator)
            return;
    if (choice.kind == Kind::WinCanvas) {
        // The win canvas is drawn by the "WinUICamera" under the main camera. If the template,
        // either camera or the Canvas component is missing, the render mode stays as the template
        // has it.
        Screens().InstantiateTemplate("ui/battle", choice.scene, [](Engine::GameObject* win) {
            Engine::Camera* main = win ? win->runtime().rendering().mainCamera() : nullptr;
            Engine::Transform* eye = main ? main->transform().findChild("WinUICamera") : nullptr;
            Engine::Camera* camera = eye ? eye->gameObject().getComponent<Engine::Camera>() : nullptr;
            if (auto* canvas = win ? win->getComponent<Engine::Canvas>() : nullptr; canvas && camera) {
                canvas->setRenderMode(Engine::RenderMode::ScreenSpaceCamera);
                canvas->setWorldCamera(camera);
            }
        });
    } else {
        Screens().LoadScene(choice.scene, choice.mode);
    }
    // Recorded as soon as the screen is requested, so a later frame does not ask for it a second
    // time.
    m_listResultScene.push_back(choice.mediator);
}

// Ends an offline battle directly, without HandleBattleEnd or its three second wait. The lose
// scene opened here is not entered in m_listResultScene.
void BattleMediator::OfflineDefeat()
{
    if (InterpreterDomain* domain = InterpreterDomain::shared()) {
        // The upload is best effort. A missing domain, type or method skips it silently and an
        // exception is only logged, so the player reaches the lose scene either way.
        try {
            if (const InterpreterType* type = domain->findType("HotFix_Common.BattleResultUpload"))
                if (const InterpreterMethod* save = domain->getMethod(*type, "Save", 5)) {
                    // The 5 given to getMethod is the argument count and must match the size of
                    // this array; change them together.
                    const std::array<ScriptValue, 5> args{ScriptValue(0), ScriptValue(0), ScriptValue(0),
                                                          ScriptValue(0), ScriptValue(int{Packet::ROOM_ADVENTURE})};
                    (void)domain->invoke(*save, ScriptValue(), args);
                }
        } catch (const std::exception& e) {
            EngineTools::LogError(std::string("BattleMediator: the result upload failed: ") + e.what());
        }
    }
    GameData::g_bPause = true;
    Screens().LoadScene("BattleLoseScene", Engine::LoadSceneMode::Additive);
}

// ---- Controls -----------------------------------------------------------------------

void BattleMediator::OnClickCloseButton()
{
    // The order matters: a Single load replaces the open scenes, so the log scene has to be added
    // after it.
    Screens().LoadScene("mainScene", Engine::LoadSceneMode::Single);
    Screens().LoadScene("BattleLogScene", Engine::LoadSceneMode::Additive);
}

void BattleMediator::OnClickHelp()
{
    if (GameData::g_bReplayMode)
        return;
    for (const char* path : {"pnlHelp", "pnlHelpTop"})
        if (Engine::GameObject* panel = Child(path))
            panel->setActive(true);
}

void BattleMediator::OnClickPause()
{
    // The flag flips before the icon is chosen, so the icon shows what the next press will do:
    // "battle_play" while paused.
    GameData::g_bPause = !GameData::g_bPause;
    LoadButtonIcon("pnlPlayController/btnPause/Image", GameData::g_bPause ? "battle_play" : "battle_pause");
}

void BattleMediator::OnClickFastForward()
{
    Engine::Runtime& runtime = *CurrentRuntime();
    // The next speed follows from the runtime's own time scale, so there is no second counter to
    // keep in step. From 3 it returns to 1, and the icon becomes "battle_fastforward1".
    const float next = NextSpeed(runtime.time().timeScale);
    runtime.setTimeScale(next);
    LoadButtonIcon("pnlPlayController/btnFastForward/Image",
                   "battle_fastforward" + std::to_string(static_cast<int>(next)));
}

void BattleMediator::OnClickInfo()
{
    // The help card opens only offline and for map ids 1 to 9. Otherwise the click does nothing.
    const std::shared_ptr<const HotFix_Common::MapInfo> info = m_setup.session->Net().MapInfo();
    if (!Offline() || !info || info->MapId < 1 || info->MapId > 9)
        return;
    Engine::GameObject* root = _root.get();
    Engine::GameObject* parent = root ? root->parent() : nullptr;
    DialogUtils::ShowModal(parent ? &parent->transform() : nullptr, "ui/mainscenes", "AdventrueCardHelpCanvas",
                           "HotFix_View.AdventureCardHelpFacade", {}, true, [](const ScriptValue&) {});
}

void BattleMediator::OnClickSurrender()
{
    // Offline, no server will send a result, so confirming leads straight to the defeat.
    if (Offline()) {
        Confirm(
            "SurrenderTips", [this] { OfflineDefeat(); }, [] {});
        return;
    }
    Confirm(
        "SurrenderTips",
        [this] {
            // The player is looked up when the alert is confirmed, not when it opens. ChooseResult
            // later reads m_bExit as localLeft.
            if (HotFix_Common::Player* me = GameData::g_troopManager->LocalPlayer)
                me->m_bExit = true;
            // The command is or-ed in, so other bits already set in gameCommand are kept.
            m_setup.session->Net().gameCommand |= Packet::Surrender;
        },
        [] {});
}

void BattleMediator::OnClickShowDetail()
{
    // With no detail view assigned, or after it was destroyed, the handle gives null and the click
    // has no effect.
    if (Engine::GameObject* detail = m_battleDetailView.get())
        detail->setActive(true);
}

void BattleMediator::OnClickTutorialQuit()
{
    // The battle stands still while the alert is open.
    GameData::g_bPause = true;
    // Both answers must clear the pause set above, or the battle would stay frozen once the alert
    // closes. The map is fetched only on confirmation, and the cast gives null for any map that is
    // not a MapNavHelp.
    Confirm(
        "Teaching_Quit",
        [] {
            GameData::g_bPause = false;
            if (auto* tutorial = dynamic_cast<HotFix_Common::MapNavHelp*>(GameData::g_map.get()))
                tutorial->CloseTraining();
        },
        [] { GameData::g_bPause = false; });
}

// Additive keeps the battle scene loaded beneath the setup screen. Unlike the quit alert, this
// leaves g_bPause as it is.
void BattleMediator::OnClickSetup() { Screens().LoadScene("SetupScene", Engine::LoadSceneMode::Additive); }

/*
 * Draws the developer windows for the running battle. Each Draw call first settles which players
 * the panels watch, then every panel method opens its own window through the Window helper and
 * fills it with text from DebugPanelText, PlayerGizmos or BattleDebugMessage. The watched players
 * in m_players are shared by most panels and are raw pointers owned by the teams, so FindPlayers
 * has to run before any panel reads them. Most panels only read; the camera and protocol panels
 * also write camera settings and battle globals.
 */
#include "tools/panels/DebugPanelSet.h"

#include "tools/gizmos/BattleGizmos.h"

#include "battle/core/GameData.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/modes/ai/PlayerAI.h"
#include "battle/net/UDPManager.h"
#include "engine/DebugUi.h"
#include "engine/GameObject.h"
#include "engine/Gizmos.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "scene/world/CameraFollow.h"

#include <cmath>
#include <iterator>
#include <string_view>

namespace HotFix_Common {

namespace {

Engine::Color ColorOf(PanelColor color)
{
    // Black, and any value outside the three, leaves the switch and gets the final return.
    switch (color) {
    case PanelColor::Red:
        return {1.0F, 0.0F, 0.0F, 1.0F};
    case PanelColor::Blue:
        return {0.0F, 0.0F, 1.0F, 1.0F};
    case PanelColor::Black:
        break;
    }
    return {0.0F, 0.0F, 0.0F, 1.0F};
}

void Lines(Engine::DebugUi& ui, const std::vector<PanelLine>& lines)
{
    for (const PanelLine& line : lines)
        ui.text(line.text, ColorOf(line.color));
}

// The windows top to bottom in the right-hand column.
constexpr std::string_view kWindows[] = {"AI",    "Camera", "Protocol",    "AI gizmos",
                                         "Units", "Cards",  "AI treasure", "AI counters"};

// A window of the right-hand column, open or folded at first: the folded
// ones one title bar high each in their order, the open one below them. Its
// body is drawn unless it is folded; it is always closed.
template <typename Body>
void Window(Engine::DebugUi& ui, std::string_view title, std::string_view open, Body&& body)
{
    constexpr float kColumnX = 860.0F;
    constexpr float kRowHeight = 24.0F;
    // Exactly one title can match, so at most one window starts open; the name must equal an entry
    // of kWindows for the layout to hold.
    const bool isOpen = title == open;
    int row = 0;
    for (const std::string_view each : kWindows) {
        if (each == title)
            break;
        // Counts the folded windows above this one, leaving out the open one so that it makes no
        // gap. With "Protocol" open, "AI gizmos" has AI and Camera above it: row 2, y = 80 + 48 =
        // 128.
        row += each != open;
    }
    // The other seven title bars fill rows 0 to 6, so the open window takes row 7 plus a gap of 8:
    // 80 + 168 + 8 = 256.
    if (isOpen)
        row = static_cast<int>(std::size(kWindows)) - 1;
    // Below the battle HUD's buttons in the top right corner.
    const float y = 80.0F + kRowHeight * static_cast<float>(row) + (isOpen ? 8.0F : 0.0F);
    if (ui.begin(title, {kColumnX, y, 410.0F, isOpen}))
        body();
    // Outside the condition on purpose: begin and end stay paired even when the body is not drawn.
    ui.end();
}

std::string Label(const char* name, float value) { return name + DebugPanelText::Seconds(static_cast<double>(value)); }

} // namespace

DebugPanelSet::DebugPanelSet(Engine::Runtime* runtime, std::function<const UDPManager*()> net, std::string open)
    : m_runtime(runtime), m_net(std::move(net)), m_open(std::move(open))
{
    // The drawer holds m_gizmosAlive weakly, so the battle's gizmos stop once that token is
    // released, even if the runtime lives on.
    if (m_runtime)
        (void)BattleGizmos::Install(m_runtime->gizmos(), m_gizmosAlive);
}

void DebugPanelSet::FindPlayers()
{
    // A held player that is no longer in a team (its battle is over) is let
    // go, so that the panels never read a player that is gone.
    const auto inTeams = [](const Player* player) {
        // Compares addresses only and never looks inside the held player, which may already be
        // destroyed. Without a troop manager every held player counts as gone.
        if (!player || !GameData::g_troopManager)
            return false;
        for (const Troop* troop : GameData::g_troopManager->listTroops())
            for (const std::unique_ptr<Player>& each : troop->listPlayer())
                if (each.get() == player)
                    return true;
        return false;
    };
    if (!inTeams(m_players.firstAi))
        m_players.firstAi = nullptr;
    if (!inTeams(m_players.firstHuman))
        m_players.firstHuman = nullptr;
    // The last pair is released and refilled together, because the panels using it set one player
    // against the other; keeping one alone could mix players of two battles.
    if (!inTeams(m_players.lastAi) || !inTeams(m_players.lastHuman)) {
        m_players.lastAi = nullptr;
        m_players.lastHuman = nullptr;
    }
    // A player once found is held; the search goes on for the others.
    const DebugPlayers found = DebugPlayers::Find(GameData::g_troopManager);
    // Only empty places are filled, so releasing has to come before this. A player still in its
    // team stays watched even if the new search would name another.
    if (!m_players.firstAi)
        m_players.firstAi = found.firstAi;
    if (!m_players.firstHuman)
        m_players.firstHuman = found.firstHuman;
    // While either half is missing, both are taken again on every call, so the pair can still
    // change until it is complete.
    if (!m_players.lastAi || !m_players.lastHuman) {
        m_players.lastAi = found.lastAi;
        m_players.lastHuman = found.lastHuman;
    }
}

void DebugPanelSet::Draw(Engine::DebugUi& ui)
{
    // Must come first: the panels below trust m_players without checking that the players still
    // exist. The order of the other calls does not set the windows' positions, which follow
    // kWindows.
    FindPlayers();
    DrawComputerPlayer(ui);
    DrawPairings(ui);
    DrawTreasureTimes(ui);
    DrawCards(ui);
    DrawUnits(ui);
    DrawIntentions(ui);
    DrawProtocol(ui);
    DrawCamera(ui);
}

void DebugPanelSet::DrawComputerPlayer(Engine::DebugUi& ui)
{
    Window(ui, "AI", m_open, [&] {
        const PlayerAI* ai = m_players.firstAi;
        if (!ai)
            return;
        ui.text(DebugPanelText::AIState(*ai));
        for (const std::string& line : DebugPanelText::AgainstCardDetail(*ai))
            ui.text(line);
        // The hero line is optional and is simply left out when there is none.
        if (const std::optional<std::string> hero = DebugPanelText::HeroStatus(*ai))
            ui.text(*hero);
        ui.text(DebugPanelText::PlaceCardSpace(*ai));
    });
}

void DebugPanelSet::DrawPairings(Engine::DebugUi& ui)
{
    Window(ui, "AI counters", m_open, [&] {
        // The text compares two players, so the window stays empty until both are known.
        if (m_players.lastAi && m_players.lastHuman)
            Lines(ui, DebugPanelText::AgainstList(*m_players.lastAi, *m_players.lastHuman));
    });
}

void DebugPanelSet::DrawTreasureTimes(Engine::DebugUi& ui)
{
    Window(ui, "AI treasure", m_open, [&] {
        if (!m_players.lastAi || !m_players.lastHuman)
            return;
        // An empty optional means there is nothing to list, which leaves the window blank.
        if (const auto lines = DebugPanelText::ForcePickTreasureTimes(*m_players.lastAi, *m_players.lastHuman))
            for (const PanelLine& line : *lines)
                ui.text(line.text, ColorOf(line.color));
    });
}

void DebugPanelSet::DrawCards(Engine::DebugUi& ui)
{
    Window(ui, "Cards", m_open, [&] {
        if (!m_players.lastAi || !m_players.lastHuman)
            return;
        const auto left = DebugPanelText::CardRows(*m_players.lastAi);
        const auto right = DebugPanelText::CardRows(*m_players.lastHuman);
        // Links between the two columns are written as text, since rows here are plain lines: left
        // row 2 with target 5 reads "2 ... -> 5", followed by " | " and the right card of the same
        // row.
        const auto targets = DebugPanelText::CardLineTargets(left, right);
        for (std::size_t i = 0; i < DebugPanelText::kCardRows; ++i) {
            PanelLine l = DebugPanelText::CardItem(left[i].get());
            if (targets[i])
                l.text += " -> " + std::to_string(*targets[i]);
            const PanelLine r = DebugPanelText::CardItem(right[i].get());
            // The arrow is already part of the left text here, and sameLine then puts the right
            // card beside it in its own colour.
            ui.text(std::to_string(i) + " " + l.text, ColorOf(l.color));
            ui.sameLine();
            ui.text(" | " + r.text, ColorOf(r.color));
        }
    });
}

void DebugPanelSet::DrawUnits(Engine::DebugUi& ui)
{
    Window(ui, "Units", m_open, [&] {
        if (m_players.firstHuman)
            Lines(ui, DebugPanelText::PlayerUnits(*m_players.firstHuman));
    });
}

void DebugPanelSet::DrawIntentions(Engine::DebugUi& ui)
{
    Window(ui, "AI gizmos", m_open, [&] {
        PlayerAI* ai = m_players.firstAi;
        if (!ai)
            return;
        // The panel stands in for the editor's selection, so it does not
        // move the trace to this player (PlayerGizmos does when selected).
        const std::int32_t traced = Player::s_nDebugPlayer;
        // A throwaway Gizmos takes the shapes, so that nothing is drawn in the scene a second
        // time; the panel wants only the refreshed fields and the returned text.
        Engine::Gizmos unseen;
        // Set anew before each use, as m_gizmos outlives the call and its pointer could be from an
        // earlier battle.
        m_gizmos.player = ai;
        m_gizmos.OnDrawGizmosSelected(unseen);
        Player::s_nDebugPlayer = traced;
        ui.text("CurrentAiState: " + m_gizmos.CurrentAiState);
        ui.text(std::string("CanMove: ") + (m_gizmos.CanMove ? "true" : "false"));
        ui.text("Energy: " + std::to_string(m_gizmos.Energy) + "  UnitAmount: " + std::to_string(m_gizmos.UnitAmount));
        ui.text("CardAmount: " + std::to_string(m_gizmos.CardAmount) +
                "  DecksAmount: " + std::to_string(m_gizmos.DecksAmount));
        ui.text("AIOperator: " + m_gizmos.AIOperator);
        ui.text("AIPlaceCardDebugText: " + m_gizmos.AIPlaceCardDebugText);
        ui.text("Cards: " + m_gizmos.Cards);
        ui.text(PlayerGizmos::DrawOrders(*ai, unseen, m_gizmos.color));
    });
}

void DebugPanelSet::DrawProtocol(Engine::DebugUi& ui)
{
    Window(ui, "Protocol", m_open, [&] {
        // An empty m_net and one that returns null are treated alike; Refresh accepts null. The
        // text is built right after, so it shows this frame's state.
        m_protocol.Refresh(m_net ? m_net() : nullptr);
        ui.text(m_protocol.Text());
        // The poison ring's flag, which nothing else reads.
        bool ring = GameData::g_bPoisonRingShow;
        // The checkbox edits a local copy, and the global is written only when it reports a
        // change.
        if (ui.checkbox("PoisonRing", ring))
            GameData::g_bPoisonRingShow = ring;
    });
}

void DebugPanelSet::DrawCamera(Engine::DebugUi& ui)
{
    Window(ui, "Camera", m_open, [&] {
        // Without a runtime or main camera the camera controls are left out, but the map size part
        // below still runs.
        Engine::Camera* camera = m_runtime ? m_runtime->rendering().mainCamera() : nullptr;
        if (camera) {
            float fov = camera->fieldOfView();
            if (ui.slider("##fov", fov, 1.0F, 179.0F))
                camera->setFieldOfView(fov);
            ui.sameLine();
            ui.text(Label("视野：", fov));
            if (auto* follow = camera->gameObject().getComponent<CameraFollow>()) {
                float y = follow->offset.y;
                if (ui.slider("##height", y, -20.0F, 20.0F))
                    follow->offset.y = y;
                ui.sameLine();
                ui.text(Label("高低：", y));
            }
            Engine::Transform& eye = camera->gameObject().transform();
            // The angle is read from the camera once and then kept in m_pitch. Later turns of the
            // camera made elsewhere do not move the slider.
            if (!m_pitch) {
                const Engine::Quaternion& q = eye.localRotation();
                double degrees = std::atan2(2.0 * (q.w * q.x + q.y * q.z), 1.0 - 2.0 * (q.x * q.x + q.y * q.y)) *
                    180.0 / 3.14159265358979323846;
                // atan2 gives -180 to 180 degrees while the slider runs from 0 to 360, so a camera
                // at -90 becomes 270.
                if (degrees < 0.0)
                    degrees += 360.0;
                m_pitch = static_cast<float>(degrees);
            }
            float pitch = *m_pitch;
            if (ui.slider("##pitch", pitch, 0.0F, 360.0F)) {
                m_pitch = pitch;
                // Replaces the whole local rotation: yaw and roll become zero as soon as the
                // slider is moved.
                eye.setLocalRotation(Engine::Quaternion::euler(pitch, 0.0F, 0.0F));
            }
            ui.sameLine();
            ui.text(Label("俯仰：", pitch));
        }
        // The map size: taken once it is known, then the sliders write it.
        if (!m_bMapSizeInited && GameData::g_v2MapSize.y > LockStep::Fix64::Zero) {
            // Height above zero is the sign that the size is set. Both sides are copied in the
            // same step and not read again, so from then on the sliders hold their own values.
            m_bMapSizeInited = true;
            m_mapHeight = static_cast<float>(static_cast<double>(GameData::g_v2MapSize.y));
            m_mapWidth = static_cast<float>(static_cast<double>(GameData::g_v2MapSize.x));
        }
        if (!m_bMapSizeInited)
            return;
        // The placement rules read the map size too: changing it in a battle
        // with a server would put this client out of step with the others.
        const UDPManager* net = m_net ? m_net() : nullptr;
        // No network manager, or one without a connected socket, leaves the size editable.
        const bool writable = !(net && net->IsSocketConnected());
        // The slider stands before writable so that it is drawn in either case; swapped, the short
        // circuit would hide it while connected.
        if (ui.slider("##mapHeight", m_mapHeight, 1.0F, 200.0F) && writable)
            GameData::g_v2MapSize.y = LockStep::Fix64(static_cast<double>(m_mapHeight));
        ui.sameLine();
        // Prints the global and not the slider's value, so with a connected socket the number
        // stays put while the slider moves.
        ui.text("高度：" + GameData::g_v2MapSize.y.ToString());
        if (ui.slider("##mapWidth", m_mapWidth, 1.0F, 200.0F) && writable)
            GameData::g_v2MapSize.x = LockStep::Fix64(static_cast<double>(m_mapWidth));
        ui.sameLine();
        ui.text("宽度：" + GameData::g_v2MapSize.x.ToString());
    });
}

} // namespace HotFix_Common

// sim-float: the view time scale and the camera's forced target at the end are engine floats
// MapObject: the end of the battle, the result list and the score.
#include "battle/core/GameData.h"
#include "battle/model/player/Player.h"
#include "battle/model/player/PlayerCrystal.h"
#include "battle/model/player/PlayerLocal.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/modes/maps/MapObject.h"
#include "battle/net/UDPManager.h"
#include "battle/view/BattleViews.h"
#include "battle/view/FogWar.h"

#include "NetPacket.pb.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "services/util/EngineTools.h"

namespace HotFix_Common {

namespace {

// The crystal's owner sits in the troop lists like other players, so the result list and the score
// filter it out by id.
bool IsRealPlayer(const Player& p) { return p.m_nPlayerId != PlayerCrystal::ID; }

// The camera looks at the unit's scene object and the unit reveals the fog.
void FocusOn(BattleUnitObject& unit)
{
    // Without a scene object the camera target keeps its old value, but the unit still becomes a
    // fog revealer.
    if (const Engine::GameObject* object = unit.sceneObject())
        GameData::g_v3CameraForceMoveTo = object->transform().position();
    BattleViews::Fog().AddRevealer(unit);
}

} // namespace

// A win of -1 lets each troop's own death decide its result; another value is given to all troops
// alike. The hero, if passed, is where the camera goes.
void MapObject::GameToEnd(std::int32_t win, bool surrender, UnitHero* hero)
{
    // A second trigger in the frame that ended the battle (a second
    // surrendered team, a due victory row) keeps the first result.
    if (m_bGameEnded) {
        EngineTools::Log("MapObject::GameToEnd: the battle has ended already; win " + std::to_string(win) + " ignored");
        return;
    }
    // Set before the work below, so later triggers stop at the check above.
    m_bGameEnded = true;
    GameData::g_bBattleEnd.store(true);
    TroopManager& tm = *GameData::g_troopManager;
    for (Player* p : tm.getAllPlayer())
        p->StopHandleEffect();
    // Built once, because the same list is sent to the net layer and then searched for a loser to
    // show.
    const std::vector<PlayerScorePacket> result = GetResult(win);
    Net().GameToEnd(&result, GetScore());
    GameData::g_fTimeScale = 0.2F;
    if (m_canvas)
        if (Engine::Transform* lines = m_canvas->transform().findChild("die_lines"))
            lines->gameObject().setActive(true);
    if (hero) {
        FocusOn(*hero);
    } else if (GameData::g_v3CameraForceMoveTo.x == 0.0F && GameData::g_v3CameraForceMoveTo.y == 0.0F &&
               GameData::g_v3CameraForceMoveTo.z == 0.0F) {
        // Reached with no hero given and a forced target of exactly zero on all axes, which counts
        // as unset. The first entry with win 0 whose hero has a scene object takes the camera.
        for (const PlayerScorePacket& entry : result) {
            if (entry.win() != 0)
                continue;
            Player* loser = tm.getPlayer(entry.playerid());
            if (loser && loser->m_hero && loser->m_hero->sceneObject()) {
                FocusOn(*loser->m_hero);
                break;
            }
        }
    }
    BattleViews::Fog().FogWarDisabled();
    if (surrender) {
        // A replay shows its tip whoever gave up; in a live battle the tip needs a local player
        // who has not surrendered.
        const PlayerLocal* local = Net().Player();
        if (GameData::g_bReplayMode)
            BattleViews::Scene().ShowImageTips("bt_surrender_2");
        else if (local && !local->m_bSurrender)
            BattleViews::Scene().ShowImageTips("bt_surrender_1");
    }
}

void MapObject::GameToExit()
{
    // Leaving declares no winner, so -1 makes each troop's state decide. The ended flag is neither
    // checked nor set here.
    const std::vector<PlayerScorePacket> result = GetResult(-1);
    Net().GameToExit(&result);
}

std::vector<MapObject::PlayerScorePacket> MapObject::GetResult(std::int32_t value)
{
    std::vector<PlayerScorePacket> list;
    for (const Troop* troop : GameData::g_troopManager->listTroops()) {
        if (troop->m_troopId == TroopManager::TreasureTroopId)
            continue;
        // With -1 a dead troop gets 0 and a living one 1; with value 1, as from a due type 2
        // victory row, even a dead troop starts at 1.
        std::int32_t flag = value != -1 ? value : (troop->IsDie() ? 0 : 1);
        for (const auto& p : troop->m_listPlayer) {
            if (!IsRealPlayer(*p))
                continue;
            // Surrender or exit overrides a win, including one passed in by the caller.
            if (p->m_bSurrender || p->m_bExit)
                flag = 0;
            PlayerScorePacket& entry = list.emplace_back();
            entry.set_playerid(p->m_nPlayerId);
            entry.set_win(flag);
            entry.set_race(static_cast<std::int32_t>(p->m_raceType));
            entry.set_killunitamount(p->m_nKillUnitAmount);
            entry.set_tdrounds(0);
            entry.set_nickname(p->m_name);
            entry.set_avatar(p->m_avatar);
            entry.set_frame(p->m_frame);
        }
    }
    return list;
}

std::int32_t MapObject::GetScore()
{
    std::int32_t score = 0;
    for (const Troop* troop : GameData::g_troopManager->listTroops()) {
        if (troop->m_troopId == TroopManager::TreasureTroopId)
            continue;
        for (const auto& p : troop->m_listPlayer) {
            if (!IsRealPlayer(*p))
                continue;
            // Three normal cards in hand, five in the decks and a live hero with 1500 hp add 200 *
            // 8 + 1500 = 3100. A dead hero adds nothing, but the player's cards still count.
            score += 200 * (p->m_cardsInHands.GetNormalCardCount() + p->getDecksCount());
            if (Alive(p->m_hero.get()))
                score += static_cast<std::int32_t>(p->m_hero->m_fixHp);
        }
    }
    return score;
}

// A hero's death ends the battle only if some troop other than the treasure one is now dead;
// otherwise play goes on.
void MapObject::OnHeroDie(UnitHero& hero)
{
    for (const Troop* troop : GameData::g_troopManager->listTroops())
        if (troop->m_troopId != TroopManager::TreasureTroopId && troop->IsDie()) {
            GameToEnd(-1, false, &hero);
            return;
        }
}

void MapObject::CheckGameVictory()
{
    if (!m_victory)
        return;
    const LockStep::Fix64 now = GameData::g_fixGameLogicTime;
    // The loop does not stop at a due row; the ended flag makes later calls do nothing. So if a
    // type 1 and a type 2 row are both due at 300, the one listed first decides. A type 1 row with
    // time zero never fires.
    for (const MapVictoryCondition::Condition& row : m_victory->list) {
        if (row.type == 2 && now >= row.time)
            GameToEnd(1, false, nullptr);
        else if (row.type == 1 && row.time > LockStep::Fix64::Zero && now >= row.time)
            GameToEnd(0, false, nullptr);
    }
}

} // namespace HotFix_Common

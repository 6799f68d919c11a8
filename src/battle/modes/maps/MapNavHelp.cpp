// sim-float: the target points, the hero's distance to them and the HUD positions are engine floats
#include "battle/modes/maps/MapNavHelp.h"

#include "battle/core/GameData.h"
#include "battle/core/MapInfo.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardData.h"
#include "battle/model/player/Player.h"
#include "battle/model/player/PlayerLocal.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/Status.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitCreateParams.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/model/unit/UnitTreasure.h"
#include "battle/modes/PlayerFactory.h"
#include "battle/modes/maps/MapTreasure.h"
#include "battle/modes/maps/MarkerOptions.h"
#include "battle/modes/maps/ModeMarkers.h"
#include "battle/net/UDPManager.h"
#include "battle/view/BattleViews.h"

#include "NetPacket.pb.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "services/assets/ABManager.h"
#include "services/locale/LocaleManager.h"
#include "services/util/EngineTools.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

namespace HotFix_Common {

namespace {

using LockStep::Fix64;
using LockStep::FixVector3;

// The hand slot from which the line to the boss is drawn; LogicBossLine watches the card in this
// same slot, so both must use one number.
constexpr std::int32_t kHandSlotBoss = 4;
constexpr std::int32_t kTreasureCardLimitId = 4002;
constexpr std::int32_t kCardLimit = 5;

TutorialView& View() { return BattleViews::Tutorial(); }

// A missing string becomes empty text, so a page still opens and the script can go on.
std::string NavText(const char* catalog, const char* id)
{
    return LocaleManager::GetStringById("navhelp", catalog, id).value_or(std::string());
}

// Skips killed units that are still in the list. StepNine compares the result with exactly 1, so
// counting dead units would hold the script at that step.
std::int32_t LiveUnits(const Player& p)
{
    return static_cast<std::int32_t>(
        std::count_if(p.m_listUnits.begin(), p.m_listUnits.end(), [](const auto& u) { return !u->bKilled(); }));
}

} // namespace

MapNavHelp::MapNavHelp(const MapInfo& info, UDPManager* net) : MapObject(info, net)
{
    m_strMapPath = "MapNavHelp";
    m_strAbName = ABManager::BattleMap;
    m_strAStarPath = "AStarMap2";
    m_strPositionPath = "PositionsNavHelp";
    m_strDataPath = "Level/Map2/map2.bytes";
    m_bShowSoldierAmount = false;
    // Computer players stay stopped through the movement lessons; MakeLoneEnemy and MakeBoss lift
    // this once they have tried to create an enemy.
    AIStop = true;
    m_bShowDrawCard = true;
    m_bCanDrawCard = false;
    m_fixNextPoisonLogic = Fix64::Zero; // the poison starts with its lesson
}

MapNavHelp::~MapNavHelp() = default;

// ---- Hooks ----------------------------------------------------------------------

void MapNavHelp::OnBattleInit()
{
    // Treasures come from markers in the scene: a child of TreasureList counts only if it carries
    // TreasureOptions. Without the list the map starts with no treasure slots.
    const Engine::Transform* list = ModeMarkers::Find(sceneObject, "TreasureList");
    if (!list)
        return;
    for (std::size_t i = 0; i < list->childCount(); ++i) {
        const Engine::Transform* child = list->child(i);
        if (const auto* options = child->gameObject().getComponent<TreasureOptions>())
            m_listTreasure.push_back(std::make_shared<MapTreasure>(options->UnitId, ModeMarkers::Position(*child),
                                                                   options->RespawnInterval));
    }
}

bool MapNavHelp::OnPlayerPlaceCardBegin(Player& maker, const CardData& card, Fix64 x, Fix64 z)
{
    // Up to step 4 a card is accepted only where the treasure troop takes it; elsewhere the player
    // sees a tip and the card is refused. From step 5 on, this hook lets any placement through.
    if (m_step > 4)
        return true;
    if (Troop* treasure = GameData::g_troopManager->getTroop(TroopManager::TreasureTroopId)) {
        UnitCreateParams ucp(card.m_cardBase->m_nCardId, card.m_cardBase->m_cardType);
        ucp.position = {x, Fix64::Zero, z};
        if (treasure->AcceptCard(&maker, ucp, card.getLevelEffect(), card.m_cardLevel, false))
            return true;
    }
    View().ShowImageTips("bt_tips_4");
    return false;
}

void MapNavHelp::OnPlayerPlaceCardEnd(Player& /*player*/, std::int32_t /*cardId*/, std::int32_t /*level*/)
{
    // Read by StepNine to notice a used card. Step 8 clears it, so cards placed before that lesson
    // do not count.
    m_playerPlacedCard = true;
}

void MapNavHelp::OnBattleInited()
{
    // Drops both target points onto the ground, probing from 5 above each. If no ground is found
    // the preset height stays. The height matters because HeroNear measures in three dimensions: a
    // point 2 too high could never come within its 1.5 limit.
    for (Engine::Vector3* location : {&m_location0, &m_location1}) {
        const Engine::Vector3 from{location->x, location->y + 5.0F, location->z};
        if (const std::optional<float> y = View().GroundHeight(from))
            location->y = *y;
    }
    // MakeEnemyPlayer needs an enemy troop to put its player in; without one it logs an error and
    // the lesson has no enemy.
    TroopManager& tm = *GameData::g_troopManager;
    if (!tm.getTroop(2))
        tm.addTroop(std::make_unique<Troop>(2));
    AddTreasureTroop();
}

void MapNavHelp::OnHeroDie(UnitHero& hero)
{
    // A hero's death alone does not end the tutorial. It ends when some troop other than the
    // treasure troop is wholly dead, whichever side that is, and the camera then moves to the hero
    // that just died.
    for (const Troop* troop : GameData::g_troopManager->listTroops()) {
        if (troop->m_troopId == TroopManager::TreasureTroopId || !troop->IsDie())
            continue;
        ShowLastPage();
        if (const Engine::GameObject* object = hero.sceneObject())
            GameData::g_v3CameraForceMoveTo = object->transform().position();
        return;
    }
}

MapObject::PickCheckResult MapNavHelp::CanPickupTreasure(UnitTreasure& treasure, Player& player)
{
    // The card limit applies to one kind of free treasure only: with 5 cards in all it is refused
    // with NO_Card, with 4 it is allowed. Other free treasures pass at once, and paid ones are
    // held to the unit limit.
    if (treasure.UseEnergy() <= 0) {
        const bool limited = treasure.m_unitBase && treasure.m_unitBase->m_id == kTreasureCardLimitId;
        return limited && player.getAllCardAmount() >= kCardLimit ? PickCheckResult::NO_Card : PickCheckResult::OK;
    }
    return player.getUnitAmount() < m_nPlayerUnitAmountMax ? PickCheckResult::OK : PickCheckResult::NO_Unit;
}

void MapNavHelp::CloseTraining() { ShowLastPage(); }

// ---- Pages ----------------------------------------------------------------------

MapNavHelp::Page::CallBack MapNavHelp::Call(void (MapNavHelp::*f)())
{
    // A page may close after this map has been replaced. The pointer is compared with the current
    // map before any member is touched, so a late callback does nothing. The callbacks written out
    // in RunStep repeat this test when they use the map.
    return [this, f] {
        if (GameData::g_map.get() == this)
            (this->*f)();
    };
}

MapNavHelp::Page::Ptr MapNavHelp::NpcPage(const char* catalog, const char* id)
{
    Page::Ptr page = Page::Create();
    page->SetSkip(false).SetTouch(true);
    page->SetNPC("Arcane", "", NavText(catalog, id), Page::NPCDirection::Left, Page::NPCSkinColor::Blue);
    return page;
}

MapNavHelp::Page::Ptr MapNavHelp::PanelPage(const char* catalog, const char* id, float spriteY)
{
    Page::Ptr page = Page::Create();
    page->SetSkip(false).SetTouch(true).SetText(NavText(catalog, id)).SetSpritePosition({-495.0F, spriteY});
    return page;
}

void MapNavHelp::ShowSet(std::initializer_list<Page::Ptr> pages)
{
    // Links the pages in order, so {p1, p2, p3} runs p1, then p2, then p3. The list must not be
    // empty, because its first page is shown without a check.
    Page::Ptr previous;
    for (const Page::Ptr& page : pages) {
        if (previous)
            previous->SetNextBuilder(page);
        previous = page;
    }
    // Stays set until Resume clears it, so a set that should return to play needs a callback that
    // reaches Resume, normally on its last page.
    GameData::g_bPause = true;
    (*pages.begin())->Show();
}

void MapNavHelp::Resume()
{
    // Ends a page set and moves the script on by one, for example from step 4 to 5. The steps that
    // show pages leave m_step alone, so a logic frame run before this point would build the same
    // pages again.
    GameData::g_bPause = false;
    ++m_step;
    ShowTask();
}

void MapNavHelp::SetTaskText(const char* catalog, const char* id)
{
    // The text is kept even while the task is hidden. Steps set it before their pages open, and
    // Resume brings it on screen through ShowTask.
    m_strTaskText = NavText(catalog, id);
    if (m_bTaskShown)
        View().ShowTask(m_strTaskText);
}

void MapNavHelp::ShowTask()
{
    m_bTaskShown = true;
    View().ShowTask(m_strTaskText);
}

void MapNavHelp::HideTask()
{
    m_bTaskShown = false;
    View().HideTask();
}

void MapNavHelp::CreateIndicator(const Engine::Vector3& position)
{
    // A second request is ignored while one indicator stands, so moving it means calling
    // RemoveIndicator first, as step 5 does.
    if (m_bIndicator)
        return;
    m_bIndicator = true;
    View().CreateIndicator(position);
}

void MapNavHelp::RemoveIndicator()
{
    if (!m_bIndicator)
        return;
    m_bIndicator = false;
    View().RemoveIndicator();
}

void MapNavHelp::ShowCardLine(std::int32_t slot, BattleUnitObject& unit, float endOffset)
{
    m_bCardLine = true;
    View().ShowCardLine(slot, unit, endOffset);
}

void MapNavHelp::RemoveCardLine()
{
    // The flag makes this harmless to call with no line drawn, which StepNine relies on when it
    // runs for several frames after the enemy's death.
    if (!m_bCardLine)
        return;
    m_bCardLine = false;
    View().RemoveCardLine();
}

void MapNavHelp::ShowLastPage()
{
    // Once: a second lost team or a leave while it shows changes nothing.
    if (m_bLastPage)
        return;
    m_bLastPage = true;
    HideTask();
    Page::Ptr last = NpcPage("showNavHelp9", "1");
    last->SetSave(true, 5).SetCallback([this] {
        if (GameData::g_map.get() != this)
            return;
        m_bWinScreen = true;
        View().OpenWinScreen();
    });
    ShowSet({last});
    // The close above opens the win screen and keeps the pause: Resume is not
    // part of this set.
}

// ---- The script ------------------------------------------------------------------

Player* MapNavHelp::Local() const { return Net().Player(); }

// True once the indicator has arrived and a living local hero stands less than 1.5 from the point.
// Offsets of 1 in x and 1 in z give about 1.41 and pass; 1 and 1.2 give about 1.56 and do not.
bool MapNavHelp::HeroNear(const Engine::Vector3& location) const
{
    const Player* local = Local();
    if (!local || !Alive(local->m_hero.get()) || !m_bIndicator || !View().IndicatorArrived())
        return false;
    const FixVector3& p = local->m_hero->m_fixv3LogicPosition;
    const float dx = static_cast<float>(p.x) - location.x;
    const float dy = static_cast<float>(p.y) - location.y;
    const float dz = static_cast<float>(p.z) - location.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) < 1.5F;
}

void MapNavHelp::AddMagicCardAndEnergy()
{
    Player* local = Local();
    if (!local)
        return;
    static_cast<void>(local->addCardToDecks(kMagicCardId, 1, 0, 0, false));
    local->addEnergy(3, false);
}

// Builds the computer opponent from a packet filled in here instead of one from the network. The
// lone enemy and the boss share it and differ only in race and one card. Returns null, after
// logging, when there is no enemy troop or creation throws, so callers must test the result.
Player* MapNavHelp::MakeEnemyPlayer(bool boss)
{
    TroopManager& tm = *GameData::g_troopManager;
    Player* local = Local();
    Troop* enemy = local ? tm.GetEnemyTroop(*local) : nullptr;
    if (!enemy) {
        EngineTools::LogError("MapNavHelp: the tutorial has no enemy troop; no enemy at step " +
                              std::to_string(m_step));
        return nullptr;
    }
    Packet::PlayerPacket packet;
    packet.set_playerid(1);
    packet.set_nickname("robot0");
    packet.set_avatar("2");
    packet.set_frame(1);
    packet.set_team(2);
    packet.set_aiopen(1);
    packet.set_base(2);
    packet.set_energyfreq(100);
    packet.set_arenaladder(1);
    packet.set_cardaddfreq(500);
    packet.set_aitime(100);
    packet.set_unit_effects("[[[1, -6000]], [], []]");
    if (boss) {
        packet.set_race(3);
        // The packet's card entry names cardId twice, 603 then 634; the later counts.
        packet.add_cards()->set_cardid(634);
    }
    try {
        return PlayerFactory::create(&packet, *enemy, 2, &Net());
    } catch (const std::exception& e) {
        EngineTools::LogError(std::string("MapNavHelp: the tutorial enemy was not made: ") + e.what());
        return nullptr;
    }
}

// Creates the practice enemy and then always advances m_step, even when no enemy was made, so the
// script cannot stall here. StepNine treats a missing enemy like a dead one.
void MapNavHelp::MakeLoneEnemy()
{
    Player* enemy = MakeEnemyPlayer(false);
    // The troop's players have just changed. Each place in the script that adds or removes an
    // enemy player clears this cache right afterwards.
    GameData::g_troopManager->ClearCache();
    AIStop = false;
    const Player* local = Local();
    if (enemy && local && local->m_hero) {
        const UnitHero& hero = *local->m_hero;
        UnitCreateParams ucp(kLoneEnemyUnitId, CardType::None);
        ucp.UnitCreateType = UnitCreateType::Card;
        // Puts the enemy half a unit beyond the hero's attack distance, on the diagonal. With an
        // attack distance of 4, reach is 4.5 and the offset is about 3.18 in both x and z, which
        // is 4.5 away on the ground.
        const Fix64 reach = hero.m_fixAttackDistance + Fix64::FromRaw(2048);
        const Fix64 half = Fix64::FromRaw(2896); // 1 / sqrt 2
        ucp.position = hero.m_fixv3LogicPosition + FixVector3{half * reach, Fix64::FromRaw(2949), half * reach};
        for (const auto& unit : enemy->createUnit(ucp, 1, nullptr, nullptr, 0)) {
            // The enemy can neither strike nor walk, so it stays at the distance chosen above
            // while the player learns to use a card on it.
            unit->setStatus(Status::AttackDisabled, 1);
            unit->setStatus(Status::MoveDisabled, 1);
            m_unitSingleEnemy = unit;
        }
    }
    ++m_step;
}

void MapNavHelp::MakeBoss()
{
    // May be null if creation failed; step 19 tests it before looking for the boss hero.
    m_player2 = MakeEnemyPlayer(true);
    GameData::g_troopManager->ClearCache();
    AIStop = false;
    LoadPoisonMarkers();
}

void MapNavHelp::StepNine()
{
    Player* local = Local();
    if (!local)
        return;
    // The card was used, one live unit is left and the enemy still stands: the attempt failed, so
    // the player gets the card and energy again. Clearing the flag limits this to once per placed
    // card.
    if (m_playerPlacedCard && LiveUnits(*local) == 1 && Alive(m_unitSingleEnemy.get())) {
        View().ShowImageTips("bt_tips_7");
        AddMagicCardAndEnergy();
        m_playerPlacedCard = false;
    }
    // After the enemy's death the script waits until one live unit is left before it moves to step
    // 10. The card line goes at once, without that wait.
    if (!Alive(m_unitSingleEnemy.get())) {
        if (LiveUnits(*local) == 1) {
            m_step = 10;
            if (Troop* enemy = GameData::g_troopManager->GetEnemyTroop(*local); enemy && !enemy->m_listPlayer.empty()) {
                Player& first = *enemy->m_listPlayer.front();
                // Kept to the end of the battle: its units may still be read.
                m_removed.push_back(enemy->removePlayer(first));
                GameData::g_troopManager->ClearCache();
            }
            // Undoes the lock set in step 7, which kept the hero from being steered during the
            // card lesson.
            View().SetJoystickEnabled(true);
        }
        RemoveCardLine();
    }
}

void MapNavHelp::RunStep()
{
    Player* local = Local();
    const std::int32_t now = GameData::g_uGameLogicFrame;
    // Each logic frame runs one step. A step moves on by setting m_step, through MakeLoneEnemy or
    // StepNine, or through Resume when its last page closes. Numbers without a case, such as 21
    // after the poison lesson, do nothing, so the script rests there.
    switch (m_step) {
    case 0: {
        Page::Ptr p1 = NpcPage("showNavHelp6", "1");
        View().ShowFinger("Canvas/LocalPlayerInfo/status/btnDrawCard", "nh_frame_3", 2.5F, std::nullopt);
        Page::Ptr p2 = PanelPage("showNavHelp6", "2", 130.0F);
        Page::Ptr p3 = PanelPage("showNavHelp6", "3", 130.0F);
        Page::Ptr p4 = PanelPage("showNavHelp6", "4", 130.0F);
        Page::Ptr p5 = PanelPage("showNavHelp6", "5", 130.0F);
        // A callback runs as its page closes and so points the finger for the page after it: p1
        // sets it for p2, p2 for p3 and p3 for p4. p4 has none, so p5 keeps the same finger.
        p1->SetCallback(
            [] { View().ShowFinger("Canvas/LocalPlayerInfo/cardList/energy", "nh_frame_3", 2.5F, std::nullopt); });
        p2->SetCallback([] {
            View().ShowFinger("Canvas/LocalPlayerInfo/status/btnChangeCards", "nh_frame_3", 2.5F, std::nullopt);
        });
        p3->SetCallback([] {
            View().ShowFinger("Canvas/LocalPlayerInfo/cardList/energy", "nh_frame_big", 0.7F,
                              Engine::Vector3{0.0F, 250.0F, 0.0F});
        });
        p5->SetCallback(Call(&MapNavHelp::Resume));
        ShowSet({p1, p2, p3, p4, p5});
        break;
    }
    case 1:
        HideTask();
        View().RemoveFinger();
        // Goes straight to 4; 2 and 3 have no case, and landing on them would stop the script.
        m_step = 4;
        break;
    case 4: {
        View().ShowJoystickCircle();
        SetTaskText("showNavHelp1", "0");
        Page::Ptr p1 = PanelPage("showNavHelp1", "1", 130.0F);
        Page::Ptr p2 = PanelPage("showNavHelp1", "2", 130.0F);
        // The indicator appears between the two pages, while play is still paused. It must exist
        // before step 5, since HeroNear is false without one.
        p1->SetCallback([this] {
            if (GameData::g_map.get() == this)
                CreateIndicator(m_location0);
        });
        p2->SetCallback([this] {
            if (GameData::g_map.get() != this)
                return;
            Resume();
            View().HideJoystickCircleFinger();
        });
        ShowSet({p1, p2});
        break;
    }
    case 5:
        if (HeroNear(m_location0)) {
            RemoveIndicator();
            CreateIndicator(m_location1);
            m_step = 6;
        }
        break;
    case 6:
        if (HeroNear(m_location1)) {
            RemoveIndicator();
            View().RemoveJoystickCircle();
            HideTask();
            m_step = 7;
        }
        break;
    case 7:
        RemoveIndicator();
        View().RemoveFinger();
        // The enemy is placed relative to the hero, and the joystick is then locked so that the
        // player cannot steer the hero nearer or away.
        MakeLoneEnemy(); // moves the counter on
        AddMagicCardAndEnergy();
        View().SetJoystickEnabled(false);
        break;
    case 8: {
        SetTaskText("showNavHelp10", "0");
        Page::Ptr p1 = PanelPage("showNavHelp10", "1", 30.0F);
        p1->SetCallback([this] {
            if (GameData::g_map.get() != this)
                return;
            if (m_unitSingleEnemy)
                ShowCardLine(1, *m_unitSingleEnemy, 0.0F);
            Resume();
        });
        ShowSet({p1});
        // Forgets earlier placements, so StepNine reacts only to a card used after this lesson.
        m_playerPlacedCard = false;
        break;
    }
    case 9:
        StepNine();
        break;
    case 10:
        View().RemoveFinger();
        m_step = 11;
        break;
    // Two steps that do no work and each let one logic frame pass.
    case 11:
    case 12:
        ++m_step;
        break;
    case 13:
        HideTask();
        m_step = 14;
        break;
    case 14:
        if (local) {
            // The decks must be filled before DecksToCards deals from them. Without a local player
            // the step is passed over and the script still moves on.
            for (const std::int32_t card : {615, 301, 626, 5, 638, 3, 4, 614, 619, 621})
                static_cast<void>(local->addCardToDecks(card, 1, 0, 0, false));
            static_cast<void>(local->DecksToCards());
            local->addEnergy(3, false);
        }
        m_step = 15;
        break;
    case 15: {
        SetTaskText("showNavHelp7", "0");
        Page::Ptr p1 = PanelPage("showNavHelp7", "1", 130.0F);
        p1->SetCallback([this] {
            if (GameData::g_map.get() != this)
                return;
            Player* p = Local();
            if (p && p->m_hero)
                ShowCardLine(1, *p->m_hero, 2.0F);
            if (p && !p->m_cardsInHands.m_listNormalCard.empty()) {
                const auto& hand = p->m_cardsInHands.m_listNormalCard;
                // Finds the first soldier card, counting from 1 as the HUD names do. If the second
                // of three cards is the soldier, the finger goes to "card (2)"; with no soldier
                // among three it goes to "card (4)", one past the last.
                std::size_t n = hand.size() + 1;
                for (std::size_t i = 0; i < hand.size(); ++i)
                    if (hand[i] && hand[i]->m_cardBase->m_cardType == CardType::Soldier) {
                        n = i + 1;
                        break;
                    }
                View().ShowFinger("Canvas/LocalPlayerInfo/cardList/card (" + std::to_string(n) + ")", "nh_frame_3",
                                  2.3F, std::nullopt);
            }
            Resume();
        });
        ShowSet({p1});
        break;
    }
    case 16: {
        // Headless there are no views: a placed soldier on the map counts.
        const std::int32_t shown = !local ? 0
            : View().HasUnitViews()       ? local->getUnitViewInitedAmount()
                                          : local->getUnitAmount();
        if (shown >= 1) {
            View().RemoveFinger();
            RemoveCardLine();
            m_step = 17;
        }
        break;
    }
    case 17:
        MakeBoss();
        // Counted in logic frames: a boss made at frame 600 lets step 18 pass at frame 610, and
        // only then does step 19 look for it on screen.
        m_fDelayFrame = now + 10;
        m_step = 18;
        break;
    case 18:
        if (now >= m_fDelayFrame)
            m_step = 19;
        break;
    case 19: {
        SetTaskText("showNavHelp8", "0");
        Page::Ptr p1 = PanelPage("showNavHelp8", "1", 130.0F);
        p1->SetCallback([this] {
            if (GameData::g_map.get() != this)
                return;
            UnitHero* boss = m_player2 ? m_player2->m_hero.get() : nullptr;
            // The line and the ten-second wait before the poison lesson are set only if the boss
            // lives and is in view. Otherwise m_poisonDelay keeps the value it had, and step 20
            // compares the time with that.
            if (Alive(boss) && View().IsUnitInRender(*boss)) {
                ShowCardLine(kHandSlotBoss, *boss, 0.0F);
                m_poisonDelay = GameData::g_fixGameLogicTime + Fix64(10);
            }
            Resume();
        });
        ShowSet({p1});
        break;
    }
    case 20:
        if (GameData::g_fixGameLogicTime >= m_poisonDelay) {
            // Starts the poison, which was off while this was zero. Resume then moves m_step past
            // 20, so the start time is not set again.
            m_fixNextPoisonLogic = GameData::g_fixGameLogicTime;
            SetTaskText("showNavHelp5", "0");
            Page::Ptr p1 = PanelPage("showNavHelp5", "1", 130.0F);
            p1->SetCallback(Call(&MapNavHelp::Resume));
            ShowSet({p1});
        }
        break;
    default:
        break;
    }
}

void MapNavHelp::LogicPoison()
{
    const Fix64 now = GameData::g_fixGameLogicTime;
    // Zero means the poison is off. The second test is strict, so in the frame that step 20 sets
    // the time to now nothing happens yet; the first poison step comes once time has moved on.
    if (m_fixNextPoisonLogic > Fix64::Zero && now > m_fixNextPoisonLogic)
        PoisonStep();
}

void MapNavHelp::LogicBossLine()
{
    // Earlier lessons draw their line from slot 1, so the check waits for step 19, when a line can
    // only be the boss one. That line goes as soon as slot 4 no longer holds the magic card, for
    // instance because it was played.
    if (m_step < 19 || !m_bCardLine)
        return;
    if (View().HandSlotCard(kHandSlotBoss) != kMagicCardId)
        RemoveCardLine();
}

void MapNavHelp::OnLogic()
{
    // The script runs first, so a poison start or a removed card line is seen by the two calls
    // after it in the same frame. Those two do not depend on a page step being active and go on
    // after the script has come to rest.
    RunStep();
    LogicPoison();
    LogicBossLine();
}

} // namespace HotFix_Common

// MapObject: the base map's per-frame rules (the last step of every
// simulated logic frame) and the battle-entry dialogue step.
#include "battle/core/GameData.h"
#include "battle/core/MapAIStates.h"
#include "battle/model/player/Player.h"
#include "battle/model/player/PlayerLocal.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/UnitCreateParams.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/model/unit/UnitManager.h"
#include "battle/model/unit/UnitTreasure.h"
#include "battle/modes/maps/AdventureMapManager.h"
#include "battle/modes/maps/MapObject.h"
#include "battle/modes/maps/MapTreasure.h"
#include "battle/net/UDPManager.h"

#include "NetPacket.pb.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "lockstep/SRandom.h"
#include "services/assets/ABManager.h"
#include "services/ui/DialogUtils.h"
#include "services/ui/MapSelectCardsUtils.h"
#include "services/update/ScriptValue.h"
#include "services/util/EngineTools.h"

#include <algorithm>
#include <functional>

namespace HotFix_Common {

namespace {

constexpr std::int32_t kPurifyEffect = 8;

bool PullRoom(Packet::RoomType room) { return room == Packet::ROOM_SINGLE || room == Packet::ROOM_2V2; }

// The battle-entry dialogue of the adventure row of `mapId`, or none.
AdMapDialogue* BattleEnterDialogue(std::int32_t mapId)
{
    const AdventureMapBase* row = AdventureMapManager::Instance().GetAdMapBaseByMapId(mapId);
    return row ? row->GetDialogueByTrigger(static_cast<std::int32_t>(AdventureMapDialogueTrigger::BattleEnter))
               : nullptr;
}

} // namespace

void MapObject::OnLogic()
{
    LogicPoison();
    LogicCenterEnergyBox();
    LogicTreasures();
    LogicForcedPicks();
    LogicPurifyPull();
    LogicSurrender();
    CheckGameVictory();
    ShowAdventureMapDialogue();
}

void MapObject::LogicPoison()
{
    // The ring's clock stands still with the energy clocks.
    if (EnergyRecoveryStop)
        m_fixNextPoisonLogic = m_fixNextPoisonLogic + GameData::g_fixFrameLen;
    if (GameData::g_fixGameLogicTime > m_fixNextPoisonLogic)
        PoisonStep();
}

void MapObject::PoisonStep()
{
    for (const Engine::Handle<Engine::GameObject>& marker : m_listPoisonView)
        if (Engine::GameObject* object = marker.get())
            object->setActive(true);
    m_listPoisonView.clear();
    if (m_fixPoisonHurtTime > 0) {
        const LockStep::Fix64 damage =
            GameData::g_fixPoisonRingHurt + LockStep::Fix64(kPoisonStepDamage * m_fixPoisonHurtTime);
        for (const Troop* troop : GameData::g_troopManager->listTroops()) {
            if (troop->m_troopId == TroopManager::TreasureTroopId)
                continue;
            for (const auto& p : troop->m_listPlayer)
                if (Alive(p->m_hero.get()))
                    p->m_hero->DoDecHp(damage, nullptr);
        }
    }
    m_fixNextPoisonLogic = m_fixNextPoisonLogic + LockStep::Fix64(kPoisonStep);
    ++m_fixPoisonHurtTime;
}

void MapObject::LogicCenterEnergyBox()
{
    if (!m_mtCenterEnergyBox)
        return;
    MapTreasure& box = *m_mtCenterEnergyBox;
    if (Alive(box.Unit().get())) {
        if (!m_aiStates || !PullRoom(GameData::g_GameType.load()))
            return;
        for (Player* p : GameData::g_troopManager->getAllPlayer()) {
            if (!p->m_bAiOpen || !Alive(p->m_hero.get()))
                continue;
            const std::optional<MapAIStates::Current> current = m_aiStates->CurrentState(*p);
            if (current && (!current->canCancel || current->kind == AIStateKind::MoveToTreasure_Energy))
                continue;
            const LockStep::Fix64 distance =
                LockStep::FixVector3::Distance(box.Unit()->m_fixv3LogicPosition, p->m_hero->m_fixv3LogicPosition);
            if (distance < p->m_hero->m_fixVisionDistance)
                m_aiStates->InsertFromBuilder(*p, AIStateKind::MoveToTreasure_Energy, true);
        }
        return;
    }
    if (GameData::g_fixGameLogicTime > box.NextRespawn())
        RespawnTreasure(box);
}

void MapObject::LogicTreasures()
{
    for (const auto& treasure : m_listTreasure)
        if (!Alive(treasure->Unit().get()) && GameData::g_fixGameLogicTime > treasure->NextRespawn())
            RespawnTreasure(*treasure);
}

void MapObject::RespawnTreasure(MapTreasure& treasure)
{
    // A map without a treasure team (set-up not run) makes no treasures.
    if (!m_player)
        return;
    if (!UnitManager::Instance().getUnitBaseById(treasure.UnitId())) {
        // A table without the treasure's row: logged, tried again one interval later.
        EngineTools::LogError("MapObject: treasure unit " + std::to_string(treasure.UnitId()) +
                              " is not in \"Json/basic_cards_unit.json\"; no treasure");
        treasure.NextRespawn(GameData::g_fixGameLogicTime + LockStep::Fix64(treasure.RespawnInterval()));
        return;
    }
    UnitCreateParams ucp(treasure.UnitId(), CardType::None);
    ucp.position = treasure.RespawnPosition();
    const auto made = m_player->createUnit(ucp, 1, nullptr, nullptr, 0);
    if (made.empty()) {
        EngineTools::LogError("MapObject: treasure unit " + std::to_string(treasure.UnitId()) + " was not made");
        // Try again at the next interval rather than every frame.
        treasure.NextRespawn(GameData::g_fixGameLogicTime + LockStep::Fix64(treasure.RespawnInterval()));
        return;
    }
    auto unit = std::dynamic_pointer_cast<UnitTreasure>(made.front());
    if (!unit) {
        EngineTools::LogError("MapObject: unit " + std::to_string(treasure.UnitId()) +
                              " of a map treasure is no treasure unit");
        made.front()->killSelf();
        treasure.NextRespawn(GameData::g_fixGameLogicTime + LockStep::Fix64(treasure.RespawnInterval()));
        return;
    }
    treasure.Unit(std::move(unit));
    treasure.OrderPlayer = nullptr;
}

void MapObject::LogicForcedPicks()
{
    if (GameData::g_GameType.load() != Packet::ROOM_SINGLE || !ai || !player || ai->m_nGroup <= 0 || !m_aiStates)
        return;
    const LockStep::Fix64 now = GameData::g_fixGameLogicTime;
    const LockStep::Fix64 againstLimit(GameData::g_nMaxAgainstLiveTimeToPickBox);
    for (const auto& unit : player->m_listUnits) {
        if (!Alive(unit.get()) || !unit->m_AgainstUnitInPlayer || Alive(unit->m_AgainstUnitInPlayer))
            continue;
        // Time with an enemy in sight: since it came into vision, none while none is.
        const LockStep::Fix64 inVision = unit->m_fixTargetInVisionLogicTime > LockStep::Fix64::Zero
            ? now - unit->m_fixTargetInVisionLogicTime
            : LockStep::Fix64::Zero;
        if (inVision > againstLimit) {
            m_aiStates->ForceToPickTreasure(*ai, GameData::g_nMaxAgainstLiveTimeToPickBox, false);
            break;
        }
    }
    const LockStep::Fix64 treasureLimit(GameData::g_nMaxTreasureLiveTimeToPickBox);
    for (const BattleUnitObject* unit : player->m_listPickFromBox)
        if (Alive(unit) && unit->m_fixActuallyDuration > treasureLimit) {
            m_aiStates->ForceToPickTreasure(*ai, GameData::g_nMaxTreasureLiveTimeToPickBox, false);
            break;
        }
}

void MapObject::LogicPurifyPull()
{
    if (!m_aiStates || !PullRoom(GameData::g_GameType.load()))
        return;
    for (Player* p : GameData::g_troopManager->getAllPlayer()) {
        if (!p->m_bAiOpen || !Alive(p->m_hero.get()))
            continue;
        const std::optional<MapAIStates::Current> current = m_aiStates->CurrentState(*p);
        if (current &&
            (current->kind == AIStateKind::MoveToTreasure_BotPurify ||
             current->kind == AIStateKind::Attack_ArsenalTower))
            continue;
        const LockStep::Fix64 effect = p->m_hero->getEffect(kPurifyEffect);
        LockStep::Fix64 v = effect == LockStep::Fix64::NegativeInfinity
            ? LockStep::Fix64::Zero
            : (effect - LockStep::Fix64::One) * LockStep::Fix64(100);
        v = v + p->m_hero->GetBuffEffectValue(kPurifyEffect);
        if (v >= GameData::g_nPickPurifyBotThreshold)
            m_aiStates->ReplaceFromNewBuilder(*p, AIStateKind::MoveToTreasure_BotPurify, true);
    }
}

void MapObject::LogicSurrender()
{
    for (const Troop* troop : GameData::g_troopManager->listTroops()) {
        if (troop->m_troopId == TroopManager::TreasureTroopId)
            continue;
        const auto& players = troop->m_listPlayer;
        if (std::any_of(players.begin(), players.end(), [](const auto& p) { return p->m_bSurrender; }))
            GameToEnd(-1, true, nullptr);
    }
}

// ---- Nearest free treasure (the treasure modes' computer players) ----------------

// A hero with more than 3 units and `fullHand` cards keeps fighting what it
// can reach; else the nearest live slot it may pick and no nearer hero has
// claimed, which it claims. The walk ends once both the card and the unit
// limits have refused a slot.
MapTreasure* MapObject::NearestFreeTreasure(Player& player, std::int32_t fullHand)
{
    UnitHero* hero = player.m_hero.get();
    if (!Alive(hero))
        return nullptr;
    if (player.getUnitAmount() > 3 && player.getAllCardAmount() == fullHand) {
        const TargetObject near = hero->GetNearestUnitInVision();
        if (near.m_target && hero->CheckCanAttackUnit(*near.m_target))
            return nullptr;
    }
    for (const auto& slot : m_listTreasure)
        slot->distance = Alive(slot->Unit().get())
            ? LockStep::FixVector3::Distance(hero->m_fixv3LogicPosition, slot->Unit()->m_fixv3LogicPosition)
            : LockStep::Fix64(100);
    // Stable, so equal distances keep the list's previous order on every client:
    // an insertion sort in place (the list is short and mostly in order from
    // the frame before), which needs no buffer, unlike std::stable_sort.
    const auto nearer = [](const auto& a, const auto& b) { return a->CompareTo(*b) < 0; };
    for (auto it = m_listTreasure.begin(); it != m_listTreasure.end(); ++it) {
        const auto at = std::upper_bound(m_listTreasure.begin(), it, *it, nearer);
        std::rotate(at, it, it + 1);
    }
    bool cardsFree = true;
    bool unitsFree = true;
    for (const auto& slot : m_listTreasure) {
        if (!cardsFree && !unitsFree)
            break;
        UnitTreasure* treasure = slot->Unit().get();
        if (!Alive(treasure))
            continue;
        switch (CanPickupTreasure(*treasure, player)) {
        case PickCheckResult::OK: {
            const Player* other = slot->OrderPlayer;
            if (other && Alive(other->m_hero.get()) &&
                slot->distance >=
                    LockStep::FixVector3::Distance(other->m_hero->m_fixv3LogicPosition, treasure->m_fixv3LogicPosition))
                continue;
            slot->OrderPlayer = &player;
            return slot.get();
        }
        case PickCheckResult::NO_Card:
            cardsFree = false;
            break;
        case PickCheckResult::NO_Unit:
        case PickCheckResult::NO_Energy:
            unitsFree = false;
            break;
        }
    }
    return nullptr;
}

// ---- Battle-entry dialogue ----------------------------------------------------

void MapObject::InitAdventureMapDialogue()
{
    AdMapDialogue* dialogue = BattleEnterDialogue(m_nId);
    if (!dialogue)
        return;
    dialogue->Clear();
    // The map may go before the pages do (a battle left mid-dialogue): the
    // close handling then finds no map and does nothing.
    std::function<MapObject*()> self = [this] { return this; };
    if (GameData::g_map.get() == this)
        self = [weak = std::weak_ptr<MapObject>(SharedSelf())] { return weak.lock().get(); };
    dialogue->InitDialog(
        [self] {
            if (MapObject* map = self())
                map->DialogueCloseDelegate();
        },
        [dialogue] {
            dialogue->UnitAction(static_cast<std::int32_t>(AdmapDialogueUnitActionTrigger::Start));
            dialogue->CreateUnit();
            dialogue->DisableAllMoveAndAttack();
            dialogue->UpdateDialogueUintId();
        },
        [dialogue] { dialogue->UnitAction(static_cast<std::int32_t>(AdmapDialogueUnitActionTrigger::End)); });
    dialogue->CreateUnit();
}

void MapObject::ShowAdventureMapDialogue()
{
    if (!m_bIsAdventure ||
        std::find(m_listDialogue.begin(), m_listDialogue.end(), AdventureMapDialogueTrigger::BattleEnter) !=
            m_listDialogue.end())
        return;
    m_listDialogue.push_back(AdventureMapDialogueTrigger::BattleEnter);
    const AdventureMapBase* row = AdventureMapManager::Instance().GetAdMapBaseByMapId(m_nId);
    if (!row)
        return;
    AdMapDialogue* dialogue =
        row->GetDialogueByTrigger(static_cast<std::int32_t>(AdventureMapDialogueTrigger::BattleEnter));
    if (!dialogue) {
        DialogueCloseDelegate();
        return;
    }
    AIStop = true;
    EnergyRecoveryStop = true;
    dialogue->UpdateDialogueUintId();
    dialogue->Show(nullptr, nullptr, nullptr);
    SetUIVisible(false);
    // A dialogue without pages has no last page to close it: it closes at
    // once, so the computer players and energy do not stay stopped.
    if (!dialogue->StartBuilder())
        dialogue->OnDialogueClose();
}

void MapObject::DialogueCloseDelegate()
{
    if (Catalog == MapCatalog::AdventureCardSelect)
        OpenCardSelection();
    else {
        AIStop = false;
        EnergyRecoveryStop = false;
    }
    SetUIVisible(true);
}

void MapObject::OpenCardSelection()
{
    GameData::g_bPause = true;
    // The battle may end while the screen is open: the close then finds no map.
    std::function<MapObject*()> self = [this] { return this; };
    if (GameData::g_map.get() == this)
        self = [weak = std::weak_ptr<MapObject>(SharedSelf())] { return weak.lock().get(); };
    Engine::Transform* parent = m_canvas ? m_canvas->transform().parent() : nullptr;
    // Without the screen (headless, or a template that does not load) the
    // close comes at once with an empty selection.
    DialogUtils::ShowModal(parent, ABManager::UiMainScenes, "MapSelectTroopSceneCanvas",
                           "HotFix_View.MapSelectTroopFacade", ScriptValue{}, true, [self](const ScriptValue&) {
                               if (MapObject* map = self())
                                   map->OnCardSelectionClosed();
                           });
}

void MapObject::OnCardSelectionClosed()
{
    GameData::g_bPause = false;
    std::vector<MapSelectCard>& picked = MapSelectCardsUtils::Instance().ListSelectCard;
    Player* local = m_net ? static_cast<Player*>(m_net->Player()) : nullptr;
    // The picked cards enter the local player's deck in an order drawn from
    // the battle's stream.
    while (!picked.empty()) {
        const auto index =
            static_cast<std::size_t>(LockStep::SRandom::Range(0, static_cast<std::int32_t>(picked.size())));
        if (local)
            local->addCardToDecks(picked[index].CardId, 1, 0, picked[index].Level, false);
        picked.erase(picked.begin() + static_cast<std::ptrdiff_t>(index));
    }
    // An empty selection also lets the computer players and energy run
    // again: left stopped, the battle could never go on.
    AIStop = false;
    EnergyRecoveryStop = false;
}

void MapObject::SetUIVisible(bool visible)
{
    if (!m_canvas)
        return;
    for (const char* name : {"LocalPlayerInfo", "BattleUI", "miniMap", "txtVictory", "pnlSetup", "RespawnTime"})
        if (Engine::Transform* child = m_canvas->transform().findChild(name))
            child->gameObject().setActive(visible);
}

} // namespace HotFix_Common

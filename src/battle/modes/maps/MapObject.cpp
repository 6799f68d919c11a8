// MapObject: construction, the two set-up steps and the hooks' base
// behaviour. The per-frame rules are MapObjectLogic.cpp, the end, result and
// score MapObjectEnd.cpp.
#include "battle/modes/maps/MapObject.h"

#include "battle/core/GameData.h"
#include "battle/core/MapCast.h"
#include "battle/core/MapInfo.h"
#include "battle/core/MapPath.h"
#include "battle/core/MapRespawnList.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardData.h"
#include "battle/model/nav/PathRequestManager.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/model/unit/UnitManager.h"
#include "battle/model/unit/UnitTreasure.h"
#include "battle/modes/ai/AICounterDeck.h"
#include "battle/modes/ai/PlayerAI.h"
#include "battle/modes/maps/MapTreasure.h"
#include "battle/modes/maps/ModeMarkers.h"
#include "battle/net/UDPManager.h"

#include "NetPacket.pb.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "lockstep/SRandom.h"
#include "packet/PacketChecks.h"
#include "services/assets/ABManager.h"
#include "services/assets/ObjectTemplate.h"
#include "services/util/EngineTools.h"

#include <algorithm>
#include <string>

namespace HotFix_Common {

namespace {

// The answer seeds both the show and the can-draw switch in the constructor, and the switch works
// as an allow list. A catalog added to the enum later falls to the default and starts with card
// drawing off until it is listed here.
bool DrawCardCatalog(MapCatalog catalog)
{
    switch (catalog) {
    case MapCatalog::None:
    case MapCatalog::AdventureBattle:
    case MapCatalog::AdventureEnergyFastRecovery:
    case MapCatalog::AdventureTD:
    case MapCatalog::AdventureCardSelect:
        return true;
    default:
        return false;
    }
}

} // namespace

// ---- Construction and set-up --------------------------------------------------

MapObject::MapObject() : MapObject(MapInfo{}) { IsGameStartNeedWait = false; }

MapObject::MapObject(const MapInfo& info, UDPManager* net) : m_net(net)
{
    // Everything below is copied or built from the descriptor, so nothing here depends on the
    // level object or on the players, which come later through Init and OnBattleInited.
    Catalog = info.Catalog;
    m_nId = info.MapId;
    m_bIsAdventure = info.IsAdventure;
    m_victory = info.victory;
    // One skin number names all the assets: skin 3 gives "MapLevel3", "Positions3", "AStarMap3"
    // and "Level/Map3/map3.bytes".
    const std::string skin = std::to_string(info.MapSkin);
    m_strMapPath = "MapLevel" + skin;
    m_strPositionPath = "Positions" + skin;
    m_strAStarPath = "AStarMap" + skin;
    m_strDataPath = "Level/Map" + skin + "/map" + skin + ".bytes";
    m_strAbName = ABManager::BattleMap;
    // This is the pool OnBattleInited draws from. A drawn id is erased, so the pool shrinks during
    // set-up and is not a stable list of treasure kinds.
    m_listTreasureIds = {kBoxTreasureId, 4006, 4007, 4008};
    m_bShowDrawCard = m_bCanDrawCard = DrawCardCatalog(Catalog);
}

MapObject::~MapObject() = default;

bool MapObject::Alive(const BattleUnitObject* unit) { return unit && !unit->bKilled(); }

namespace {

MapCast<MapObject> g_currentMap;

} // namespace

MapObject* MapObject::Current() noexcept { return g_currentMap(GameData::g_map.get()); }

// The address comparison comes first and is what makes the static cast valid: the shared pointer
// is known to hold this very object. A map not installed as the battle's map gets null, so a weak
// pointer made from the result is empty and its callback does nothing.
std::shared_ptr<MapObject> MapObject::SharedSelf() const
{
    return GameData::g_map.get() == this ? std::static_pointer_cast<MapObject>(GameData::g_map) : nullptr;
}

UDPManager& MapObject::Net() const { return m_net ? *m_net : UDPManager::Instance(); }

void MapObject::AddLoadError(const std::string& text)
{
    if (!m_loadError)
        m_loadError = text;
}

void MapObject::CheckWaveUnits(const std::vector<MapRespawnList>& waves, const std::string& source)
{
    for (std::size_t w = 0; w < waves.size(); ++w)
        for (std::size_t u = 0; u < waves[w].List.size(); ++u) {
            // Wave and unit are counted from 0 in the message: the second unit of the first wave
            // is reported as "wave 0, unit 1".
            const std::int32_t id = waves[w].List[u].UnitId;
            if (UnitManager::Instance().getUnitBaseById(id))
                continue;
            AddLoadError(source + ": wave " + std::to_string(w) + ", unit " + std::to_string(u) + ": unit id " +
                         std::to_string(id) + " has no row in the unit table");
            // Stopping here loses nothing, because AddLoadError would drop a second fault anyway.
            return;
        }
}

void MapObject::Init(Engine::GameObject* level)
{
    // The level is kept because OnBattleInited looks up "TowerList" below it later.
    sceneObject = level;
    {
        const HotFix_Common::MapPath points(ModeMarkers::Find(level, "BaseList"));
        m_listBases.assign(points.m_listPoint.begin(), points.m_listPoint.end());
    }
    // Without the marker m_energyPosition keeps the value it had, and the centre box is still made
    // there.
    if (const Engine::Transform* energy = ModeMarkers::Find(level, "cfg-Energy"))
        m_energyPosition = ModeMarkers::Position(*energy);
    m_mtCenterEnergyBox = std::make_shared<MapTreasure>(kCenterEnergyBoxId, m_energyPosition, kTreasureRespawnInterval);
    // This runs last so that a mode's override already finds the bases, the energy position and
    // the centre box in place.
    OnBattleInit();
}

void MapObject::AddTreasureTroop()
{
    auto troop = std::make_unique<Troop>(TroopManager::TreasureTroopId);
    // The troop owns the player and m_player only observes it. Moving the unique_ptr in the next
    // line hands over ownership without moving the Troop itself, so the pointer stays valid.
    m_player = troop->addPlayer(std::make_unique<Player>(TroopManager::TreasureTroopId, 0));
    GameData::g_troopManager->addTroop(std::move(troop));
}

void MapObject::OnBattleInited()
{
    TroopManager& tm = *GameData::g_troopManager;
    {
        const HotFix_Common::MapPath points(ModeMarkers::Find(sceneObject, "TowerList"));
        m_listTowers.assign(points.m_listPoint.begin(), points.m_listPoint.end());
    }
    // Either lookup may find no one, which is why both pointers are tested before the deck is
    // arranged.
    ai = tm.getAIPlayer(true);
    player = tm.getAIPlayer(false);
    // One-against-one against a computer player of a rule group: its deck
    // is arranged against the human deck before the first card is drawn.
    if (auto* computer = dynamic_cast<PlayerAI*>(ai); computer && player && AICounterDeck::Applies(*computer))
        AICounterDeck::Prepare(*computer, *player);
    tm.OnMapInited();

    // The treasure player must exist before the tower loop, which adds buildings through m_player.
    // It joins after OnMapInited, so that call does not see it.
    AddTreasureTroop();

    const std::shared_ptr<const Packet::GameInitPacket> start = Net().gameInitPacket();
    // One flag per tower. Without a start packet all stay false, and each tower position is
    // treated as free.
    std::vector<bool> taken(m_listTowers.size(), false);
    if (start)
        for (const char c : start->buildings()) {
            // Each byte of the string is one tower number. The cast goes through an unsigned type
            // because char may be signed: byte 200 would otherwise read as -56.
            const auto number = static_cast<std::uint8_t>(c);
            // A number that fits no tower gives no index and is only logged, so bad start data
            // cannot write outside the flags. A repeated number sets the same flag again and still
            // makes one building.
            if (const auto index = Packet::buildingPositionIndex(number, m_listTowers.size()))
                taken[*index] = true;
            else
                EngineTools::LogError("MapObject: GameInitPacket.buildings names tower " + std::to_string(number) +
                                      " of " + std::to_string(m_listTowers.size()) + "; ignored");
        }
    const Packet::RoomType room = GameData::g_GameType.load();
    const bool drawFromPool = room == Packet::ROOM_SINGLE || room == Packet::ROOM_ADVENTURE || room == Packet::ROOM_2V2;
    for (std::size_t t = 0; t < m_listTowers.size(); ++t) {
        if (taken[t]) {
            // On map 2 a taken position gets no building, and the continue below also keeps a
            // treasure from being placed there.
            if (!start || start->map() != 2)
                m_player->AddBuilding(kTowerBuildingId, m_listTowers[t]);
            continue;
        }
        // In this catalog free positions stay empty, while taken ones were already handled above.
        if (Catalog == MapCatalog::AdventureBattle)
            continue;
        std::int32_t id = kBoxTreasureId;
        // Drawing without replacement: from 4001, 4006, 4007, 4008 an index of 1 picks 4006 and
        // leaves the other three. Once the pool is empty, or in other room types, the position
        // gets kBoxTreasureId. Towers draw in marker order, so reordering the loop changes which
        // position gets which id.
        if (drawFromPool && !m_listTreasureIds.empty()) {
            const auto at =
                static_cast<std::size_t>(LockStep::SRandom::Next(static_cast<std::int32_t>(m_listTreasureIds.size())));
            id = m_listTreasureIds[at];
            m_listTreasureIds.erase(m_listTreasureIds.begin() + static_cast<std::ptrdiff_t>(at));
        }
        m_listTreasure.push_back(std::make_shared<MapTreasure>(id, m_listTowers[t], kTreasureRespawnInterval));
    }
    // The replay camera belongs to the battle scene.
    LoadPoisonMarkers();
    InitAdventureMapDialogue();
}

void MapObject::LoadPoisonMarkers()
{
    // The test is used twice, before the load and again when it completes, because a hero may have
    // died or lost its view in between.
    const auto hasView = [](const Player* p) { return p->m_hero && !p->m_hero->bKilled() && p->m_hero->sceneObject(); };
    const std::vector<Player*>& players = GameData::g_troopManager->getAllPlayer();
    // Headless battles have no hero views, and so no markers to load.
    if (std::none_of(players.begin(), players.end(), hasView) || GameData::g_map.get() != this)
        return;
    ABManager::getInstance()->LoadTemplateAsync(
        ABManager::TemplateBattle, "Poison",
        [self = std::weak_ptr<MapObject>(SharedSelf()), hasView](std::shared_ptr<ObjectTemplate> poison) {
            const std::shared_ptr<MapObject> map = self.lock();
            if (!map || !poison)
                return;
            for (Player* p : GameData::g_troopManager->getAllPlayer()) {
                if (!hasView(p))
                    continue;
                Engine::GameObject* marker = poison->Instantiate(&p->m_hero->sceneObject()->transform());
                if (!marker)
                    continue;
                // The marker is a child of the hero's view, so a zero local position puts it on
                // the hero and it moves along.
                marker->transform().setLocalPosition({});
                marker->setActive(false);
                map->m_listPoisonView.emplace_back(marker);
            }
        });
}

// ---- Hooks, in slot order --------------------------------------------------------

std::int32_t MapObject::MapTreasureUseEnergy(std::int32_t unitId)
{
    // With the ids named in the header, the centre energy box (4004) yields 0, the purify treasure
    // (4005) 2, and the box (4001) reaches the default, 3.
    switch (unitId) {
    case 4002:
    case 4004:
    case 4009:
        return 0;
    case 4005:
    case 4006:
    case 4007:
    case 4008:
        return 2;
    default:
        return 3;
    }
}

std::optional<std::string> MapObject::MapTreasureSkin(std::int32_t /*unitId*/) { return std::nullopt; }

void MapObject::OnBattleInit() { GameData::g_bPosisionEnabled = true; }

bool MapObject::OnPlayerPlaceCardBegin(Player& /*maker*/, const CardData& /*card*/, LockStep::Fix64 /*x*/,
                                       LockStep::Fix64 /*z*/)
{
    return true;
}

void MapObject::OnPlayerPlaceCardEnd(Player& /*player*/, std::int32_t /*cardId*/, std::int32_t /*level*/) {}

void MapObject::OnPlayerChangedCard(Player& changer)
{
    // One-against-one: the human's lone computer enemy rebuilds its hand
    // against the human's placed cards.
    if (changer.m_bAiOpen || GameData::g_GameType.load() != Packet::ROOM_SINGLE || !changer.m_troop)
        return;
    // The rule needs exactly one enemy; with none or several no hand is rebuilt. The cast below
    // also skips an enemy that is not a PlayerAI.
    const auto& enemies = GameData::g_troopManager->getEnemyPlayer(*changer.m_troop, false);
    if (enemies.size() != 1)
        return;
    if (auto* computer = dynamic_cast<PlayerAI*>(enemies.front()))
        (void)computer->ChangeAgainstCard(nullptr);
}

AIStateBuilderLists MapObject::CreateAIStateManager(const PlayerAI& /*ai*/)
{
    using K = AIStateKind;
    return {{K::Attack_ArsenalTower, K::MoveToTreasure_Box, K::MoveToTreasure_ArsenalTower, K::MoveToTreasure_Energy,
             K::MoveToExceedDistanceTreasure_Energy, K::Avoid_Magic, K::Avoid_Building, K::Avoid_Soldier,
             K::Attack_LongestUnit, K::Avoid_Hurt2, K::Avoid_Hurt3},
            {K::MoveToExceedDistanceTreasure_Box, K::MoveToExceedDistanceTreasure_ArsenalTower}};
}

void MapObject::OnPickTreasure(BattleUnitObject* treasure, Player& /*player*/)
{
    // The next respawn counts from the pick-up in logic time: picked at 100 s with an interval of
    // 60, the slot is due at 160 s. A unit that belongs to no map slot schedules nothing.
    if (MapTreasure* slot = TreasureOf(treasure))
        slot->NextRespawn(GameData::g_fixGameLogicTime + LockStep::Fix64(slot->RespawnInterval()));
}

bool MapObject::IsEnd() { return false; }

LockStep::FixVector3 MapObject::GetHeroRespawnPosition(std::int32_t baseId, std::int32_t /*troopId*/,
                                                       std::int32_t /*index*/)
{
    // Base ids start at 1, so 0 or less asks for a random position. An id past the last base gives
    // the zero vector from getBasePosition. Troop and index play no part in the base rule.
    return baseId <= 0 ? getRandomPosition() : getBasePosition(baseId);
}

bool MapObject::IsHeroEnableStrength() { return true; }

MapObject::PickCheckResult MapObject::CanPickupTreasure(UnitTreasure& treasure, Player& picker)
{
    // The restriction covers only the purify treasure in a single room; anything else, including a
    // unit without a table row, may be picked up.
    if (GameData::g_GameType.load() != Packet::ROOM_SINGLE || !treasure.m_unitBase ||
        treasure.m_unitBase->m_id != kPurifyTreasureId)
        return PickCheckResult::OK;
    const auto& magic = picker.m_cardsInHands.m_listMagicCard;
    // Hand slots can be null, so the list's size alone does not tell whether a magic card is held.
    const bool holdsMagic = std::any_of(magic.begin(), magic.end(), [](const auto& c) { return c != nullptr; });
    return holdsMagic ? PickCheckResult::NO_Card : PickCheckResult::OK;
}

bool MapObject::CanPlaceCard(const Player& /*player*/, const CardBase& /*card*/) { return true; }

LockStep::Fix64 MapObject::BuildingDuration() { return LockStep::Fix64::Zero; }

BattleUnitObject* MapObject::GetCrystal(std::int32_t troopId)
{
    // Any troop id other than 1 maps to the second crystal. GetEnemyCrystal mirrors this choice,
    // so the two must change together.
    return troopId == 1 ? m_Crystal1.get() : m_Crystal2.get();
}

BattleUnitObject* MapObject::GetEnemyCrystal(std::int32_t troopId)
{
    return troopId == 1 ? m_Crystal2.get() : m_Crystal1.get();
}

BattleUnitObject* MapObject::GetEnemyUnit(BattleUnitObject& /*unit*/) { return nullptr; }

void MapObject::SetPlayerAIOperator(Player& /*player*/) {}

LockStep::FixVector2 MapObject::GetPlaceRect(const Player& /*player*/) { return LockStep::FixVector2::Zero; }

void MapObject::OnDrawGizmos() {}

void MapObject::OnBuildingDie(UnitBuilding& /*building*/) {}

// ---- Other operations --------------------------------------------------------------

LockStep::FixVector3 MapObject::getBasePosition(std::int32_t id) const
{
    // The lower bound is tested before the cast, since a negative id would turn into a huge
    // unsigned number. With three bases, id 3 reads index 2 and id 4 gives zero.
    return id >= 1 && static_cast<std::size_t>(id) <= m_listBases.size() ? m_listBases[static_cast<std::size_t>(id - 1)]
                                                                         : LockStep::FixVector3::Zero;
}

LockStep::FixVector3 MapObject::getTowerPosition(std::int32_t id) const
{
    return id >= 1 && static_cast<std::size_t>(id) <= m_listTowers.size()
        ? m_listTowers[static_cast<std::size_t>(id - 1)]
        : LockStep::FixVector3::Zero;
}

LockStep::FixVector3 MapObject::getRandomPosition() { return PathRequestManager::GetRandomPosition(); }

LockStep::FixVector3 MapObject::GetRandomWalkablePositionInZone(std::int32_t x, std::int32_t y)
{
    return PathRequestManager::GetRandomWalkablePositionInZone(x, y);
}

bool MapObject::CheckHasTreasureBox() const
{
    // The centre energy box is kept outside m_listTreasure and does not count here.
    return std::any_of(m_listTreasure.begin(), m_listTreasure.end(),
                       [](const auto& t) { return Alive(t->Unit().get()); });
}

MapTreasure* MapObject::TreasureOf(const BattleUnitObject* unit) const
{
    // A slot may hold no unit at the moment. Without this check a null argument would match the
    // first such slot.
    if (!unit)
        return nullptr;
    if (m_mtCenterEnergyBox && m_mtCenterEnergyBox->Unit().get() == unit)
        return m_mtCenterEnergyBox.get();
    for (const auto& t : m_listTreasure)
        if (t->Unit().get() == unit)
            return t.get();
    return nullptr;
}

} // namespace HotFix_Common

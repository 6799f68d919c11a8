// sim-float: view scales, table values read as floats, joystick hundredths in single precision, result scores, developer colour
#include "battle/model/player/Player.h"

#include "battle/core/GameData.h"
#include "battle/core/IMapObject.h"
#include "battle/core/PendingCommands.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardData.h"
#include "battle/model/card/CardLevelEffect.h"
#include "battle/model/card/CardManager.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitCreateParams.h"
#include "battle/model/unit/UnitFactory.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/model/unit/UnitTreasure.h"
#include "battle/view/BattlePlayerStatusViewBase.h"
#include "battle/view/BattleViews.h"
#include "battle/view/FogWar.h"
#include "battle/view/UnitController.h"

#include "lockstep/Assert.h"
#include "packet/PacketChecks.h"
#include "services/util/EngineTools.h"

#include <algorithm>
#include <stdexcept>

namespace HotFix_Common {

namespace {

using LockStep::Fix64;
using LockStep::FixVector3;

constexpr std::size_t kPlacementsReserved = 256;

// Coordinates within which every distance of the battle stays far from the
// fixed-point limits, for battles whose map size is not set.
constexpr std::int64_t kMaxCoordinate = 32768;

IMapObject& RequireMap(const char* where)
{
    if (!GameData::g_map)
        throw std::runtime_error(std::string(where) + ": no map");
    return *GameData::g_map;
}

std::int32_t HeroCardOf(std::int32_t unit, RaceType race)
{
    if (unit > 0)
        return unit;
    switch (race) {
    case RaceType::Orc:
        return 3002;
    case RaceType::Demon:
        return 3003;
    default:
        return 3001;
    }
}

} // namespace

Player::Player(std::int32_t playerId, std::int32_t index)
    : m_nPlayerId(playerId), m_nIndex(index), m_fixPlaceCardSizeUnit(GameData::g_fixPlaceCardSizeUnit),
      m_fixPlaceCardSizeMagic(GameData::g_fixPlaceCardSizeMagic), m_fixCardAddFreq(Fix64(GameData::g_nNextTakeCard)),
      m_cardsInHands(*this), m_view(BattleViews::Players().Make(*this))
{
    CLIENT_ASSERT(m_view, "a player view maker makes a view for every player");
    // Placements are kept for the battle's length: room up front, so that
    // placing a card does not grow the lists.
    m_listPlacedCards.reserve(kPlacementsReserved);
    m_listPlacedCardsToAgainst.reserve(kPlacementsReserved);
}

Player::~Player() = default;

PendingCommands& Player::CommandTarget() const { return PendingCommands::Default(); }

void Player::init(const Packet::PlayerPacket* playerPacket)
{
    if (!playerPacket)
        return;
    const Packet::PlayerPacket& p = *playerPacket;
    m_bFromStartData = true;
    m_name = p.nickname();
    m_avatar = p.avatar();
    m_frame = p.frame();
    ArenaLevel(p.arenaladder());
    m_raceType = static_cast<RaceType>(p.race());
    m_nChangeCardTimes = 0;
    m_nUnit = p.bossunitid();
    try {
        m_mapUnitEffects = std::make_shared<CardLevelEffect>(p.unit_effects());
    } catch (const std::exception& e) {
        throw std::runtime_error("player " + std::to_string(m_nPlayerId) + ": unit_effects: " + e.what());
    }
    m_nGroup = p.aireload();
    const std::int32_t energy =
        GameData::g_GameType.load() == Packet::ROOM_ADVENTURE ? GameData::g_nInitEnergy : p.energy();
    m_nEnergy = energy;
    m_intEnergy = energy;
    m_fBossScale = Packet::heroScale(p.bossscale()); // 0, NaN and the infinities give 1
    m_strBossSkin = p.bossskin();
    const Fix64 base(GameData::g_nEnergyRecovery);
    m_energyFreq = p.energyfreq() >= 1 ? base * Fix64(p.energyfreq()) / 100 : base;
    m_nextAddEnergy = GameData::g_fixGameLogicTime + m_energyFreq;
    if (p.cardaddfreq() >= 1)
        m_fixCardAddFreq = Fix64(static_cast<float>(p.cardaddfreq()) / 100.0F);
    if (p.monthcard() == 1) {
        m_nMaxChangeCardTimes = 3;
        m_bVipMonthCard = true;
    } else {
        m_nMaxChangeCardTimes = 1;
        m_bVipMonthCard = false;
    }
    m_nRace = m_raceType;
    m_nUnit = p.bossunitid();
    m_nRaceLevel = p.racelevel();
    m_nBase = p.base();
    makeHero();
    for (int i = 0; i < p.cards_size(); ++i) {
        const Packet::CardPacket& c = p.cards(i);
        std::shared_ptr<const CardBase> row = CardManager::Instance().getCardById(c.cardid());
        if (!row)
            throw std::runtime_error("player " + std::to_string(m_nPlayerId) + ": deck card " + std::to_string(i) +
                                     ": card id " + std::to_string(c.cardid()) + " is not in the card table");
        auto card = std::make_shared<CardData>(m_nCardSlotIndex, std::move(row), c.level(), c.against());
        m_listDecks.push_back(card);
        if (i < 5)
            card->PreCreateUnit(*this);
        ++m_nCardSlotIndex;
    }
    OnInit();
}

Player::HeroLevel Player::heroLevel(const IMapObject& map, std::int32_t heroId) const
{
    HeroLevel level;
    if (const auto row = CardManager::Instance().getCardById(heroId))
        level.cardLevel = row->getLevelEffect(m_nRaceLevel);
    level.effects = CardLevelEffect::Concat(m_mapUnitEffects.get(),
                                            level.cardLevel ? level.cardLevel->m_levelEffect.get() : nullptr, 1);
    level.effects = CardLevelEffect::Concat(level.effects.get(), map.m_mapUnitEffects.get(), 1);
    return level;
}

void Player::makeHero()
{
    if (m_nUnit == 0 && m_nRace == RaceType::None)
        return;
    const std::int32_t heroId = HeroCardOf(m_nUnit, m_nRace);
    IMapObject& map = RequireMap("Player::makeHero");
    const FixVector3 position = map.GetHeroRespawnPosition(m_nBase, m_troop ? m_troop->m_troopId : 0, m_nIndex);
    const auto [cardLevel, effects] = heroLevel(map, heroId);
    UnitCreateParams ucp(heroId, CardType::None);
    ucp.type = CardType::Hero;
    ucp.position = position;
    ucp.EnableStrength = map.IsHeroEnableStrength();
    ucp.ShowSpawn = false;
    ucp.Skin = m_strBossSkin;
    ucp.Scale = m_fBossScale;
    auto hero = std::dynamic_pointer_cast<UnitHero>(UnitFactory::make(ucp, this, effects, cardLevel));
    if (!hero)
        throw std::runtime_error("player " + std::to_string(m_nPlayerId) + ": hero card " + std::to_string(heroId) +
                                 " makes no hero");
    m_hero = hero;
    AddUnit(hero);
    HeroRespawn();
}

void Player::ArenaLevel(std::int32_t level)
{
    m_arenaLevel = level;
    const auto count = static_cast<std::int32_t>(GameData::g_listAIPlaceCardInArsenalTower.size());
    const std::size_t i = static_cast<std::size_t>(level >= 1 && level <= count ? level - 1 : count - 1);
    m_bAIPlaceCardInArsenalTower = GameData::g_listAIPlaceCardInArsenalTower[i];
    m_bAIAttackArsenalTower = GameData::g_listAIAttackArsenalTower[i];
}

void Player::Surrender(bool value)
{
    if (value == m_bSurrender)
        return;
    m_bSurrender = value;
    if (value && m_hero && !m_hero->m_bKilled)
        m_hero->killSelf();
}

void Player::HandleCard(bool value)
{
    if (value != m_bHandleCard) {
        if (value) {
            if (m_hero) {
                m_hero->stopSkill();
                PlayHandleEffect();
                if (m_hero->m_viewController)
                    m_hero->m_viewController->HoldCard();
            }
        } else {
            m_nHandleCardLockedFrame = 7;
            StopHandleEffect();
            if (m_hero && m_hero->m_viewController)
                m_hero->m_viewController->ThrowCard();
        }
    }
    m_bHandleCard = value;
}

Fix64 Player::nextAddEnergyPrecent() const
{
    if (m_nextAddEnergy == Fix64::Zero || m_energyFreq == Fix64::Zero)
        return Fix64::Zero;
    return (m_nextAddEnergy - GameData::g_fixGameLogicTime) / m_energyFreq;
}

bool Player::IsInsideMap(Fix64 x, Fix64 y) noexcept
{
    const LockStep::FixVector2 size = GameData::g_v2MapSize;
    if (size.x > Fix64::Zero && size.y > Fix64::Zero) {
        const LockStep::FixVector2 centre = GameData::g_v2MapCenter;
        const Fix64 halfX = size.x / 2;
        const Fix64 halfY = size.y / 2;
        return Fix64::Abs(x - centre.x) <= halfX && Fix64::Abs(y - centre.y) <= halfY;
    }
    const Fix64 bound(kMaxCoordinate);
    return x >= -bound && x <= bound && y >= -bound && y <= bound;
}

// ---- Frame steps ------------------------------------------------------------

void Player::SetLastLogicOpt(const Packet::GameOpToClient* op)
{
    // A frame without an operation keeps the record aside for the next one.
    if (!op) {
        if (m_lastOpt)
            m_spareOpt = std::move(m_lastOpt);
    } else {
        if (!m_lastOpt)
            m_lastOpt = m_spareOpt ? std::move(m_spareOpt) : std::make_unique<Packet::GameOpToClient>();
        *m_lastOpt = *op;
    }
    if (m_hero)
        m_hero->SetLogicLastDirection(op);
}

void Player::updateLogic(Fix64 dt)
{
    if (m_nHandleCardLockedFrame >= 1)
        --m_nHandleCardLockedFrame;
    DecksToCards();
    addEnergyFreq();
    // Index loop holding each unit: an update may add units (reached in the
    // same pass) or move this one to another player.
    for (std::size_t i = 0; i < m_listUnits.size(); ++i) {
        const std::shared_ptr<BattleUnitObject> unit = m_listUnits[i];
        unit->updateLogic(dt);
    }
    for (std::size_t i = m_listUnits.size(); i-- > 0;) {
        if (i < m_listUnits.size() && m_listUnits[i]->IsDie()) {
            m_listUnits[i]->DestroySkills();
            RemoveUnit(*m_listUnits[i]);
        }
    }
    AddRandomUnitToList();
    Respawn();
}

void Player::LogicOnEnd(Fix64)
{
    if (m_hero)
        m_hero->RecordHurt();
    if (GameData::g_GameType.load() != Packet::ROOM_SINGLE || !m_hero || !m_troop)
        return;
    for (Player* enemy : GameData::g_troopManager->getEnemyPlayer(*m_troop, false)) {
        if (!enemy->m_hero || enemy->m_hero->m_bKilled)
            continue;
        const Fix64 distance = FixVector3::Distance(m_hero->m_fixv3LogicPosition, enemy->m_hero->m_fixv3LogicPosition);
        if (distance <= m_hero->m_fixVisionDistance) {
            if (!m_bEnemyHeroInVision) {
                m_bEnemyHeroInVision = true;
                OnEnemyHeroMoveInVision();
            }
            OnEnemyHeroInVision();
        } else {
            if (m_bEnemyHeroInVision) {
                m_bEnemyHeroInVision = false;
                OnEnemyHeroMoveOutVision();
            }
            OnEnemyHeroOutVision();
        }
    }
}

void Player::ShowDrawCard(const CardData& cardData)
{
    if (playerStatusView)
        playerStatusView->ShowDrawCard(cardData);
}

void Player::OnPickTreasure(UnitTreasure* treasure)
{
    RequireMap("Player::OnPickTreasure").OnPickTreasure(treasure, *this);
}

// ---- Units ------------------------------------------------------------------

void Player::AddUnit(std::shared_ptr<BattleUnitObject> unit)
{
    if (!unit)
        throw std::invalid_argument("Player::AddUnit: no unit");
    BattleUnitObject& u = *unit;
    u.m_player = this;
    m_listUnits.push_back(std::move(unit));
    GameData::g_troopManager->OnUnitJoined(u);
    u.PlaceInBattle();
    u.recordLastPos();
    if (!(u.m_unitBase && u.m_unitBase->m_unitType == CardType::Magic)) {
        GameData::g_troopManager->AddUnitToOrderByWeight(&u);
        AddUnitToFogWar(u);
    }
}

void Player::RemoveUnit(BattleUnitObject& unit)
{
    // Skills, links and records may still point at it: it stays readable
    // until the battle's end.
    GameData::g_troopManager->KeepRemovedUnit(TakeUnit(unit));
}

std::shared_ptr<BattleUnitObject> Player::TakeUnit(BattleUnitObject& unit)
{
    std::shared_ptr<BattleUnitObject> taken;
    const auto it =
        std::find_if(m_listUnits.begin(), m_listUnits.end(), [&](const auto& u) { return u.get() == &unit; });
    if (it != m_listUnits.end()) {
        taken = std::move(*it);
        m_listUnits.erase(it);
    }
    GameData::g_troopManager->RemoveUnitFromOrderByWeight(&unit);
    GameData::g_troopManager->OnUnitLeft(unit);
    RemoveUnitFromFogWar(unit);
    return taken;
}

void Player::AddUnitToFogWar(BattleUnitObject& unit)
{
    if (!m_troop || m_troop->m_troopId == TroopManager::TreasureTroopId)
        return;
    if (GameData::g_bReplayMode || m_troop->m_bHasLocal)
        BattleViews::Fog().AddRevealer(unit);
}

void Player::RemoveUnitFromFogWar(BattleUnitObject& unit) { BattleViews::Fog().RemoveRevealer(unit); }

detail::PoolList<std::shared_ptr<BattleUnitObject>> Player::createUnit(UnitCreateParams& ucp, std::int32_t amount,
                                                                       std::shared_ptr<const CardLevelEffect> effect,
                                                                       std::shared_ptr<const CardLevel> cardLevel,
                                                                       std::int32_t)
{
    detail::PoolList<std::shared_ptr<BattleUnitObject>> made;
    const FixVector3 start = ucp.position;
    Fix64 offset;
    for (std::int32_t i = 0; i < amount; ++i) {
        ucp.position = start + FixVector3{offset, Fix64::Zero, Fix64::Zero};
        std::shared_ptr<BattleUnitObject> unit = UnitFactory::make(ucp, this, effect, cardLevel);
        if (!unit)
            continue;
        if (unit->m_unitBase)
            offset = offset + unit->m_unitBase->m_unitBodyWidth;
        AddUnit(unit);
        if (ucp.type == CardType::Hero && !m_hero)
            m_hero = std::dynamic_pointer_cast<UnitHero>(unit);
        made.push_back(std::move(unit));
    }
    return made;
}

void Player::AddBuilding(std::int32_t id, FixVector3 pos)
{
    UnitCreateParams ucp(id, CardType::None);
    ucp.position = pos;
    createUnit(ucp, 1, nullptr, nullptr, 0);
}

void Player::RemoveImmediately()
{
    const auto units = m_listUnits;
    for (const auto& unit : units) {
        unit->RemoveImmediately();
        RemoveUnitFromFogWar(*unit);
        GameData::g_troopManager->RemoveUnitFromOrderByWeight(unit.get());
        GameData::g_troopManager->OnUnitLeft(*unit);
        GameData::g_troopManager->KeepRemovedUnit(unit);
    }
    m_listUnits.clear();
}

void Player::RemoveAfterDieView()
{
    for (const auto& unit : m_listUnits)
        unit->RemoveAfterDieView();
}

void Player::updateRenderPosition(RenderFraction interpolation)
{
    for (const auto& unit : m_listUnits)
        unit->updateRenderPosition(interpolation);
}

void Player::recordLastPos()
{
    for (const auto& unit : m_listUnits)
        unit->recordLastPos();
}

std::shared_ptr<UnitHero> Player::SetHeroUnitId(std::int32_t unitId)
{
    if (!m_hero)
        throw std::logic_error("Player::SetHeroUnitId: player " + std::to_string(m_nPlayerId) + " has no hero");
    const std::shared_ptr<UnitHero> old = std::move(m_hero);
    m_hero = nullptr;
    if (!old->m_bKilled) {
        old->killSelf();
        if (old->m_viewController)
            old->m_viewController->OnRemoveAfterDieView();
    }
    return ChangeHeroToSoliderInAdventure(unitId, old->m_fixv3LogicPosition, old->m_fixOrignalHp);
}

std::shared_ptr<UnitHero> Player::ChangeHeroToSoliderInAdventure(std::int32_t unitId, FixVector3 position, Fix64 hp)
{
    if (m_nUnit == 0 && m_nRace == RaceType::None)
        return nullptr;
    IMapObject& map = RequireMap("Player::ChangeHeroToSoliderInAdventure");
    const std::int32_t heroId = HeroCardOf(m_nUnit, m_nRace);
    const auto [cardLevel, effects] = heroLevel(map, heroId);
    UnitCreateParams ucp(unitId, CardType::None);
    ucp.type = CardType::Hero;
    ucp.position = position;
    ucp.hp = hp;
    ucp.EnableStrength = map.IsHeroEnableStrength();
    auto hero = std::dynamic_pointer_cast<UnitHero>(UnitFactory::make(ucp, this, effects, cardLevel));
    if (!hero)
        throw std::runtime_error("player " + std::to_string(m_nPlayerId) + ": unit " + std::to_string(unitId) +
                                 " makes no hero");
    m_hero = hero;
    AddUnit(hero);
    return hero;
}

// ---- Energy -----------------------------------------------------------------

void Player::addEnergy(std::int32_t value, bool showText)
{
    const std::int32_t cap = GameData::g_nMaxEnergy;
    if (Energy() > cap)
        Energy(cap);
    const std::int64_t current = Energy();
    const std::int32_t amount = current + value > cap ? static_cast<std::int32_t>(cap - current) : value;
    m_nEnergy = m_nEnergy + amount;
    m_nTotalAddEnergy =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(m_nTotalAddEnergy) + static_cast<std::uint32_t>(amount));
    if (showText && m_hero && !m_hero->m_bKilled && m_hero->m_viewController)
        m_hero->m_viewController->ShowDecEnergy(amount);
}

bool Player::decEnergy(std::int32_t value, bool remain)
{
    if (value == 0)
        return true;
    const std::int64_t reserve = remain ? AiEnergyRemain() : 0;
    if (static_cast<std::int64_t>(Energy()) - reserve < value)
        return false;
    m_nEnergy = m_nEnergy - value;
    m_nTotalDecEnergy =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(m_nTotalDecEnergy) + static_cast<std::uint32_t>(value));
    return true;
}

void Player::addEnergyFreq()
{
    const IMapObject* map = GameData::g_map.get();
    if (map && map->EnergyRecoveryStop) {
        // The clock stands still: the due time moves on with the frame.
        m_nextAddEnergy = m_nextAddEnergy + GameData::g_fixFrameLen;
        return;
    }
    const bool heroAlive = m_hero && !m_hero->m_bKilled;
    const bool heroless = map && map->Catalog == MapCatalog::AdventureMagic;
    if (m_energyFreq > Fix64::Zero && GameData::g_fixGameLogicTime >= m_nextAddEnergy && (heroAlive || heroless)) {
        m_nextAddEnergy = m_nextAddEnergy + m_energyFreq;
        addEnergy(1, false);
    }
}

void Player::ToRespawn()
{
    m_bRespawning = true;
    m_nRespawnFrame = 75;
    Energy(0);
}

void Player::Respawn()
{
    if (!m_bRespawning)
        return;
    if (m_nRespawnFrame <= 0) {
        m_nextAddEnergy = GameData::g_fixGameLogicTime + m_energyFreq;
        makeHero();
        m_bRespawning = false;
    } else {
        --m_nRespawnFrame;
    }
}

bool Player::VipGetEnergy()
{
    if (!m_bVipMonthCard) {
        BattleViews::Scene().ShowImageTips("bt_tips_6");
        return false;
    }
    const IMapObject* map = GameData::g_map.get();
    if (!m_bIsGetEnergy && map && map->ShowVipGetEnergy()) {
        addEnergy(10, true);
        m_bIsGetEnergy = true;
        return true;
    }
    return false;
}

// ---- Holding a card ---------------------------------------------------------

void Player::PlayHandleEffect()
{
    StopHandleEffect();
    if (m_bLocal && m_hero && m_hero->m_viewController && m_hero->m_viewController->IsUnitInRender())
        m_view->PlayHandleLoop();
}

void Player::StopHandleEffect() { m_view->StopHandleSound(); }

// ---- Queries and diagnostics ------------------------------------------------

BattleUnitObject* Player::getMinHpUnit() const
{
    BattleUnitObject* best = nullptr;
    for (const auto& unit : m_listUnits)
        if (!best || unit->m_fixHp < best->m_fixHp)
            best = unit.get();
    return best;
}

BattleUnitObject* Player::getMaxHpUnit() const
{
    BattleUnitObject* best = nullptr;
    for (const auto& unit : m_listUnits)
        if (!best || unit->m_fixHp > best->m_fixHp)
            best = unit.get();
    return best;
}

namespace {

bool CountsAsUnit(const BattleUnitObject& unit)
{
    return !unit.m_bKilled && unit.m_type != CardType::Building && unit.m_type != CardType::Magic &&
        unit.m_type != CardType::Hero && !unit.m_beckonUnit && !unit.m_maker;
}

} // namespace

std::int32_t Player::getUnitAmount() const
{
    return static_cast<std::int32_t>(
        std::count_if(m_listUnits.begin(), m_listUnits.end(), [](const auto& u) { return CountsAsUnit(*u); }));
}

std::int32_t Player::getUnitViewInitedAmount() const
{
    return static_cast<std::int32_t>(std::count_if(m_listUnits.begin(), m_listUnits.end(), [](const auto& u) {
        return CountsAsUnit(*u) && u->m_viewController && u->m_viewController->IsUnitInRender();
    }));
}

bool Player::CheckAllPlayerInitedSuccessed() const
{
    return std::all_of(m_listUnits.begin(), m_listUnits.end(), [](const auto& u) {
        return u->m_viewController && !u->m_viewController->CheckViewAnimationIsNull();
    });
}

void Player::LogAITrace(std::string_view text) const
{
    if (TracesAI())
        EngineTools::Log(std::to_string(m_nPlayerId) + "[" + std::to_string(GameData::g_uGameLogicFrame) +
                         "]: " + std::string(text));
}

void Player::LogCardList() const
{
    std::string text = "player " + std::to_string(m_nPlayerId) + ": ";
    const auto add = [&](const std::shared_ptr<CardData>& card) {
        if (card)
            text += card->m_cardBase->cardName().value_or("") + ",";
    };
    for (const auto& card : m_cardsInHands.m_listNormalCard)
        add(card);
    for (const auto& card : m_listDecks)
        add(card);
    EngineTools::Log(text);
}

} // namespace HotFix_Common

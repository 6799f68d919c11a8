// sim-float: the view's card-show delay counts down in seconds as a float
#include "battle/model/unit/UnitArsenalTower.h"

#include "battle/model/card/CardManager.h"
#include "battle/model/nav/PathRequestManager.h"
#include "battle/model/player/Player.h"
#include "battle/view/UnitController.h"

namespace HotFix_Common {

using LockStep::Fix64;
using LockStep::FixVector3;

namespace {

// Units appear one cell toward the middle of the map from a tower beyond 5.
constexpr std::int32_t kEdge = 5;
// Made units live 18 s at most and see 1200 / 75 = 16 units far.
constexpr std::int32_t kMadeUnitLife = 18;
constexpr std::int32_t kMadeUnitVision = 16;

} // namespace

UnitArsenalTower::UnitArsenalTower(const UnitCreateParams& ucp, Player* player, std::shared_ptr<const UnitBase> row,
                                   std::shared_ptr<const CardLevelEffect> effect,
                                   std::shared_ptr<const CardLevel> cardLevel)
    : BattleUnitObject(ucp, player, std::move(row), std::move(effect), std::move(cardLevel))
{
    m_type = CardType::ArsenalTower;
}

void UnitArsenalTower::onCreate()
{
    m_movable = false;
    m_type = CardType::ArsenalTower;
    m_currentPlayer = nullptr;
    m_nextMakeTime = Fix64::Two;
    m_listMakeUnits.clear();
    createFromTemplate("unit");
    // Blocks the cells around the logic position; onDie passes the same position and extents to
    // free them, so the two calls must stay in step.
    PathRequestManager::SetWalkable(m_fixv3LogicPosition, 1, 1, false);
    const FixVector3& at = m_fixv3LogicPosition;
    const std::int32_t x = at.x < Fix64(-kEdge) ? 1 : -1;
    // Unlike z, x has no neutral band: a tower at x = -8, z = 7 gets the offset (1, 0, -1) and
    // creates at (-7, 6), while one at x = 0, z = 0 gets (-1, 0, 0).
    const std::int32_t z = at.z > Fix64(kEdge) ? -1 : at.z < Fix64(-kEdge) ? 1 : 0;
    m_createUnitPosition = at + FixVector3(x, 0, z);
}

void UnitArsenalTower::AcceptCard(Player* maker, const UnitCreateParams& ucp,
                                  std::shared_ptr<const CardLevelEffect> effect,
                                  std::shared_ptr<const CardLevel> cardLevel)
{
    // A filled m_ucp marks the tower as adopted, so a later card changes nothing.
    if (m_ucp)
        return;
    m_ucp = ucp;
    m_effect = std::move(effect);
    m_cardLevel = std::move(cardLevel);
    m_currentPlayer = maker;
    // These overrides go into the tower's own copy of the record, so each unit made from it gets
    // them and the caller's record stays as it was.
    m_ucp->hpRatio = Fix64::One;
    m_ucp->BaseDuration = Fix64(kMadeUnitLife);
    m_ucp->VisionDistance = Fix64(kMadeUnitVision);
    SetPlayer(maker, false, false);
    m_fixActuallyDuration = Fix64::Zero;
}

void UnitArsenalTower::OnLogic(Fix64 dt)
{
    if (!m_ucp)
        return;
    // Without a view the delay stands still. Once it drops to 0 or below this branch is not
    // entered again, so the card is set once.
    if (m_fDelayShowCard > 0.0F && m_viewController) {
        m_fDelayShowCard -= static_cast<float>(dt);
        if (m_fDelayShowCard <= 0.0F)
            m_viewController->SetCard(m_ucp->unitId);
    }
    // The clock stands while a made unit lives. With dt 0.5 the fourth counted frame brings 2 down
    // to 0 and makes the unit.
    if (!isMakeUnitDie())
        return;
    m_nextMakeTime = m_nextMakeTime - dt;
    if (m_nextMakeTime <= Fix64::Zero) {
        // The finished units leave the list before the new one joins; if creation yields nothing,
        // the list stays empty and the next try follows 2 s later.
        ClearMakeUnits();
        CreateUnit();
        m_nextMakeTime = Fix64::Two;
    }
}

bool UnitArsenalTower::isMakeUnitDie() const
{
    // True for an empty list, which lets the first unit be made after adoption.
    return std::all_of(m_listMakeUnits.begin(), m_listMakeUnits.end(),
                       [](const BattleUnitObject* unit) { return unit->IsDie(); });
}

void UnitArsenalTower::ClearMakeUnits()
{
    for (BattleUnitObject* unit : m_listMakeUnits)
        unit->m_beckonUnit = nullptr;
    m_listMakeUnits.clear();
}

void UnitArsenalTower::CreateUnit()
{
    if (!m_currentPlayer || !m_ucp)
        return;
    m_ucp->maker = this;
    m_ucp->UnitCreateType = UnitCreateType::ArsenalTower;
    m_ucp->position = m_createUnitPosition;
    for (const auto& unit : m_currentPlayer->createUnit(*m_ucp, 1, m_effect, m_cardLevel, 0))
        AddUnit(unit.get());
}

void UnitArsenalTower::onDie()
{
    BattleUnitObject::onDie();
    PathRequestManager::SetWalkable(m_fixv3LogicPosition, 1, 1, true);
}

// After adoption the base class's own conditions still apply.
bool UnitArsenalTower::canBeAttacked() const { return m_ucp.has_value() && BattleUnitObject::canBeAttacked(); }

std::shared_ptr<const CardBase> UnitArsenalTower::GetCard() const
{
    if (!m_ucp || m_ucp->unitId <= 0)
        return nullptr;
    return CardManager::Instance().getCardById(m_ucp->unitId);
}

} // namespace HotFix_Common

#include "battle/model/Player.h"

#include "battle/model/BattleUnitObject.h"
#include "battle/model/UnitHero.h"

namespace HotFix_Common {

Player::Player(std::int32_t playerId, std::int32_t index) : m_nPlayerId(playerId), m_nIndex(index) {}

Player::~Player() = default;

void Player::SetLastLogicOpt(const Packet::GameOpToClient* op)
{
    if (op)
        m_lastOpt = *op;
    else
        m_lastOpt.reset();
}

void Player::OnSyncLastLogicFrame(const Packet::GameOpToClient*) {}

void Player::updateLogic(LockStep::Fix64 dt)
{
    // Index loop: a unit's update may add units, which are reached in the same pass.
    for (std::size_t i = 0; i < m_listUnits.size(); ++i)
        m_listUnits[i]->updateLogic(dt);
}

void Player::LogicOnEnd(LockStep::Fix64) {}

void Player::recordLastPos()
{
    for (const auto& unit : m_listUnits)
        unit->recordLastPos();
}

void Player::updateRenderPosition(RenderFraction interpolation)
{
    for (const auto& unit : m_listUnits)
        unit->updateRenderPosition(interpolation);
}

std::int64_t Player::GetStatus() const
{
    // Built in unsigned arithmetic: the fields are cut to 16 bits and the top
    // one lands in the sign bit.
    const auto low16 = [](std::int32_t v) { return static_cast<std::uint64_t>(static_cast<std::uint16_t>(v)); };
    const std::uint64_t word = (low16(m_nEnergy) << 48) | (low16(m_nTotalAddEnergy) << 32) | (low16(m_nTotalDecEnergy) << 16);
    return static_cast<std::int64_t>(word);
}

BattleUnitObject* Player::AddUnit(std::unique_ptr<BattleUnitObject> unit)
{
    unit->m_player = this;
    m_listUnits.push_back(std::move(unit));
    return m_listUnits.back().get();
}

UnitHero* Player::SetHero(std::unique_ptr<UnitHero> hero)
{
    UnitHero* raw = hero.get();
    AddUnit(std::move(hero));
    m_hero = raw;
    return raw;
}

} // namespace HotFix_Common

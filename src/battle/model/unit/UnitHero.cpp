// sim-float: joystick hundredths in single precision, the local hero's predicted render placement on the engine's float vectors
#include "battle/model/unit/UnitHero.h"

#include "battle/core/GameData.h"
#include "battle/core/IMapObject.h"
#include "battle/core/PendingCommands.h"
#include "battle/model/ai/AIAgainstCard.h"
#include "battle/model/player/Player.h"
#include "battle/model/player/PlayerLocal.h"
#include "battle/model/skill/SkillBase.h"
#include "battle/model/skill/SkillData.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitTreasure.h"
#include "battle/view/UnitController.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/RayCaster.h"
#include "packet/PacketChecks.h"

#include <NetPacket.pb.h>

#include <algorithm>

namespace HotFix_Common {

using LockStep::Fix64;
using LockStep::FixVector3;

namespace {

// The facing of a joystick given in hundredths: each component divided in
// single precision as every client divides it. A component beyond the
// joystick's range is held at the edge, as on every client: unclamped, 10^8
// or 2^31 overflows the normalisation.
FixVector3 joystickFacing(std::int32_t rawX, std::int32_t rawY)
{
    // Clamped as integers before the division. The stick's y becomes the world's z: (30, 40) turns
    // into (0.3, 0, 0.4) and, normalised, into about (0.6, 0, 0.8).
    const std::int32_t x = Packet::clampJoystick(rawX);
    const std::int32_t y = Packet::clampJoystick(rawY);
    return FixVector3{Fix64(static_cast<float>(x) / 100.0F), Fix64::Zero, Fix64(static_cast<float>(y) / 100.0F)}
        .GetNormalized();
}

// One frame of the stamina rule: standing recovers 10 a second up to the
// maximum, moving drains 7 a second down to 0.
void stepStrength(Fix64 speed, std::int32_t& strength, Fix64& recovery, Fix64& drain, Fix64 dt)
{
    // The two timers exclude each other: standing clears the drain timer and moving clears the
    // recovery timer, so a part of a second gathered in one state is lost on changing to the
    // other.
    if (speed == Fix64::Zero) {
        drain = Fix64::Zero;
        if (strength >= GameData::g_nMaxStrength) {
            // Held at zero while full, so the first recovery after a later drain takes a whole
            // second of standing.
            recovery = Fix64::Zero;
            return;
        }
        recovery = recovery + dt;
        if (recovery >= Fix64::One) {
            // Subtracting one second instead of clearing keeps the overshoot: with steps of 0.3
            // the timer reaches 1.2, recovery is granted and 0.2 carries over. One call grants at
            // most one step.
            recovery = recovery - Fix64::One;
            strength = std::min(GameData::g_nMaxStrength, strength + 10);
        }
        return;
    }
    recovery = Fix64::Zero;
    drain = drain + dt;
    if (drain >= Fix64::One) {
        drain = drain - Fix64::One;
        // The floor matters because 7 need not divide the stamina left: 5 becomes 0, not -2, and
        // the tired speed is tested with an exact 0.
        strength = std::max(0, strength - 7);
    }
}

// 0.6 of the speed once stamina is spent.
constexpr std::int64_t kTiredSpeedRaw = 2457;

// Ground height for the predicted placement: a ray from 20 above, 20 long.
constexpr float kRayLift = 20.0F;

} // namespace

UnitHero::UnitHero() : m_strength(GameData::g_nMaxStrength), m_strength_render(GameData::g_nMaxStrength)
{
    m_type = CardType::Hero;
}

UnitHero::UnitHero(const UnitCreateParams& ucp, Player* player, std::shared_ptr<const UnitBase> row,
                   std::shared_ptr<const CardLevelEffect> effect, std::shared_ptr<const CardLevel> cardLevel)
    : UnitSoldier(ucp, player, std::move(row), std::move(effect), std::move(cardLevel)),
      m_strength(GameData::g_nMaxStrength), m_strength_render(GameData::g_nMaxStrength)
{
    // Set after the soldier's constructor has run, so the hero's kind is the one that stays.
    m_type = CardType::Hero;
    // Only a hero collects damage in the windows.
    const auto slots = static_cast<std::size_t>(std::max(0, GameData::g_nAIHeroHurtInFrame));
    // A setting of 0 or below gives empty windows, which RecordHurt skips; a negative number cast
    // to size_t without the max would ask for a huge list.
    m_listHurtInFrame2.assign(slots, Fix64::Zero);
    m_listHurtInFrame3.assign(slots, Fix64::Zero);
}

// ---- Lifecycle ------------------------------------------------------------------

void UnitHero::onCreate()
{
    m_type = CardType::Hero;
    m_movable = true;
    m_beAttacked = true;
    // In battle at once: the view shows no spawn.
    m_bIsInBattle = true;
    m_strength = GameData::g_nMaxStrength;
    // Both render positions start at the same point, so the first interpolated frame does not
    // sweep in from elsewhere.
    m_v3RenderPosition = m_fixv3LogicPosition;
    m_v3LastRenderPosition = m_fixv3LogicPosition;
    // Points from the hero to the origin and is not normalised: at (3, 0, 4) it is (-3, 0, -4).
    m_v3RenderFaceDirection = FixVector3::Zero - m_fixv3LogicPosition;
    loadProperties();
    createFromTemplate("unit");
}

void UnitHero::onDie()
{
    UnitSoldier::onDie();
    if (m_player)
        m_player->OnHeroDie();
    if (GameData::g_map)
        GameData::g_map->OnHeroDie(*this);
}

void UnitHero::recordLastPos()
{
    UnitSoldier::recordLastPos();
    // Start of the span that updateRenderPosition blends over; it has to be taken before the
    // frame's prediction moves the render position on.
    m_v3LastRenderPosition = m_v3RenderPosition;
}

bool UnitHero::Predicts() const { return m_player && m_player->m_bLocal && !GameData::g_bReplayMode; }

// ---- One logic frame --------------------------------------------------------------

void UnitHero::OnLogic(Fix64 dt)
{
    // The list of near boxes is refreshed before it is used. Both calls precede this frame's Move,
    // so they work with the position the hero had before it.
    CheckTreasure();
    OpenTreasure();
    if (m_player && m_player->m_bAiOpen) {
        // The computer player's states move and attack through the unit's
        // operations; only the running skill advances here.
        if (GameData::g_fixGameLogicTime > GameData::g_nStartDelay && CanMove())
            UpdateCurrentSkill(dt);
    } else if (m_currentSkill) {
        // A running skill comes before movement, and movement before attacking. A steering record
        // that moves the hero calls stopSkill, so the skill does not hold the move back; the
        // automatic attack is left to a hero standing still.
        UpdateCurrentSkill(dt);
    } else if (m_fixCurrentMoveSpeed > Fix64::Zero) {
        Move();
    } else if (CanAttack()) {
        Attack(true);
    }
    // Runs after Move, so it sees the speed that Move has just refreshed. Without a frame record
    // for the player, logic stamina stays as it is.
    if (m_bEnableStrength && m_player && m_player->m_lastOpt)
        stepStrength(m_fixCurrentMoveSpeed, m_strength, m_strengthNextRecovery, m_strengthNextDec, dt);
    // Comes after the logic step on purpose: when Move has rolled back, the operations are
    // replayed from the rewound index within this same frame.
    if (Predicts())
        PredictLocalOperations(dt);
    // The cached target was found with positions from before this step, so the next query has to
    // search again.
    m_targetInVision.reset();
    onEnterBattle();
}

void UnitHero::PredictLocalOperations(Fix64 dt)
{
    // The cast gives null for a missing player or one that is not a PlayerLocal; then nothing is
    // predicted.
    const auto* local = dynamic_cast<const PlayerLocal*>(m_player);
    const PendingCommands* manager = local ? local->Manager() : nullptr;
    if (!manager)
        return;
    const std::vector<Packet::GameOpToServer>& ops = manager->LocalRenderCommands();
    // Catches up on every operation issued since the last call, one frame of movement for each.
    // The index is shared through GameData and is also what Rollback rewinds.
    while (GameData::g_nCurrentRenderPacketId >= 0 &&
           static_cast<std::size_t>(GameData::g_nCurrentRenderPacketId) < ops.size()) {
        const Packet::GameOpToServer& op = ops[static_cast<std::size_t>(GameData::g_nCurrentRenderPacketId)];
        if (op.x() != 0 || op.y() != 0) {
            RenderMoveSpeed(getMoveSpeed_render());
            // Tests the stored speed, not the one asked for: the view may refuse the move state,
            // and then a standing hero stays put and queues nothing.
            if (m_fixRenderMoveSpeed > Fix64::Zero) {
                m_v3RenderFaceDirection = joystickFacing(op.x(), op.y());
                // The same step function as in Move, fed with the render speed and facing; at
                // speed 4 and a frame of 0.05 s the step is 0.2.
                m_v3RenderPosition = GetNextPosition(m_fixRenderMoveSpeed * GameData::g_fixFrameLen, m_v3RenderPosition,
                                                     m_v3RenderFaceDirection, true);
                m_nLastMovePacketId_render = op.packetid();
                // Keeps the inputs of the step, not its result, for Move to compare with what the
                // simulation used.
                m_queueRenderFrameData.push_back({op.packetid(), m_fixRenderMoveSpeed, m_v3RenderFaceDirection});
            }
        } else {
            RenderMoveSpeed(Fix64::Zero);
            // Snaps to the logic copy only once the simulation has reached the last predicted
            // move. With that move at packet 12 and logic at 10, snapping would pull the hero back
            // along a path still to be simulated; at 12 it settles.
            if (GameData::g_nCurrentLogicPacketId >= m_nLastMovePacketId_render) {
                m_v3RenderPosition = m_fixv3LogicPosition;
                m_v3RenderFaceDirection = m_v3CurrentFaceDirection;
            }
        }
        if (m_bEnableStrength)
            stepStrength(m_fixRenderMoveSpeed, m_strength_render, m_strengthNextRecovery_render,
                         m_strengthNextDec_render, dt);
        // Stop operations advance the index too, so each operation is consumed once unless a
        // rollback rewinds it.
        ++GameData::g_nCurrentRenderPacketId;
    }
}

void UnitHero::Move()
{
    if (!m_player || !m_player->m_lastOpt)
        return;
    SetLogicPosition(GetNextPosition(m_fixCurrentMoveSpeed * GameData::g_fixFrameLen, m_fixv3LogicPosition,
                                     m_v3CurrentFaceDirection, true),
                     true);
    if (Predicts() && !m_queueRenderFrameData.empty()) {
        // Copied because the erase below destroys the entry. Each simulated move takes one entry
        // off the front, pairing predictions with moves in the order they were made.
        const RenderFrameData oldest = m_queueRenderFrameData.front();
        m_queueRenderFrameData.erase(m_queueRenderFrameData.begin());
        // Speed and facing are compared, not positions; a difference in either one discards the
        // prediction.
        if (oldest.speed != m_fixCurrentMoveSpeed || oldest.face != m_v3CurrentFaceDirection)
            Rollback(oldest.packetId);
    }
    // Refreshed after the step, for the next move: this is how spent stamina slows a hero that
    // keeps moving without a new record.
    m_fixCurrentMoveSpeed = getMoveSpeed();
    ResetSkillCoolDown(static_cast<std::int32_t>(BreakType::Move));
}

void UnitHero::Rollback(std::int32_t packetId)
{
    // Prediction restarts with the operation after the mismatching one.
    GameData::g_nCurrentRenderPacketId = packetId;
    // The render copy takes over the logic position and stamina as its new base. Render speed and
    // facing are not copied, since the replayed operations set them.
    m_v3RenderPosition = m_fixv3LogicPosition;
    m_strengthNextRecovery_render = m_strengthNextRecovery;
    m_strengthNextDec_render = m_strengthNextDec;
    m_strength_render = m_strength;
    // The remaining entries were predicted from the discarded state, and the replay queues its
    // own; kept, they would be paired with the wrong moves.
    m_queueRenderFrameData.clear();
}

void UnitHero::SetLogicLastDirection(const Packet::GameOpToClient* op)
{
    if (!op || (m_player && m_player->m_bAiOpen))
        return;
    const bool moves = op->x() != 0 || op->y() != 0;
    if (auto* local = dynamic_cast<PlayerLocal*>(m_player)) {
        // Stored for stop operations as well; PredictLocalOperations compares it with the last
        // predicted move to decide whether it may snap.
        GameData::g_nCurrentLogicPacketId = op->packetid();
        if (PendingCommands* manager = local->Manager(); manager && manager->Player() == local) {
            const auto start = manager->gameInitPacket();
            // Without a start packet the bound is 0, so moving records count from logic frame 1
            // on.
            const std::int32_t currentFrame = start ? start->currentframe() : 0;
            if (moves && GameData::g_uGameLogicFrame > currentFrame)
                ++manager->RecvMoveCommandCount;
        }
    }
    if (moves) {
        m_v3CurrentFaceDirection = joystickFacing(op->x(), op->y());
        m_fixCurrentMoveSpeed = getMoveSpeed();
        // OnLogic gives a running skill precedence over Move, so without this the new speed would
        // have no effect until the skill ended.
        stopSkill();
    } else {
        m_v3CurrentFaceDirection = FixVector3::Zero;
        m_fixCurrentMoveSpeed = Fix64::Zero;
    }
}

// ---- Speed and attack ----------------------------------------------------------------

Fix64 UnitHero::getMoveSpeed() const
{
    const Fix64 speed = UnitSoldier::getMoveSpeed();
    if (m_bEnableStrength && m_strength == 0)
        return speed * Fix64::FromRaw(kTiredSpeedRaw);
    return speed;
}

Fix64 UnitHero::getMoveSpeed_render() const
{
    // Calls the soldier's version directly: the hero's own override would apply the logic stamina,
    // and with both copies at 0 the speed would be reduced twice.
    const Fix64 speed = UnitSoldier::getMoveSpeed();
    if (m_bEnableStrength && m_strength_render == 0)
        return speed * Fix64::FromRaw(kTiredSpeedRaw);
    return speed;
}

bool UnitHero::CanAttack() const
{
    if (m_player && (m_player->m_bHandleCard || m_player->m_nHandleCardLockedFrame > 0))
        return false;
    return UnitSoldier::CanAttack();
}

void UnitHero::doAttackOrMove(Fix64) { Attack(true); }

void UnitHero::RenderMoveSpeed(Fix64 value)
{
    // An unchanged speed returns here, so the view and camera are asked on a change only, not for
    // every operation.
    if (value == m_fixRenderMoveSpeed)
        return;
    if (Predicts() && m_viewController) {
        bool accepted = false;
        if (value > Fix64::Zero) {
            SetCameraFollow();
            accepted = m_viewController->FSMControlSetState(UnitController::kViewMove, true);
        } else {
            accepted = m_viewController->FSMControlSetState(UnitController::kViewIdle, false);
        }
        // The old speed stays, so the next operation still differs from it and asks the view
        // again.
        if (!accepted)
            return;
    }
    m_fixRenderMoveSpeed = value;
}

void UnitHero::SetCameraFollow()
{
    if (m_viewController)
        m_viewController->SetCameraFollow();
}

// ---- Treasures ---------------------------------------------------------------------------

void UnitHero::CheckTreasure()
{
    // The maps make the treasure team; without one there is nothing to open.
    const Troop* troop = GameData::g_troopManager->getTroop(TroopManager::TreasureTroopId);
    if (!troop)
        return;
    for (const auto& player : troop->m_listPlayer)
        for (const auto& unit : player->m_listUnits) {
            if (unit->m_type != CardType::Treasure)
                continue;
            auto* box = dynamic_cast<UnitTreasure*>(unit.get());
            if (!box)
                continue;
            const auto at = std::find(m_listNearbyTreasure.begin(), m_listNearbyTreasure.end(), box);
            // Strictly below 1: a box at exactly 1 counts as outside and is dropped if listed. The
            // search above keeps a box from being listed twice.
            if (FixVector3::Distance(box->m_fixv3LogicPosition, m_fixv3LogicPosition) < Fix64::One) {
                if (at == m_listNearbyTreasure.end())
                    m_listNearbyTreasure.push_back(box);
            } else if (at != m_listNearbyTreasure.end()) {
                m_listNearbyTreasure.erase(at);
            }
        }
}

void UnitHero::OpenTreasure()
{
    // The wait starts out at 1, so nothing is opened before logic time 1; a time equal to the
    // limit already allows a try.
    if (m_fixNextOpenTreasure > GameData::g_fixGameLogicTime || !m_player)
        return;
    // A copy: opening runs callbacks of the computer player. Made in a list
    // kept from call to call (a nested call finds it taken and makes its own).
    detail::PoolList<UnitTreasure*> boxes = std::move(m_listOpeningTreasure);
    boxes.assign(m_listNearbyTreasure.begin(), m_listNearbyTreasure.end());
    for (UnitTreasure* box : boxes) {
        // Checked for each box in turn, because callbacks from opening one may change the state of
        // a later one.
        if (box->m_bKilled)
            continue;
        const IMapObject::PickCheckResult verdict =
            GameData::g_map ? GameData::g_map->CanPickupTreasure(*box, *m_player) : IMapObject::PickCheckResult::OK;
        switch (verdict) {
        case IMapObject::PickCheckResult::OK: {
            const std::int32_t price = box->UseEnergy();
            // Energy is taken before the box opens; a failed payment leaves it closed and shows
            // the same tip as the NO_Energy verdict.
            if (m_player->decEnergy(price, false)) {
                box->Open(m_player);
                if (m_player->m_bLocal && price > 0 && m_viewController)
                    m_viewController->ShowDecEnergy(-price);
            } else {
                ShowTip("bt_tips_1");
            }
            break;
        }
        case IMapObject::PickCheckResult::NO_Energy:
            ShowTip("bt_tips_1");
            break;
        case IMapObject::PickCheckResult::NO_Card:
            ShowTip("bt_tips_3");
            break;
        case IMapObject::PickCheckResult::NO_Unit:
            ShowTip("bt_tips_2");
            break;
        }
        // Set after any verdict, refusals included, which also limits tips to one round a second.
        // The loop still finishes, so several near boxes are tried in the same pass; with no
        // living box near, no wait begins.
        m_fixNextOpenTreasure = GameData::g_fixGameLogicTime + Fix64::One;
    }
    boxes.clear();
    m_listOpeningTreasure = std::move(boxes);
}

void UnitHero::ShowTip(const char* name) const
{
    if (m_player && m_player->m_bLocal && m_viewController && m_viewController->HasHitPoint())
        m_viewController->ShowImageTips(name);
}

bool UnitHero::CheckTreasureInList(const UnitTreasure* treasure) const
{
    // Compares addresses only and never reads the box.
    return std::find(m_listNearbyTreasure.begin(), m_listNearbyTreasure.end(), treasure) != m_listNearbyTreasure.end();
}

// ---- Queries --------------------------------------------------------------------------------

TargetObject UnitHero::GetNearestUnitInVision()
{
    // A search that found nothing is cached as well, so an empty result does not cause a second
    // search before the next logic step.
    if (m_targetInVision)
        return *m_targetInVision;
    if (!m_player || !m_player->m_troop)
        return {};
    const std::vector<Troop*>& enemies = GameData::g_troopManager->getEnemyTroop(*m_player->m_troop);
    m_targetInVision = getNearestUnit(enemies, m_fixVisionDistance);
    return *m_targetInVision;
}

std::int32_t UnitHero::CheckLockedByUnit(std::span<const std::int32_t> unitIds, const BattleUnitObject* target) const
{
    if (!m_player || !m_player->m_troop)
        return 0;
    for (const std::int32_t id : unitIds) {
        // Ids are tested in order and the target's id ends the search. For ids 7, 9 and a target
        // of row 7 the answer is 0 even if a 9 is locked on the hero; for 9, 7 that 9 is found
        // first.
        if (target && target->m_unitBase && target->m_unitBase->m_id == id)
            return 0;
        for (const Player* enemy : GameData::g_troopManager->getEnemyPlayer(*m_player->m_troop, false))
            for (const auto& unit : enemy->m_listUnits) {
                const AIAgainstCard* pairing = unit->AgainstCardData();
                if (unit->m_unitBase && unit->m_unitBase->m_id == id && !unit->m_bKilled &&
                    unit->m_lockedAttackUnit == this && pairing && pairing->m_bFixOnTop)
                    return id;
            }
    }
    return 0;
}

void UnitHero::RecordHurt()
{
    const auto advance = [](std::vector<Fix64>& window, std::int32_t& index, Fix64& sum) {
        // An empty window would make the modulo below divide by zero.
        if (window.empty())
            return;
        // The window is a ring, and the slot stepped onto is the oldest. With slots 5, 0, 4, sum 9
        // and index 2, the index wraps to 0, the 5 leaves the sum and 4 remains.
        index = (index + 1) % static_cast<std::int32_t>(window.size());
        Fix64& slot = window[static_cast<std::size_t>(index)];
        if (slot > Fix64::Zero) {
            sum = sum - slot;
            slot = Fix64::Zero;
        }
    };
    advance(m_listHurtInFrame2, m_nHurtIndex2, m_fixCumulativeHurtInLimit2);
    advance(m_listHurtInFrame3, m_nHurtIndex3, m_fixCumulativeHurtInLimit3);
}

// ---- Render placement ---------------------------------------------------------------------

void UnitHero::updateRenderPosition(RenderFraction interpolation)
{
    if (!Predicts()) {
        UnitSoldier::updateRenderPosition(interpolation);
        return;
    }
    // At fraction 0 the scene object keeps its present place instead of being set to the last
    // position.
    if (m_bKilled || interpolation == 0.0F || !m_movable || !m_sceneObject)
        return;
    const float t = std::clamp(interpolation, 0.0F, 1.0F);
    const auto last = m_v3LastRenderPosition.ToVector3<Engine::Vector3>();
    const auto current = m_v3RenderPosition.ToVector3<Engine::Vector3>();
    // Linear blend: from x 2 to x 4 at t 0.25 gives 2.5. The clamp above keeps the result from
    // overshooting either end.
    Engine::Vector3 placed{last.x + t * (current.x - last.x), last.y + t * (current.y - last.y),
                           last.z + t * (current.z - last.z)};
    if (const Engine::RayCaster* caster = s_groundRayCaster)
        if (const auto hit = caster->Raycast(placed + Engine::Vector3{0.0F, kRayLift, 0.0F}, Engine::kDown, kRayLift,
                                             SceneBoundObject::mask))
            placed.y = hit->point.y;
    // Only the scene object moves; neither the logic nor the render position is written here.
    m_sceneObject->transform().setLocalPosition(placed);
}

} // namespace HotFix_Common
